// The floor: an empty Qt window, started and painted the same way. Built with
// VOLMIK_FLOOR_TEXT it shows one line of text, which costs the font set-up any text needs.
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int, char **argv)
{
    static int argc = 1;
    static char *args[] = {argv[0], nullptr};
    QApplication app(argc, args);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    QuitAfterFirstPaint quit;
#ifdef VOLMIK_FLOOR_TEXT
    QLabel label(QStringLiteral("Bienvenue"), &window);
    label.setFont(QFont(QStringLiteral("Comic Sans MS")));
    label.installEventFilter(&quit);
#else
    window.installEventFilter(&quit);
#endif
    window.showMaximized();
    return QApplication::exec();
}
