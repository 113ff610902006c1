#include "session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace volmik
{

namespace
{

const QString socketName = QStringLiteral("wayland-volmik");

QString missing(const char *program, const char *install)
{
    return QStringLiteral("%1 is missing: %2").arg(QLatin1String(program), QLatin1String(install));
}

} // namespace

std::optional<Session::Compositor> Session::compositorNamed(const QString &name)
{
    if (name == QLatin1String("weston"))
        return Compositor::Weston;
    if (name == QLatin1String("kwin") || name == QLatin1String("kwin_wayland"))
        return Compositor::KWin;
    if (name == QLatin1String("gnome-shell"))
        return Compositor::GnomeShell;
    return std::nullopt;
}

QString Session::nameOf(Compositor compositor)
{
    switch (compositor) {
    case Compositor::KWin:
        return QStringLiteral("kwin_wayland");
    case Compositor::GnomeShell:
        return QStringLiteral("gnome-shell");
    case Compositor::Weston:
        break;
    }
    return QStringLiteral("weston");
}

Session::Session(const Settings &settings, const QProcessEnvironment &base)
    : settings_(settings), environment_(base)
{
    // Nothing of the caller's own display reaches the session's programs.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        environment_.remove(QLatin1String(name));
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), settings_.runtimeDirectory);
    environment_.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
}

Session::~Session()
{
    end();
}

Outcome Session::start()
{
    if (!QFileInfo(settings_.runtimeDirectory).isDir() || !QDir(settings_.logs).exists())
        return FAILED(
            QStringLiteral("no folder %1 or %2").arg(settings_.runtimeDirectory, settings_.logs));
    // XWayland's sockets go there, which a fresh machine may not have yet: the login's tmpfiles
    // make it, writable by all, and Mutter refuses it otherwise (made here with the usual umask,
    // it would not be).
    const char *const sockets = "/tmp/.X11-unix";
    if (::mkdir(sockets, 01777) != 0 && errno != EEXIST)
        return FAILED(QStringLiteral("cannot make %1").arg(QLatin1String(sockets)));
    struct stat made = {};
    if (::stat(sockets, &made) == 0 && made.st_uid == ::getuid() && ::chmod(sockets, 01777) != 0)
        return FAILED(
            QStringLiteral("cannot let everyone write to %1").arg(QLatin1String(sockets)));

    switch (settings_.compositor) {
    case Compositor::KWin:
        return startKWin();
    case Compositor::GnomeShell:
        return startGnomeShell();
    case Compositor::Weston:
        break;
    }
    return startWeston();
}

// Where the process's messages go: a log of `log`'s name in Logged mode, the caller's errors
// otherwise.
void Session::keep(QProcess &process, const QString &log)
{
    if (settings_.messages == Messages::Logged) {
        const QString file = QDir(settings_.logs).filePath(log);
        process.setStandardOutputFile(file);
        process.setStandardErrorFile(file, QIODevice::Append);
        return;
    }
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
}

// Weston with its headless back end, drawing with pixman, and XWayland; --debug lets
// weston-screenshooter take screenshots.
Outcome Session::startWeston()
{
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty())
        return FAILED(missing("weston", "run tools/deps"));
    if (QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty())
        return FAILED(missing("Xwayland", "run tools/deps"));
    const QString log = QDir(settings_.logs).filePath(QStringLiteral("weston.log"));
    keep(compositor_, QStringLiteral("weston-output.log"));
    ENSURE_DONE(startCompositor(weston,
                                {"--backend=headless-backend.so", "--use-pixman",
                                 QStringLiteral("--width=%1").arg(settings_.size.width()),
                                 QStringLiteral("--height=%1").arg(settings_.size.height()),
                                 "--socket=" + socketName, "--xwayland", "--debug", "--idle-time=0",
                                 "--log=" + log},
                                environment_));

    // Weston says which X display its XWayland listens on.
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    QString display;
    const auto found = [&] {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(file.readAll()));
        display = match.captured(1);
        return match.hasMatch();
    };
    if (!QTest::qWaitFor(found, settings_.patience))
        return FAILED(QStringLiteral("weston said no X display within %1 ms; see %2")
                          .arg(settings_.patience)
                          .arg(log));
    environment_.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName);
    environment_.insert(QStringLiteral("DISPLAY"), display);
    return {};
}

