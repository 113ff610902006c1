#include "jeu.h"
#include "pictures.h"
#include "platform.h"
#include "restoredframe.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

int main(int, char **argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Without a display Qt would abort with a core dump; say what to do instead. (Windows always
    // has its desktop.)
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("volmik: no display to show the game on. Start it from a desktop session, or\n"
                   "in a virtual one: xvfb-run -s '-screen 0 1280x800x24' volmik\n",
                   stderr);
        return 1;
    }

    // On Wayland desktops, the platform that shows the game as on Xfce (platform.h).
    if (const QByteArray platform =
            volmik::chosenPlatform(QProcessEnvironment::systemEnvironment());
        !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
#endif

    // The game takes no command line: Qt would otherwise obey options such as -stylesheet or
    // -platformpluginpath, letting outside input load files and code.
    static int argc = 1;
    static char *args[] = {argv[0], nullptr};
    QApplication app(argc, args);
    // The desktop entry the window belongs to, so that docks and task bars show "VOLMIK" with its
    // icon and group the window with the menu entry: Wayland takes the desktop file name as the
    // window's app id; X11 desktops compare the window's class, which is the application name,
    // with the entry's StartupWMClass. Both stay the same whatever name the program is run by.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.volmik.Volmik"));
    QCoreApplication::setApplicationName(QStringLiteral("volmik"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(volmik::programIcon())));

    volmik::Tfm window;
    volmik::showMaximized(&window);
    return QApplication::exec();
}
