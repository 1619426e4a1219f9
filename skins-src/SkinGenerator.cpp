// Draws the program's skin: every picture the windows load from skins/ and
// skins/mouse/, and the pictures built into the program (main background,
// colour palette, scroll arrows, icon). One dark theme: near-black panels,
// grey text, white hover, yellow for what is checked, blue separators.
//
//   skin_gen SKINS_FOLDER EMBEDDED_FOLDER
#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QColor Panel(0x1B, 0x1D, 0x22);
const QColor PanelLight(0x2A, 0x2D, 0x34);
const QColor Edge(0x3A, 0x3E, 0x47);
const QColor EdgeHover(0x8A, 0x90, 0x9C);
const QColor Accent(0xFF, 0xD4, 0x00);     // yellow: checked
const QColor AccentBlue(0x35, 0xA0, 0xDE); // the separators' blue
const QColor Grey(0xB4, 0xB4, 0xB4);

enum class Look { Normal, Hover, Pressed, Checked, Second, SecondHover };

QString g_strSkins;
QString g_strEmbedded;
int g_nWritten = 0;

QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The main background as the program draws it, so that it needs no decoding:
// "TVRGB32" and a zero byte, width and height (32-bit little-endian), then
// the rows of 32-bit pixels 0xFFRRGGBB.
void SaveRaw(const QImage& image, const QString& strPath) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    QFile file(strPath);
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    bool bOk = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const auto nWidth = static_cast<uint32_t>(pixels.width());
    const auto nHeight = static_cast<uint32_t>(pixels.height());
    bOk = bOk && file.write("TVRGB32", 8) == 8 &&
          file.write(reinterpret_cast<const char*>(&nWidth), 4) == 4 &&
          file.write(reinterpret_cast<const char*>(&nHeight), 4) == 4;
    for (int y = 0; bOk && y < pixels.height(); ++y)
        bOk = file.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), nWidth * 4) == nWidth * 4;
    if (!bOk) {
        std::fprintf(stderr, "skin_gen: cannot write %s\n", qPrintable(strPath));
        std::exit(1);
    }
}

void Save(const QImage& image, const QString& strPath) {
    const QString& strFile = strPath;
    QDir().mkpath(QFileInfo(strFile).absolutePath());
    const bool bOk = strFile.endsWith(".bmp")
                         ? image.convertToFormat(QImage::Format_RGB32).save(strFile, "BMP")
                         : image.save(strFile, "PNG");
    if (!bOk) {
        std::fprintf(stderr, "skin_gen: cannot write %s\n", qPrintable(strFile));
        std::exit(1);
    }
    ++g_nWritten;
}

void Skin(const QString& strName, const QImage& image) {
    Save(image, g_strSkins + "/" + strName);
}

QColor Border(Look look) {
    switch (look) {
    case Look::Hover:
    case Look::SecondHover:
        return EdgeHover;
    case Look::Pressed:
    case Look::Checked:
        return Accent;
    default:
        return Edge;
    }
}

// A rounded panel with a soft vertical gradient.
QImage PanelImage(int w, int h, Look look, int nRadius = 4, QColor top = PanelLight, QColor bottom = Panel) {
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, h);
    if (look == Look::Hover || look == Look::SecondHover) top = top.lighter(125);
    if (look == Look::Second || look == Look::SecondHover) top = QColor(0x24, 0x2F, 0x45);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.setBrush(gradient);
    p.setPen(QPen(Border(look), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), nRadius, nRadius);
    return image;
}

// A panel with a small arrow at its right (combo faces, sub-menu rows).
QImage ArrowPanel(int w, int h, Look look, bool bDown) {
    QImage image = PanelImage(w, h, look);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(look == Look::Normal ? Grey : Qt::white);
    p.setPen(Qt::NoPen);
    const double cx = w - h * 0.6;
    const double cy = h / 2.0;
    const double r = h * 0.18;
    QPolygonF arrow;
    if (bDown)
        arrow << QPointF(cx - r, cy - r / 2) << QPointF(cx + r, cy - r / 2) << QPointF(cx, cy + r);
    else
        arrow << QPointF(cx - r / 2, cy - r) << QPointF(cx - r / 2, cy + r) << QPointF(cx + r, cy);
    p.drawPolygon(arrow);
    return image;
}

