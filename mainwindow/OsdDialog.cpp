#include "mainwindow/OsdDialog.h"

#include "app/Language.h"
#include "toolkit/SkinImage.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

// On X11 the display bypasses the window manager (override-redirect): it
// never takes the focus, is no task-bar or switcher entry, and stays above.
COSDDialog::COSDDialog()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowOpacity(0.5);                            // uniformly half transparent
    setWindowTitle(QStringLiteral("Tavrin display")); // never shown; lets window lists and tests find it
    // Bottom right of the work area of the screen that holds the pointer.
    const QScreen* pScreen = QGuiApplication::screenAt(QCursor::pos());
    if (pScreen == nullptr) pScreen = QGuiApplication::primaryScreen();
    const QRect area = pScreen != nullptr ? pScreen->availableGeometry() : QRect(0, 0, 1920, 1080);
    setGeometry(area.right() + 1 - Scaled(180), area.bottom() + 1 - Scaled(140), Scaled(180), Scaled(140));
}

void COSDDialog::SetTexts(const QString& strLine1, const QString& strLine2, const QString& strLine3) {
    m_strLine1 = strLine1;
    m_strLine2 = strLine2;
    m_strLine3 = strLine3;
    update();
}

int COSDDialog::Line2X(const QString& strFace, qsizetype nCharacters) {
    const bool bChinese = strFace == QStringLiteral("宋体");
    if (nCharacters == 5) return bChinese ? 34 : 16;
    if (nCharacters == 4) return bChinese ? 44 : 34;
    return 50;
}

QImage COSDDialog::Render() const {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(ToQColor(COLOUR_OSD));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    const QString strFace = QString::fromStdU16String(g_strFontFace);
    QFont small(strFace);
    small.setPixelSize(Scaled(24));
    small.setBold(true);
    small.setStyleHint(QFont::SansSerif);
    QFont large(strFace);
    large.setPixelSize(Scaled(48));
    large.setStyleHint(QFont::SansSerif);
    // Text positions are the top-left corners of the text, as drawn on the window.
    auto draw = [&painter](const QFont& font, int x, int y, const QString& strText) {
        painter.setFont(font);
        painter.drawText(QPoint(Scaled(x), Scaled(y) + QFontMetrics(font).ascent()), strText);
    };
    draw(small, 58, 20, m_strLine1);
    draw(large, Line2X(strFace, m_strLine2.size()), 44, m_strLine2);
    draw(small, m_strLine3.size() == 6 ? 50 : 57, 92, m_strLine3);
    return image;
}

void COSDDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}