// KWin on a virtual output, with XWayland and a session bus of its own, on which it takes
// screenshots for anyone. It starts a keeper in the session, which says the X display and whose
// end ends KWin.
Outcome Session::startKWin()
{
    const QString kwin = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
    if (kwin.isEmpty())
        return FAILED(missing("kwin_wayland", "apt-get install kwin-wayland"));
    // Debian gives kwin_wayland a file capability, which a container may refuse to grant at
    // exec; a copy has none and runs the same.
    const QString copy = QDir(settings_.runtimeDirectory).filePath(QStringLiteral("kwin_wayland"));
    if (!QFile::exists(copy) && !QFile::copy(kwin, copy))
        return FAILED(QStringLiteral("cannot copy %1 to %2").arg(kwin, copy));
    const QString said = QDir(settings_.runtimeDirectory).filePath(QStringLiteral("session"));
    const QString keeper = QStringLiteral("sh -c 'echo $$ $DISPLAY > %1.new && mv %1.new %1 && "
                                          "exec sleep 3600'")
                               .arg(said);
    ENSURE_DONE(startSessionBus());
    QProcessEnvironment environment = environment_;
    environment.insert(QStringLiteral("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
    keep(compositor_, QStringLiteral("kwin.log"));
    ENSURE_DONE(
        startCompositor(copy,
                        {"--virtual", "--xwayland", "--no-lockscreen", "--no-global-shortcuts",
                         "--width", QString::number(settings_.size.width()), "--height",
                         QString::number(settings_.size.height()), "--socket", socketName,
                         "--exit-with-session", keeper},
                        environment));

    QStringList words;
    const auto found = [&] {
        QFile file(said);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        words = QString::fromUtf8(file.readAll()).split(' ', Qt::SkipEmptyParts);
        return words.size() == 2;
    };
    if (!QTest::qWaitFor(found, settings_.patience))
        return FAILED(
            QStringLiteral("KWin said no X display within %1 ms").arg(settings_.patience));
    sessionKeeper_ = words[0].toLongLong();
    environment_.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName);
    environment_.insert(QStringLiteral("DISPLAY"), words[1].trimmed());
    return {};
}

// GNOME Shell on a virtual monitor, with the two message buses it needs: its session's, and a
// stand-in for the system bus, which it must reach even though no login manager answers there.
// GNOME Shell 43 now and then hangs for good as it starts XWayland for the first X client (a
// child it forks waits on a lock that no thread will release): a session whose X display does
// not answer is ended and started again, within one deadline.
Outcome Session::startGnomeShell()
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("gnome-shell"));
    if (shell.isEmpty())
        return FAILED(missing("gnome-shell", "apt-get install gnome-shell"));
    if (QStandardPaths::findExecutable(QStringLiteral("xdpyinfo")).isEmpty())
        return FAILED(missing("xdpyinfo", "run tools/deps"));
    const QString run = settings_.runtimeDirectory;
    ENSURE_DONE(startBus(systemBus_, run + "/system_bus", QStringLiteral("system-bus.log")));
    ENSURE_DONE(startSessionBus());
    environment_.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                        "unix:path=" + run + "/system_bus");

    // The shell greets a session with banners (no screen lock without GDM, root's session) that
    // may cover the game, and that a screen reader would read: as with "do not disturb", the
    // notifications wait in their list.
    QProcess settings;
    settings.setProcessEnvironment(environment_);
    settings.setProcessChannelMode(QProcess::ForwardedChannels);
    settings.start(QStringLiteral("gsettings"),
                   {"set", "org.gnome.desktop.notifications", "show-banners", "false"});
    if (!settings.waitForFinished(settings_.patience) || settings.exitCode() != 0)
        return FAILED(QStringLiteral("gsettings cannot turn GNOME's banners off"));

    const QString log = QDir(settings_.logs).filePath(QStringLiteral("gnome-shell.log"));
    const QString screen =
        QStringLiteral("%1x%2").arg(settings_.size.width()).arg(settings_.size.height());
    QDeadlineTimer deadline(3 * settings_.patience);
    for (;;) {
        for (const QString &old : QDir(run).entryList({QStringLiteral(".mutter-Xwaylandauth.*")},
                                                      QDir::Files | QDir::Hidden)) {
            if (!QFile::remove(run + "/" + old))
                return FAILED(QStringLiteral("cannot remove %1/%2").arg(run, old));
        }
        compositor_.setStandardOutputFile(log);
        compositor_.setStandardErrorFile(log, QIODevice::Append);
        ENSURE_DONE(startCompositor(
            shell, {"--headless", "--virtual-monitor", screen, "--wayland-display=" + socketName},
            environment_));

        // Mutter says which X display its XWayland listens on, and leaves the key beside the
        // socket.
        const QRegularExpression listening(QStringLiteral("Using public X11 display (:\\d+)"));
        QString display, key;
        const auto found = [&] {
            QFile file(log);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            display = listening.match(QString::fromUtf8(file.readAll())).captured(1);
            const QStringList keys = QDir(run).entryList({QStringLiteral(".mutter-Xwaylandauth.*")},
                                                         QDir::Files | QDir::Hidden);
            key = keys.isEmpty() ? QString() : run + "/" + keys.first();
            return !display.isEmpty() && !key.isEmpty();
        };
        const auto ended = [&] { return compositor_.state() == QProcess::NotRunning; };
        const bool settled =
            QTest::qWaitFor([&] { return ended() || found(); }, settings_.patience);
        if (!settled || ended() || !found())
            return FAILED("no X display in " + log);
        environment_.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName);
        environment_.insert(QStringLiteral("DISPLAY"), display);
        environment_.insert(QStringLiteral("XAUTHORITY"), key);
        if (xAnswers())
            return {};
        if (deadline.hasExpired())
            return FAILED(QStringLiteral("GNOME Shell's X display never answered"));
        qInfo("GNOME Shell's X display did not answer: starting the session's shell again");
        endCompositor();
    }
}