QImage Glyph(int w, int h, QColor colour, const std::function<void(QPainter&)>& draw) {
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, std::max(1.5, w / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return image;
}

QImage CheckBox(int n, Look look) {
    QImage image = Canvas(n, n);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Border(look), 1));
    p.setBrush(look == Look::Pressed ? QColor(0x33, 0x2B, 0x00) : Panel);
    p.drawRoundedRect(QRectF(0.5, 0.5, n - 1, n - 1), 2, 2);
    if (look == Look::Pressed) {
        p.setPen(QPen(Accent, n / 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF() << QPointF(n * 0.22, n * 0.52) << QPointF(n * 0.42, n * 0.72)
                                   << QPointF(n * 0.78, n * 0.28));
    }
    return image;
}

QImage Radio(int n, Look look) {
    QImage image = Canvas(n, n);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Border(look), 1.2));
    p.setBrush(Panel);
    p.drawEllipse(QRectF(1, 1, n - 2, n - 2));
    if (look == Look::Pressed || look == Look::Checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawEllipse(QRectF(n * 0.3, n * 0.3, n * 0.4, n * 0.4));
    }
    return image;
}

QImage TextImage(int w, int h, const QString& strText, QColor colour, int nPixels,
                 QColor background = Qt::transparent) {
    QImage image = Canvas(w, h);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(nPixels);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, strText);
    return image;
}

// The picture of the mouse, seen from above, with its buttons.
QImage MousePicture() {
    const int w = 215;
    const int h = 398;
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(107, 8);
    body.cubicTo(170, 8, 200, 70, 200, 170);
    body.cubicTo(200, 300, 170, 390, 107, 390);
    body.cubicTo(44, 390, 14, 300, 14, 170);
    body.cubicTo(14, 70, 44, 8, 107, 8);
    QLinearGradient shell(0, 0, w, h);
    shell.setColorAt(0, QColor(0x3A, 0x3F, 0x4A));
    shell.setColorAt(1, QColor(0x12, 0x13, 0x17));
    p.setBrush(shell);
    p.setPen(QPen(QColor(0x5A, 0x60, 0x6C), 2));
    p.drawPath(body);
    p.setPen(QPen(QColor(0x0C, 0x0D, 0x10), 2));
    p.drawLine(QPointF(107, 10), QPointF(107, 150));         // between the main buttons
    p.drawArc(QRectF(20, 90, 175, 120), 200 * 16, 140 * 16); // the buttons' lower edge
    p.setBrush(QColor(0x20, 0x22, 0x28));                    // the wheel
    p.setPen(QPen(AccentBlue, 2));
    p.drawRoundedRect(QRectF(98, 45, 18, 50), 8, 8);
    p.setPen(QPen(QColor(0x0C, 0x0D, 0x10), 2)); // side buttons
    p.setBrush(QColor(0x2C, 0x30, 0x38));
    p.drawRoundedRect(QRectF(10, 175, 12, 40), 5, 5);
    p.drawRoundedRect(QRectF(10, 222, 12, 40), 5, 5);
    QRadialGradient glow(107, 330, 40); // the logo light
    glow.setColorAt(0, QColor(0xA4, 0x49, 0xA4, 200));
    glow.setColorAt(1, Qt::transparent);
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(107, 330), 40, 40);
    return image;
}

