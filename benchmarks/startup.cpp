// The game's start-up, as the program does it, ended at the first painted window.
#include "controls.h"
#include "firstpaint.h"
#include "jeu.h"
#include "pictures.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int, char **argv)
{
    static int argc = 1;
    static char *args[] = {argv[0], nullptr};
    QApplication app(argc, args);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(volmik::programIcon())));

    volmik::Tfm window;
    QuitAfterFirstPaint quit;
    // The welcome text is the first thing painted on the canvas.
    window.welcome->installEventFilter(&quit);
    window.showMaximized();
    return QApplication::exec();
}
