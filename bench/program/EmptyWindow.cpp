// The smallest Qt 6 window: what any Qt program costs.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bench"));
    window.resize(1127, 740);
    window.show();
    return app.exec();
}