QImage PowerDial(int nMinutes) {
    const int w = 140;
    const int h = 84;
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(70, 71);
    // The eight rim points of the minute values 3..10 and their sectors.
    const QPointF rim[9] = {{3, 71},   {7, 51},   {17, 32},  {40, 13}, {70, 5},
                            {100, 14}, {121, 31}, {131, 51}, {134, 71}};
    for (int i = 0; i < 8; ++i) {
        QPolygonF sector;
        sector << centre << rim[i] << rim[i + 1];
        const bool bOn = i + 3 <= nMinutes;
        p.setBrush(bOn ? QColor(Accent.red(), Accent.green(), Accent.blue(), 70 + 20 * i)
                       : QColor(0x26, 0x28, 0x2E));
        p.setPen(QPen(QColor(0x0E, 0x0F, 0x12), 1.5));
        p.drawPolygon(sector);
    }
    // A hub on the straight edge, with the minutes above it.
    p.setBrush(Panel);
    p.setPen(QPen(Edge, 1));
    p.drawPie(QRectF(centre.x() - 24, centre.y() - 24, 48, 48), 0, 180 * 16);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(44, 52, 52, 18), Qt::AlignCenter, QString::number(nMinutes));
    return image;
}

QImage Battery(QColor fill, bool bFrameOnly) {
    const int w = 30;
    const int h = 61;
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Grey, 2));
    p.setBrush(bFrameOnly ? QColor(0x14, 0x15, 0x18) : fill);
    p.drawRoundedRect(QRectF(3, 6, 24, 52), 3, 3);
    p.setBrush(Grey);
    p.drawRect(QRectF(10, 2, 10, 4));
    return image;
}

QImage Lightning() {
    QImage image = Canvas(30, 61);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.drawPolygon(QPolygonF() << QPointF(17, 14) << QPointF(8, 34) << QPointF(15, 34) << QPointF(12, 50)
                              << QPointF(22, 28) << QPointF(15, 28) << QPointF(19, 14));
    return image;
}

// The main window's background: a dark gradient with the title, the panel
// areas and a faint grid.
QImage MainBackground() {
    QImage image(1127, 740, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 1127, 740);
    gradient.setColorAt(0, QColor(0x16, 0x18, 0x1D));
    gradient.setColorAt(1, QColor(0x0B, 0x0C, 0x0F));
    p.fillRect(image.rect(), gradient);
    p.setPen(QColor(255, 255, 255, 8));
    for (int x = 0; x < 1127; x += 24) p.drawLine(x, 0, x, 740);
    for (int y = 0; y < 740; y += 24) p.drawLine(0, y, 1127, y);
    p.setPen(QPen(Edge, 1));
    p.setBrush(QColor(0x12, 0x13, 0x17, 220));
    p.drawRoundedRect(QRectF(24.5, 30.5, 254, 680), 8, 8);  // the left column
    p.drawRoundedRect(QRectF(834.5, 30.5, 282, 680), 8, 8); // the right column
    QRadialGradient spot(565, 370, 260);
    spot.setColorAt(0, QColor(0x35, 0x3A, 0x48));
    spot.setColorAt(1, Qt::transparent);
    p.setBrush(spot);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(565, 370), 260, 260);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(font);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawText(QRect(300, 8, 520, 30), Qt::AlignCenter, QStringLiteral("TAVRIN"));
    p.setPen(QPen(AccentBlue, 2));
    p.drawLine(500, 40, 630, 40);
    return image;
}

// A quarter of a ring around `centre` (a corner of the picture), with its
// label half-way between the inner and outer edges.
QImage RingQuarter(int w, int h, QPointF centre, const char* pLabel, Look look) {
    constexpr double Outer = 70.0;
    constexpr double Inner = 36.0;
    constexpr double Gap = 1.5;
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ring;
    ring.addEllipse(centre, Outer, Outer);
    QPainterPath hole;
    hole.addEllipse(centre, Inner, Inner);
    QPainterPath quarter = ring.subtracted(hole).intersected([&] {
        QPainterPath box;
        box.addRect(QRectF(Gap, Gap, w - 2 * Gap, h - 2 * Gap));
        return box;
    }());
    QRadialGradient gradient(centre, Outer);
    const bool bOn = look == Look::Pressed;
    gradient.setColorAt(Inner / Outer, bOn ? QColor(0x3A, 0x33, 0x10) : PanelLight);
    gradient.setColorAt(1.0, Panel);
    p.setBrush(gradient);
    p.setPen(QPen(Border(look), 1));
    p.drawPath(quarter);
    // The label at 45 degrees, between the edges.
    const double fMiddle = (Outer + Inner) / 2.0 / std::sqrt(2.0);
    const QPointF at(centre.x() + (centre.x() > 0 ? -fMiddle : fMiddle),
                     centre.y() + (centre.y() > 0 ? -fMiddle : fMiddle));
    p.drawImage(QPointF(at.x() - 20, at.y() - 10), TextImage(40, 20, pLabel, bOn ? Accent : Grey, 13));
    return image;
}

