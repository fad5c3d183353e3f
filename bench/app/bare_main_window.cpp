// The yardstick of the start-up benchmark: a Qt program that shows an empty main window and says
// so on its error output, the way the program says it at debug level.

#include <QApplication>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1480, 880);
    window.show();
    std::fputs("main window shown\n", stderr);
    std::fflush(stderr);
    return app.exec();
}
