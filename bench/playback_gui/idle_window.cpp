// The floor under the player's GUI thread while a file plays: a plain Qt main window of the
// player's size whose two timers, at the player's position and idle intervals, do nothing. What
// it costs per second is what waking the event loop that often costs on this machine.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("idle window"));
    window.resize(800, 600);
    window.show();
    QTimer position;
    QTimer idle;
    QObject::connect(&position, &QTimer::timeout, [] {});
    QObject::connect(&idle, &QTimer::timeout, [] {});
    position.start(50);
    idle.start(200);
    return app.exec();
}