// The colour palette: a dark frame (0x0F0F0F, which picks nothing) holding a
// hue-by-brightness field on the left and a grid of swatches with a grey row
// at the upper right; the chosen colour's swatch, its values and the OK
// button sit below the grid.
QImage Palette() {
    QImage image(500, 291, QImage::Format_RGB32);
    image.fill(QColor(0x0F, 0x0F, 0x0F));
    // Left: hue across, from full colour at the top through to white and black.
    const QRect field(18, 26, 204, 244);
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x) {
            const double fHue = (x - field.left()) / static_cast<double>(field.width());
            const double fRow = (y - field.top()) / static_cast<double>(field.height() - 1);
            // Continuous at the middle row (no seam): pale at full value,
            // then deeper and darker downwards.
            const QColor colour =
                fRow < 0.5 ? QColor::fromHsvF(fHue, 1.0 - fRow * 1.6, 1.0)
                           : QColor::fromHsvF(fHue, 0.2 + (fRow - 0.5) * 1.6, 1.0 - (fRow - 0.5) * 1.8);
            image.setPixelColor(x, y, colour);
        }
    // Upper right: eight columns of swatches, hue across and shade down, then greys.
    QPainter p(&image);
    const int nColumns = 8;
    const int nRows = 6;
    const int w = 229 / nColumns;
    const int h = 164 / nRows;
    for (int row = 0; row < nRows; ++row)
        for (int column = 0; column < nColumns; ++column) {
            QColor colour;
            if (row == nRows - 1) {
                const int nGrey = 255 * column / (nColumns - 1);
                colour = QColor(nGrey, nGrey, std::max(nGrey, 0x10)); // never the frame's 0x0F0F0F
            } else {
                const double fHue = column / static_cast<double>(nColumns);
                colour = QColor::fromHsvF(fHue, row < 2 ? 1.0 : 1.0 - (row - 1) * 0.2,
                                          row == 0 ? 1.0 : 1.0 - row * 0.12);
            }
            p.fillRect(QRect(244 + column * w + 1, 26 + row * h + 1, w - 2, h - 2), colour);
        }
    // The edge and the title bar, as the other frames have them.
    p.setPen(QPen(Edge, 1));
    p.drawRect(QRect(0, 0, 499, 290));
    p.setPen(QPen(AccentBlue, 2));
    p.drawLine(1, 1, 498, 1);
    p.end();
    return image;
}

QImage ArrowStrip(bool bUp) {
    QImage image = Canvas(54, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fills[3] = {QColor(0x20, 0x22, 0x28), QColor(0x2E, 0x32, 0x3A), QColor(0x3A, 0x30, 0x00)};
    const QColor marks[3] = {Grey, Qt::white, Accent};
    for (int s = 0; s < 3; ++s) {
        p.setPen(Qt::NoPen);
        p.setBrush(fills[s]);
        p.drawRect(QRectF(s * 18, 0, 18, 20));
        p.setBrush(marks[s]);
        const double cx = s * 18 + 9;
        QPolygonF arrow;
        if (bUp)
            arrow << QPointF(cx - 5, 13) << QPointF(cx + 5, 13) << QPointF(cx, 7);
        else
            arrow << QPointF(cx - 5, 7) << QPointF(cx + 5, 7) << QPointF(cx, 13);
        p.drawPolygon(arrow);
    }
    return image;
}

QImage AppIcon() {
    QImage image = Canvas(256, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1B, 0x1D, 0x22));
    p.setPen(QPen(AccentBlue, 10));
    p.drawRoundedRect(QRectF(12, 12, 232, 232), 48, 48);
    p.drawImage(QRectF(70, 38, 116, 214), MousePicture());
    return image;
}