// Starts the compositor in a process group of its own, which its end sweeps, and which ends with
// this process when it is killed, as on a test's timeout.
Outcome Session::startCompositor(const QString &program, const QStringList &arguments,
                                 const QProcessEnvironment &environment)
{
    compositor_.setProcessEnvironment(environment);
    compositor_.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    compositor_.start(program, arguments);
    if (!compositor_.waitForStarted(settings_.patience))
        return FAILED(compositor_.errorString());
    compositorGroup_ = pid_t(compositor_.processId());
    return {};
}

// Whether the session's X display answers a client in a child, whom a hung server cannot hold
// as it would hold this process.
bool Session::xAnswers() const
{
    QProcess probe;
    probe.setProcessEnvironment(environment_);
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.start(QStringLiteral("xdpyinfo"), {});
    if (!probe.waitForFinished(settings_.patience / 3)) {
        probe.kill();
        probe.waitForFinished();
        return false;
    }
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// The session's bus, which the programs of the session are told of.
Outcome Session::startSessionBus()
{
    const QString socket = QDir(settings_.runtimeDirectory).filePath(QStringLiteral("bus"));
    ENSURE_DONE(startBus(sessionBus_, socket, QStringLiteral("session-bus.log")));
    environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + socket);
    return {};
}

QString Session::busAddress() const
{
    return environment_.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
}

Outcome Session::startBus(QProcess &bus, const QString &socket, const QString &log)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return FAILED(missing("dbus-daemon", "apt-get install dbus-daemon"));
    // What it starts on demand, GNOME's settings store among them, lives in the session.
    bus.setProcessEnvironment(environment_);
    keep(bus, log);
    bus.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    bus.start(daemon, {"--session", "--nofork", "--address=unix:path=" + socket});
    if (!bus.waitForStarted(settings_.patience))
        return FAILED(bus.errorString());
    if (!QTest::qWaitFor([&] { return QFile::exists(socket); }, settings_.patience))
        return FAILED(QStringLiteral("dbus-daemon made no %1 within %2 ms")
                          .arg(socket)
                          .arg(settings_.patience));
    return {};
}

// Ends the compositor, then whatever it started and left behind: its XWayland, a child stuck
// before it could run its program.
void Session::endCompositor()
{
    if (sessionKeeper_ > 0)
        ::kill(pid_t(sessionKeeper_), SIGTERM);
    if (compositor_.state() != QProcess::NotRunning &&
        (sessionKeeper_ <= 0 || !compositor_.waitForFinished(settings_.patience)))
        compositor_.terminate();
    if (!compositor_.waitForFinished(settings_.patience)) {
        compositor_.kill();
        compositor_.waitForFinished(settings_.patience);
    }
    if (compositorGroup_ > 0)
        ::kill(-compositorGroup_, SIGKILL);
    compositorGroup_ = 0;
    sessionKeeper_ = 0;
}

void Session::end()
{
    endCompositor();
    for (QProcess *bus : {&sessionBus_, &systemBus_}) {
        if (bus->state() != QProcess::NotRunning) {
            bus->terminate();
            bus->waitForFinished(settings_.patience);
        }
    }
}

} // namespace volmik
