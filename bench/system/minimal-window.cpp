// The yardstick for the game's start-up, memory and idle figures: the least
// a Qt Widgets program does to show a maximised window with a picture in it
// (a filled rectangle and a line of text), built with the game's compiler
// and flags.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(98, 98, 255));
        p.fillRect(QRect(width() / 2 - 315, height() / 2 - 195, 630, 390), QColor(192, 192, 192));
        p.drawText(QRect(0, height() / 2 + 210, width(), 30), Qt::AlignCenter,
                   QStringLiteral("'GO' to deal shapes. Can you put them back?"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.setWindowTitle(QStringLiteral("minimal window"));
    w.showMaximized();
    return app.exec();
}