// The tray icon with the battery: the program's icon and a battery badge
// with 1 to 4 bars (red, orange, green, green), or a charging bolt (step 5).
QImage TrayBatteryIcon(int nStep) {
    QImage image = AppIcon().scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(30, 36, 28, 24);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(QColor(0x11, 0x12, 0x16));
    p.drawRoundedRect(body, 4, 4);
    p.setPen(QPen(Qt::white, 2));
    p.drawRoundedRect(body, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(58, 43, 3, 10));
    if (nStep == 5) {
        p.setBrush(Accent);
        QPainterPath bolt;
        bolt.moveTo(46, 38);
        bolt.lineTo(36, 49);
        bolt.lineTo(43, 49);
        bolt.lineTo(40, 58);
        bolt.lineTo(51, 46);
        bolt.lineTo(44, 46);
        bolt.closeSubpath();
        p.drawPath(bolt);
        return image;
    }
    const QColor colour = nStep == 1   ? QColor(0xE0, 0x3A, 0x3A)
                          : nStep == 2 ? QColor(0xF0, 0x9A, 0x20)
                                       : QColor(0x3C, 0xC8, 0x5A);
    p.setBrush(colour);
    for (int k = 0; k < nStep; ++k) p.drawRect(QRectF(33 + k * 6, 39, 4.5, 18));
    return image;
}

// The keyboard focus ring, drawn around the focused control in nine slices
// (5-pixel corners): a light blue band two pixels wide between dark lines,
// so that it stands out on the dark panels and on the light pictures alike.
QImage FocusRing() {
    QImage image = Canvas(12, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 4, 4);
    p.setPen(QPen(QColor(0x8F, 0xD8, 0xFF), 2));
    p.drawRoundedRect(QRectF(2, 2, 8, 8), 3, 3);
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.drawRoundedRect(QRectF(3.5, 3.5, 5, 5), 1.5, 1.5);
    return image;
}

QImage FrameImage(int w, int h, bool bTitleBar) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, QColor(0x20, 0x22, 0x29));
    gradient.setColorAt(1, QColor(0x11, 0x12, 0x16));
    p.fillRect(image.rect(), gradient);
    p.setPen(QPen(Edge, 1));
    p.drawRect(QRect(0, 0, w - 1, h - 1));
    if (bTitleBar) {
        p.setPen(QPen(AccentBlue, 2));
        p.drawLine(1, 1, w - 2, 1);
    }
    return image;
}

void FrameBitmap(const QString& strName, int w, int h, bool bTitleBar) {
    Skin(strName, FrameImage(w, h, bTitleBar));
}

// The progress box: its frame with the bar's groove (y 66 to 78, the whole
// width), and the same frame with the bar full; the box shows as much of the
// second as the progress has reached.
void ProgressFrames() {
    const QRect band(1, 66, 427, 12);
    QImage empty = FrameImage(429, 140, true);
    {
        QPainter p(&empty);
        p.fillRect(band, QColor(0x0B, 0x0C, 0x0F));
        p.setPen(QPen(Edge, 1));
        p.drawLine(band.topLeft(), band.topRight());
    }
    Skin("Frame_progress_nr.bmp", empty);
    QImage full = empty;
    {
        QPainter p(&full);
        QLinearGradient gradient(0, band.top(), 0, band.bottom());
        gradient.setColorAt(0, AccentBlue.lighter(130));
        gradient.setColorAt(1, AccentBlue.darker(130));
        p.fillRect(band, gradient);
    }
    Skin("Frame_progress_ov.bmp", full);
}

