// Runs a command in a headless Wayland session with XWayland, as the Wayland tests start one:
//
//   volmik-session [--compositor weston|kwin|gnome-shell] [--size WIDTHxHEIGHT]
//                  [--runtime-dir DIR] [--logs DIR] -- COMMAND [ARGUMENT...]
//
// starts the compositor (default weston, 1280x800), runs COMMAND with the session's environment
// (WAYLAND_DISPLAY, DISPLAY, and XAUTHORITY and DBUS_SESSION_BUS_ADDRESS where the compositor has
// them), ends the session when COMMAND ends and exits with COMMAND's status (128 + the signal
// that ended it). The session lives in DIR, its runtime directory, which should be one of its
// own (default: a temporary folder, removed at the end); the messages of the compositor and its
// buses go to logs in --logs (default: the runtime directory). A session that does not start
// exits with status 1.

#include "compositors.h"
#include "session.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <optional>

using namespace volmik;

namespace
{

volatile std::sig_atomic_t signalled = 0;

void remember(int signal)
{
    signalled = signal;
}

int usage(const QString &error)
{
    std::fprintf(stderr,
                 "volmik-session: %s\nusage: volmik-session [--compositor weston|kwin|gnome-shell] "
                 "[--size WIDTHxHEIGHT] [--runtime-dir DIR] [--logs DIR] -- COMMAND...\n",
                 qPrintable(error));
    return 2;
}

int failed(const QString &error)
{
    std::fprintf(stderr, "volmik-session: %s\n", qPrintable(error));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCoreApplication application(argc, argv);

    Session::Settings settings;
    settings.messages = Session::Messages::Logged;
    QStringList command;
    while (!arguments.isEmpty()) {
        const QString option = arguments.takeFirst();
        if (option == QLatin1String("--")) {
            command = arguments;
            break;
        }
        if (arguments.isEmpty())
            return usage(QStringLiteral("%1 wants a value").arg(option));
        const QString value = arguments.takeFirst();
        if (option == QLatin1String("--compositor")) {
            const std::optional<Session::Compositor> compositor = Session::compositorNamed(value);
            if (!compositor)
                return usage(QStringLiteral("no compositor %1").arg(value));
            settings.compositor = *compositor;
        } else if (option == QLatin1String("--size")) {
            const QRegularExpressionMatch size =
                QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(value);
            if (!size.hasMatch())
                return usage(QStringLiteral("no size %1").arg(value));
            settings.size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
        } else if (option == QLatin1String("--runtime-dir")) {
            settings.runtimeDirectory = value;
        } else if (option == QLatin1String("--logs")) {
            settings.logs = value;
        } else {
            return usage(QStringLiteral("no option %1").arg(option));
        }
    }
    if (command.isEmpty())
        return usage(QStringLiteral("no command"));

    // The user's own runtime directory holds the user's own bus and displays: not that one.
    QTemporaryDir own(QDir::tempPath() + QStringLiteral("/volmik-session.XXXXXX"));
    if (settings.runtimeDirectory.isEmpty()) {
        if (!own.isValid())
            return failed(own.errorString());
        settings.runtimeDirectory = own.path();
    }
    if (settings.logs.isEmpty())
        settings.logs = settings.runtimeDirectory;

    // An interrupted session is still ended: the command is asked to end, then the session.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, remember);

    Session session(settings, QProcessEnvironment::systemEnvironment());
    if (const Outcome started = session.start(); !started.ok())
        return failed(started.message());
    // GNOME Shell opens a session in its overview, which shows the windows as small pictures
    // until a pupil's first click leaves it; the command starts on the desktop instead.
    if (settings.compositor == Session::Compositor::GnomeShell &&
        !QTest::qWaitFor(
            [&] { return leaveGnomeShellOverview(session.busAddress(), settings.patience).ok(); },
            settings.patience))
        return failed(QStringLiteral("GNOME Shell did not leave its overview"));
    if (signalled)
        return 128 + signalled;

    QProcess program;
    program.setProcessEnvironment(session.environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.setInputChannelMode(QProcess::ForwardedInputChannel);
    program.start(command.first(), command.mid(1));
    if (!program.waitForStarted(settings.patience)) {
        failed(QStringLiteral("cannot run %1: %2").arg(command.first(), program.errorString()));
        return 127;
    }
    bool asked = false;
    while (!program.waitForFinished(100) && program.state() != QProcess::NotRunning) {
        if (signalled && !asked) {
            program.terminate();
            asked = true;
        }
    }
    session.end();
    if (program.exitStatus() == QProcess::CrashExit)
        return 128 + program.exitCode();
    return program.exitCode();
}
