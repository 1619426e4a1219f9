#include "toolkit/SkinImage.h"

#include <algorithm>

#include "app/AppFolders.h"
#include "app/Language.h"

#include <QHash>
#include <QResource>
#include <cmath>
#include <cstring>

float g_fUiScale = 1.0F;

namespace {
QString& SkinBase() {
    static QString strBase;
    return strBase;
}

// Decoded pictures by path: the skin files do not change while the program
// runs, many controls show the same file, and a QImage shares its pixels, so
// each file is decoded once and held once.
struct DecodedCache {
    QHash<QString, QImage> pictures; // premultiplied, as the controls draw them
    QHash<QString, QImage> bitmaps;  // frames and backgrounds, transparent pixels black
};
DecodedCache& Cache() {
    static DecodedCache cache;
    return cache;
}
} // namespace

int Scaled(int nDesign) {
    return static_cast<int>(static_cast<float>(nDesign) * g_fUiScale);
}

SkinRect ScaledRect(int left, int top, int right, int bottom) {
    return {Scaled(left), Scaled(top), Scaled(right), Scaled(bottom)};
}

QColor ToQColor(SkinColour nColour) {
    return QColor(static_cast<int>(nColour & 0xFF), static_cast<int>((nColour >> 8) & 0xFF),
                  static_cast<int>((nColour >> 16) & 0xFF));
}

QString ColourName(SkinColour nColour) {
    return ToQColor(nColour).name(QColor::HexRgb).toUpper();
}

SkinColour FromQColor(QColor colour) {
    return static_cast<SkinColour>(colour.red()) | (static_cast<SkinColour>(colour.green()) << 8) |
           (static_cast<SkinColour>(colour.blue()) << 16);
}

QString SkinPath(const QString& strRelative) {
    if (SkinBase().isEmpty()) SkinBase() = QString::fromStdString(ExecutableFolder());
    return SkinBase() + strRelative;
}

bool LoadSkinImage(const QString& strPath, SkinImage& out) {
    auto it = Cache().pictures.constFind(strPath);
    if (it == Cache().pictures.constEnd()) {
        const QImage image(strPath);
        if (image.isNull()) {
            out.image = QImage();
            return false;
        }
        it = Cache().pictures.insert(strPath, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    out.image = *it;
    out.nWidth = out.image.width();
    out.nHeight = out.image.height();
    return true;
}

bool LoadPngResource(int nId, SkinImage& out) {
    return LoadSkinImage(QStringLiteral(":/embedded/%1.png").arg(nId), out);
}

bool LoadBitmapResource(int nId, QImage& out) {
    // A picture stored as ready pixels is drawn from the program's own bytes:
    // nothing to decode, nothing copied.
    const QResource raw(QStringLiteral(":/embedded/%1.rgb32").arg(nId));
    constexpr qint64 HeaderSize = 16;
    if (raw.isValid() && raw.compressionAlgorithm() == QResource::NoCompression && raw.size() >= HeaderSize &&
        std::memcmp(raw.data(), "TVRGB32", 8) == 0) {
        uint32_t nWidth = 0;
        uint32_t nHeight = 0;
        std::memcpy(&nWidth, raw.data() + 8, 4);
        std::memcpy(&nHeight, raw.data() + 12, 4);
        if (nWidth > 0 && nHeight > 0 && nWidth <= 16384 && nHeight <= 16384 &&
            raw.size() == HeaderSize + qint64{nWidth} * nHeight * 4) {
            out = QImage(raw.data() + HeaderSize, static_cast<int>(nWidth), static_cast<int>(nHeight),
                         static_cast<qsizetype>(nWidth) * 4, QImage::Format_RGB32);
            return true;
        }
    }
    return LoadSkinBitmap(QStringLiteral(":/embedded/%1.bmp").arg(nId), out);
}

bool LoadSkinBitmap(const QString& strPath, QImage& out) {
    if (const auto it = Cache().bitmaps.constFind(strPath); it != Cache().bitmaps.constEnd()) {
        out = *it;
        return true;
    }
    const QImage image(strPath);
    if (image.isNull()) return false;
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::black);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    out = Cache().bitmaps.insert(strPath, opaque).value();
    return true;
}

SkinColour ComputeAverageColour(const QImage& bitmap) {
    if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0) return 0;
    const QImage pixels = bitmap.convertToFormat(QImage::Format_RGB32);
    uint64_t nRed = 0;
    uint64_t nGreen = 0;
    uint64_t nBlue = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* pLine = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            nRed += static_cast<uint64_t>(qRed(pLine[x]));
            nGreen += static_cast<uint64_t>(qGreen(pLine[x]));
            nBlue += static_cast<uint64_t>(qBlue(pLine[x]));
        }
    }
    const auto nCount = static_cast<uint64_t>(pixels.width()) * static_cast<uint64_t>(pixels.height());
    return static_cast<SkinColour>(nRed / nCount) | static_cast<SkinColour>((nGreen / nCount) << 8) |
           static_cast<SkinColour>((nBlue / nCount) << 16);
}

void DrawSkinImage(QPainter& painter, const SkinImage& image, const QRect& destination, const QRect& source) {
    if (image.IsEmpty() || destination.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(destination, image.image, source);
    painter.restore();
}

void DrawNineSlice(QPainter& painter, const SkinImage& image, const QRect& destination, int nCorner) {
    if (image.IsEmpty() || destination.isEmpty()) return;
    const int w = image.nWidth;
    const int h = image.nHeight;
    const int c = std::min({nCorner, w / 2, h / 2});
    const int d = std::min({Scaled(c), destination.width() / 2, destination.height() / 2});
    const int x0 = destination.left();
    const int y0 = destination.top();
    const int x1 = destination.left() + destination.width();
    const int y1 = destination.top() + destination.height();
    // Source and destination columns and rows: corner, middle, corner.
    const int sx[4] = {0, c, w - c, w};
    const int sy[4] = {0, c, h - c, h};
    const int dx[4] = {x0, x0 + d, x1 - d, x1};
    const int dy[4] = {y0, y0 + d, y1 - d, y1};
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1) continue; // the middle stays clear
            const QRect to(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            const QRect from(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            if (!to.isEmpty() && !from.isEmpty()) painter.drawImage(to, image.image, from);
        }
    painter.restore();
}

void DrawFrameBitmap(QPainter& painter, const QString& strRelative, int w, int h) {
    QImage frame;
    if (!LoadSkinBitmap(SkinPath(strRelative), frame)) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, Scaled(w), Scaled(h)), frame, QRect(0, 0, w, h));
    painter.restore();
}

QFont CreateControlFont(int nHeight, const QString& strFace) {
    QFont font(strFace.isEmpty() ? QString::fromStdU16String(g_strFontFace) : strFace);
    font.setPixelSize(nHeight > 0 ? nHeight : 1);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void WarmUpFonts(const std::vector<int>& heights) {
    static const QString strSample =
        QStringLiteral("Tavrin 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz %:.-");
    QImage scratch(32, 32, QImage::Format_RGB32); // as the window's back buffer
    QPainter painter(&scratch);
    for (const QString& strFace : {QString(), QStringLiteral("Tahoma")})
        for (const int nHeight : heights) {
            painter.setFont(CreateControlFont(nHeight, strFace));
            painter.drawText(0, 24, strSample);
        }
}