void States(const QString& strBase, int w, int h, const std::function<QImage(int, int, Look)>& draw,
            std::initializer_list<std::pair<const char*, Look>> states) {
    for (const auto& [pSuffix, look] : states) Skin(strBase + pSuffix + ".png", draw(w, h, look));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: skin_gen SKINS_FOLDER EMBEDDED_FOLDER [ICON_SIZE...]\n");
        return 1;
    }
    std::vector<int> iconSizes;
    for (int i = 3; i < argc; ++i) {
        bool bNumber = false;
        const int nSize = QString::fromLocal8Bit(argv[i]).toInt(&bNumber);
        if (!bNumber || nSize < 1 || nSize > 1024) {
            std::fprintf(stderr, "skin_gen: not an icon size: %s\n", argv[i]);
            return 1;
        }
        iconSizes.push_back(nSize);
    }
    g_strSkins = QString::fromLocal8Bit(argv[1]);
    g_strEmbedded = QString::fromLocal8Bit(argv[2]);
    const auto panel = [](int w, int h, Look look) { return PanelImage(w, h, look); };
    const auto nrOv = {std::pair{"_nr", Look::Normal}, std::pair{"_ov", Look::Hover}};

    States(
        "exit", 15, 15,
        [](int w, int h, Look look) {
            return Glyph(w, h, look == Look::Normal ? Grey : Qt::white, [w, h](QPainter& p) {
                p.drawLine(QPointF(3, 3), QPointF(w - 3, h - 3));
                p.drawLine(QPointF(w - 3, 3), QPointF(3, h - 3));
            });
        },
        nrOv);
    States(
        "min", 15, 15,
        [](int w, int h, Look look) {
            return Glyph(w, h, look == Look::Normal ? Grey : Qt::white,
                         [w, h](QPainter& p) { p.drawLine(QPointF(3, h - 4), QPointF(w - 3, h - 4)); });
        },
        nrOv);
    States("header", 262, 25, panel, {{"_nr", Look::Normal}, {"_ov", Look::Checked}});
    States("header2", 230, 25, panel, {{"_nr", Look::Normal}, {"_ov", Look::Checked}});
    States("button1", 230, 25, panel, nrOv);
    States("button2", 69, 20, panel, nrOv);
    States("button4", 215, 45, panel, {{"_nr", Look::Normal}});
    States(
        "add", 46, 20,
        [](int w, int h, Look look) {
            QImage image = PanelImage(w, h, look);
            QPainter p(&image);
            p.setPen(QPen(look == Look::Normal ? Grey : Qt::white, 2));
            p.drawLine(w / 2, 5, w / 2, h - 5);
            p.drawLine(w / 2 - 5, h / 2, w / 2 + 5, h / 2);
            return image;
        },
        nrOv);
    States(
        "combo2", 162, 21, [](int w, int h, Look look) { return ArrowPanel(w, h, look, true); }, nrOv);
    States(
        "combo3", 189, 25, [](int w, int h, Look look) { return ArrowPanel(w, h, look, true); }, nrOv);
    States(
        "menu", 160, 22,
        [](int w, int h, Look look) {
            return PanelImage(w, h, look, 0,
                              look == Look::Normal ? QColor(0x22, 0x24, 0x2A) : QColor(0x3A, 0x3E, 0x48),
                              look == Look::Normal ? QColor(0x1B, 0x1D, 0x22) : QColor(0x2C, 0x30, 0x38));
        },
        nrOv);
    States(
        "menusub", 160, 22, [](int w, int h, Look look) { return ArrowPanel(w, h, look, false); }, nrOv);
    States(
        "profile_slot", 162, 21, panel,
        {{"_nr", Look::Normal}, {"_ov", Look::Hover}, {"_nr2", Look::Second}, {"_ov2", Look::SecondHover}});
    States("check", 15, 15, [](int, int h, Look look) { return CheckBox(h, look); },
           {{"_nr", Look::Normal}, {"_ov", Look::Hover}, {"_dn", Look::Pressed}});
    States("check_button_dpi", 11, 11, [](int, int h, Look look) { return CheckBox(h, look); },
           {{"_nr", Look::Normal}, {"_ov", Look::Hover}, {"_dn", Look::Pressed}});
    States("radio", 15, 15, [](int, int h, Look look) { return Radio(h, look); },
           {{"_nr", Look::Normal}, {"_ov", Look::Hover}, {"_dn", Look::Pressed}});
    // A colour slot: the colour fills all but a 3-pixel margin; a selected
    // slot has a bright frame in that margin.
    States("color_select", 21, 20,
           [](int w, int h, Look look) {
               QImage image = Canvas(w, h);
               QPainter p(&image);
               p.setRenderHint(QPainter::Antialiasing);
               p.setBrush(Qt::NoBrush);
               p.setPen(QPen(look == Look::Checked ? Accent : Edge, look == Look::Checked ? 2 : 1));
               p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 2, 2);
               return image;
           },
           {{"_nr", Look::Normal}, {"_check", Look::Checked}});
    // The four rates form a ring; the rate in use is written in its middle.
    for (const auto& [pRate, centre] : {std::pair{"125", QPointF(72, 72)}, std::pair{"1000", QPointF(0, 72)},
                                        std::pair{"250", QPointF(72, 0)}, std::pair{"500", QPointF(0, 0)}}) {
        States(QString(pRate) + "hz", 72, 72,
               [pName = pRate, at = centre](int w, int h, Look look) { return RingQuarter(w, h, at, pName, look); },
               {{"_nr", Look::Normal}, {"_dn", Look::Pressed}});
    }
    for (const char* pDirection : {"up", "down"}) {
        const bool bUp = QString(pDirection) == "up";
        States(pDirection, 29, 18,
               [bUp](int w, int h, Look look) {
                   QImage image = PanelImage(w, h, look);
                   QPainter p(&image);
                   p.setRenderHint(QPainter::Antialiasing);
                   p.setBrush(look == Look::Checked ? Accent : look == Look::Hover ? Qt::white : Grey);
                   p.setPen(Qt::NoPen);
                   const double cx = w / 2.0;
                   p.drawPolygon(
                       bUp ? QPolygonF() << QPointF(cx - 5, 12) << QPointF(cx + 5, 12) << QPointF(cx, 6)
                           : QPolygonF() << QPointF(cx - 5, 6) << QPointF(cx + 5, 6) << QPointF(cx, 12));
                   return image;
               },
               {{"_nr", Look::Normal}, {"_ov", Look::Hover}, {"_check", Look::Checked}});
    }
    Skin("focus_ring.png", FocusRing());
    Skin("Slider_Circle.png", Radio(13, Look::Checked));
    for (const auto& [pName, w] : {std::pair{"Slider_bar.png", 145}, std::pair{"Slider_bar2.png", 185}}) {
        QImage bar = Canvas(w, 3);
        bar.fill(QColor(0x4A, 0x4E, 0x58));
        Skin(pName, bar);
    }
    Skin("dpi_value.png", PanelImage(26, 11, Look::Normal, 2));
    Skin("macro_record_nr.png", PanelImage(90, 18, Look::Normal));
    Skin("macro_record_dn.png", PanelImage(90, 18, Look::Pressed));
    Skin("macro_time.png", Glyph(16, 16, Grey, [](QPainter& p) {
             p.drawEllipse(QRectF(2, 2, 12, 12));
             p.drawLine(QPointF(8, 8), QPointF(8, 4));
             p.drawLine(QPointF(8, 8), QPointF(11, 9));
         }));
    Skin("macro_down.png", Glyph(16, 16, Accent, [](QPainter& p) {
             p.drawLine(QPointF(8, 3), QPointF(8, 13));
             p.drawLine(QPointF(4, 9), QPointF(8, 13));
             p.drawLine(QPointF(12, 9), QPointF(8, 13));
         }));
    Skin("macro_up.png", Glyph(16, 16, AccentBlue, [](QPainter& p) {
             p.drawLine(QPointF(8, 3), QPointF(8, 13));
             p.drawLine(QPointF(4, 7), QPointF(8, 3));
             p.drawLine(QPointF(12, 7), QPointF(8, 3));
         }));
    for (const bool bOpen : {true, false}) {
        Skin(bOpen ? "foldr_open.png" : "foldr_close.png", Glyph(16, 16, Accent, [bOpen](QPainter& p) {
                 p.setBrush(QColor(0x55, 0x48, 0x10));
                 p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
                 if (bOpen) p.drawLine(QPointF(3, 8), QPointF(14, 8));
             }));
    }
    Skin("battery_full.png", Battery(QColor(0x3C, 0xC8, 0x5A), false));
    Skin("battery_empty.png", Battery({}, true));
    Skin("battery_charging.png", Battery(QColor(0xFF, 0xD4, 0x00), false));
    Skin("battery_lighting.png", Lightning());
    for (const auto& [pName, colour] : {std::pair{"battery_green.png", QColor(0x3C, 0xC8, 0x5A)},
                                        std::pair{"battery_orange.png", QColor(0xFF, 0x98, 0x20)},
                                        std::pair{"battery_red.png", QColor(0xE8, 0x40, 0x40)}}) {
        QImage dot = Canvas(8, 8);
        QPainter p(&dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0.5, 0.5, 7, 7));
        p.end();
        Skin(pName, dot);
    }
    for (int n = 3; n <= 10; ++n) Skin(QStringLiteral("power_manage_%1min.png").arg(n), PowerDial(n));
    FrameBitmap("Frame_common.bmp", 429, 140, true);
    FrameBitmap("Frame_DPI.bmp", 429, 140, true);
    FrameBitmap("Frame_warning.bmp", 319, 102, true);
    FrameBitmap("Frame_Macro_Manager.bmp", 528, 365, true);
    FrameBitmap("Frame_Lighting_Setting.bmp", 230, 82, false);
    ProgressFrames();
    // skins/mouse/: the mouse, its row numbers, the numbers drawn over it and the DPI bars.
    Skin("mouse/mouse_nr.png", MousePicture());
    for (int n = 1; n <= 9; ++n) {
        Skin(QStringLiteral("mouse/serial_number%1.png").arg(n),
             TextImage(21, 19, QString::number(n), Qt::white, 12, QColor(0x2A, 0x2D, 0x34)));
        QImage number = Canvas(24, 24);
        QPainter p(&number);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(Accent.red(), Accent.green(), Accent.blue(), 230));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 22, 22));
        p.drawImage(0, 0, TextImage(24, 24, QString::number(n), QColor(0x10, 0x10, 0x10), 14));
        p.end();
        Skin(QStringLiteral("mouse/number%1.png").arg(n), number);
    }
    for (const auto& [pName, colour] : {std::pair{"mouse/dpi_bar_1.png", QColor(0x26, 0x28, 0x2E)},
                                        std::pair{"mouse/dpi_bar_2.png", AccentBlue}}) {
        QImage bar = Canvas(7, 132);
        QPainter p(&bar);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, 7, 132), 3, 3);
        p.end();
        Skin(pName, bar);
    }
    // Built into the program.
    Save(MainBackground(), g_strEmbedded + "/364.bmp");
    SaveRaw(MainBackground(), g_strEmbedded + "/364.rgb32");
    Save(Palette(), g_strEmbedded + "/287.bmp");
    Save(ArrowStrip(false), g_strEmbedded + "/187.png");
    Save(ArrowStrip(true), g_strEmbedded + "/188.png");
    Save(AppIcon(), g_strEmbedded + "/128.png");
    for (int nStep = 1; nStep <= 5; ++nStep)
        Skin(QStringLiteral("tray_battery_%1.png").arg(nStep), TrayBatteryIcon(nStep));
    // The application icon for the desktop's icon theme, at the sizes asked for.
    for (const int nSize : iconSizes) {
        const QString strFolder = g_strEmbedded + QStringLiteral("/icons/hicolor/%1x%1/apps").arg(nSize);
        QDir().mkpath(strFolder);
        Save(AppIcon().scaled(nSize, nSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
             strFolder + "/tavrin.png");
    }
    std::printf("skin_gen: %d pictures\n", g_nWritten);
    return 0;
}
