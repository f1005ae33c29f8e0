// The floor for the editor's start-up: a Qt 6 QMainWindow and nothing else,
// started as the editor starts (a QApplication, a window shown, the event
// loop), which ends once its window is exposed on the screen.
#include <QApplication>
#include <QMainWindow>
#include <QWindow>

#include <cstdlib>

namespace {

class EndWhenExposed : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed())
            std::_Exit(0);
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(443, 502);
    window.setWindowTitle(QStringLiteral("minimal"));
    EndWhenExposed end;
    app.installEventFilter(&end);
    window.show();
    return app.exec();
}
