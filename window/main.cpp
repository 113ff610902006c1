#include "jeu.h"
#include "pictures.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int, char **argv)
{
    // The game takes no command line: Qt would otherwise obey options such as -stylesheet or
    // -platformpluginpath, letting outside input load files and code.
    static int argc = 1;
    static char *args[] = {argv[0], nullptr};
    QApplication app(argc, args);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(volmik::programIcon())));

    volmik::Tfm window;
    window.showMaximized();
    return QApplication::exec();
}
