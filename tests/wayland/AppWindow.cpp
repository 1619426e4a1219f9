// A plain window of another program for the automatic switching tests: its
// app id (Wayland) and WM_CLASS (X11) are APPID. Usage: tavrin_app_window APPID
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <cstdio>

namespace {

class CPlainWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(0, 0), size()), QColor(0x30, 0x60, 0x90)); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavrin_app_window APPID\n");
        return 1;
    }
    QGuiApplication::setDesktopFileName(QString::fromLocal8Bit(argv[1]));
    QGuiApplication app(argc, argv);
    CPlainWindow window;
    window.setTitle(QString::fromLocal8Bit(argv[1]));
    window.resize(300, 200);
    window.show();
    return QGuiApplication::exec();
}
