// A Qt 6 window of the main window's size painting a background picture:
// the floor the program's main window is held against.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(const QString& strPath) : m_picture(strPath) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PictureWindow window(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    window.setWindowTitle(QStringLiteral("bench"));
    window.setFixedSize(1127, 740);
    window.show();
    return app.exec();
}
