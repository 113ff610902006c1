// The floor: an empty Qt window, started and painted the same way.
#include "firstpaint.h"

#include <QApplication>
#include <QWidget>

int main(int, char **argv)
{
    static int argc = 1;
    static char *args[] = {argv[0], nullptr};
    QApplication app(argc, args);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.showMaximized();
    return QApplication::exec();
}
