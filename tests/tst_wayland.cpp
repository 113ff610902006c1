#include "compositors.h"
#include "pixels.h"
#include "program.h"
#include "step.h"
#include "xsession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace volmik;

namespace
{

constexpr int patience = 30000; // ms a step may take on a slow, shared machine

// The share of the pixels of `part` that `whole` shows alike at `at`.
double sameShare(const QImage &whole, const QImage &part, const QPoint &at)
{
    if (part.isNull())
        return 0;
    qint64 same = 0;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            same += whole.rect().contains(p) &&
                    (whole.pixel(p) & 0xffffff) == (part.pixel(x, y) & 0xffffff);
        }
    }
    return double(same) / (qint64(part.width()) * part.height());
}

// Where `screen` shows the whole of `part` (all but 1 % of its pixels alike), or an empty
// rectangle where it does not.
QRect locate(const QImage &screenImage, const QImage &partImage)
{
    if (partImage.isNull() || partImage.width() > screenImage.width() ||
        partImage.height() > screenImage.height())
        return {};
    const QImage screen = screenImage.convertToFormat(QImage::Format_RGB32);
    const QImage part = partImage.convertToFormat(QImage::Format_RGB32);
    const auto row = [](const QImage &image, int y) {
        return reinterpret_cast<const QRgb *>(image.constScanLine(y));
    };
    // The row of `part` with the most changes of colour tells places apart fastest.
    int key = 0, most = -1;
    for (int y = 0; y < part.height(); ++y) {
        int changes = 0;
        for (int x = 1; x < part.width(); ++x)
            changes += (row(part, y)[x] & 0xffffff) != (row(part, y)[x - 1] & 0xffffff);
        if (changes > most) {
            most = changes;
            key = y;
        }
    }
    const QRgb *wanted = row(part, key);
    for (int y = key; y <= screen.height() - part.height() + key; ++y) {
        const QRgb *line = row(screen, y);
        for (int x = 0; x <= screen.width() - part.width(); ++x) {
            int i = 0;
            while (i < part.width() && (line[x + i] & 0xffffff) == (wanted[i] & 0xffffff))
                ++i;
            const QPoint at(x, y - key);
            if (i == part.width() && sameShare(screen, part, at) > 0.99)
                return QRect(at, part.size());
        }
    }
    return {};
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// The real program in a Wayland session with XWayland, as GNOME and KDE Plasma run one, started
// as from a menu, with no platform forced: under the compositor that $VOLMIK_COMPOSITOR names
// (weston, kwin_wayland or gnome-shell), which the test starts headless and ends. Where the
// windows are is read from the compositor's side: its X window manager's properties and its own
// screenshots.
class TestWayland : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void theGameOpensMaximizedOnTheSessionsXDisplay();
    void theWindowRestoresToItsDesignedFrame();
    void aMessageIsAModalDialogShownOverTheGame();
    void theShellKnowsTheGameByItsLauncher();
    void closingTheWindowEndsTheProgramWithCodeZero();

private:
    void startWeston();
    void startKWin();
    void startGnomeShell();
    void startBus(QProcess &bus, const QString &socket);
    void startSessionBus();
    QString sessionBusAddress() const;
    void startCompositor(const QString &program, const QStringList &arguments,
                         const QProcessEnvironment &environment);
    bool xAnswers() const;
    void endCompositor();
    void start();
    void press(const char *key);
    QImage screenshot();
    void findOnScreen(XSession::Window window, QRect &shown);
    void showsWhereXSays(XSession::Window window);
    void startASeries();
    void finishesWithCodeZero();
    bool xFocusFollows() const;

    QString compositorName_;
    QTemporaryDir files_;
    QProcessEnvironment session_; // what a program started from the session's menu inherits
    int sessions_ = 0;
    QProcess compositor_;
    pid_t compositorGroup_ = 0;       // the compositor and all it starts
    qint64 sessionKeeper_ = 0;        // the process whose end ends KWin
    QProcess systemBus_, sessionBus_; // the session's own
    std::unique_ptr<XSession> x_;
    QProcess program_;
    XSession::Window window_ = 0;
};

void TestWayland::initTestCase()
{
    QVERIFY(files_.isValid());
    compositorName_ = qEnvironmentVariable("VOLMIK_COMPOSITOR", QStringLiteral("weston"));
}

// A new session for each test, as a pupil's login would give.
void TestWayland::init()
{
    session_ = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        session_.remove(QLatin1String(name));
    // The session's own runtime directory, where its Wayland socket lives, and its own settings.
    const QString run = files_.filePath(QString::number(++sessions_));
    QVERIFY(QDir(run).mkpath(QStringLiteral("home")));
    QVERIFY(QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    session_.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    session_.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    session_.insert(QStringLiteral("XDG_CONFIG_HOME"), run + QStringLiteral("/home/.config"));
    session_.insert(QStringLiteral("HOME"), run + QStringLiteral("/home"));
    // The game as installed: its launcher among the session's applications, the program on the
    // PATH, where the launcher's Exec finds it.
    const QString applications = run + QStringLiteral("/home/.local/share/applications");
    QVERIFY(QDir(applications).mkpath(QStringLiteral(".")));
    QVERIFY(QFile::copy(QStringLiteral(VOLMIK_DESKTOP_ENTRY),
                        applications + "/" + QFileInfo(VOLMIK_DESKTOP_ENTRY).fileName()));
    session_.insert(QStringLiteral("PATH"),
                    QFileInfo(VOLMIK_BINARY).absolutePath() + ":" + session_.value("PATH"));

    // XWayland's sockets go there, which a fresh machine may not have yet: the login's tmpfiles
    // make it, writable by all, and Mutter refuses it otherwise (made here with the usual umask,
    // it would not be).
    const char *const sockets = "/tmp/.X11-unix";
    QVERIFY(::mkdir(sockets, 01777) == 0 || errno == EEXIST);
    struct stat made = {};
    if (::stat(sockets, &made) == 0 && made.st_uid == ::getuid())
        QVERIFY(::chmod(sockets, 01777) == 0);

    if (compositorName_ == QLatin1String("kwin_wayland"))
        STEP(startKWin());
    else if (compositorName_ == QLatin1String("gnome-shell"))
        STEP(startGnomeShell());
    else
        STEP(startWeston());
    // GNOME Shell's XWayland lets in only those who show its key.
    qputenv("XAUTHORITY", session_.value(QStringLiteral("XAUTHORITY")).toLocal8Bit());
    x_ = std::make_unique<XSession>(qPrintable(session_.value(QStringLiteral("DISPLAY"))));
    QVERIFY2(x_->isOpen(), "cannot open the session's X display");
    QTRY_VERIFY_WITH_TIMEOUT(x_->hasWindowManager(), patience);
    // A pupil starts the game from GNOME's menu once the shell is up, its top bar taken from the
    // work area: a loaded machine would otherwise show the game, and centre its messages, in a
    // work area that then shrinks under them.
    if (compositorName_ == QLatin1String("gnome-shell"))
        QTRY_VERIFY_WITH_TIMEOUT(x_->workArea().top() > 0, patience);
}

// Weston with its headless back end, drawing with pixman, and XWayland; --debug lets
// weston-screenshooter take screenshots.
void TestWayland::startWeston()
{
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    QVERIFY2(!weston.isEmpty(), "weston is missing: run tools/deps");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty(),
             "Xwayland is missing: run tools/deps");
    const QString log = session_.value(QStringLiteral("XDG_RUNTIME_DIR")) + "/weston.log";
    compositor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    STEP(startCompositor(weston,
                         {"--backend=headless-backend.so", "--use-pixman", "--width=1280",
                          "--height=800", "--socket=wayland-volmik", "--xwayland", "--debug",
                          "--idle-time=0", "--log=" + log},
                         session_));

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
    QTRY_VERIFY_WITH_TIMEOUT(found(), patience);
    session_.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-volmik"));
    session_.insert(QStringLiteral("DISPLAY"), display);
}

// KWin on a virtual output, with XWayland and a session bus of its own, on which it takes
// screenshots for anyone. It starts a keeper in the session, which says the X display and whose
// end ends KWin.
void TestWayland::startKWin()
{
    QString kwin = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
    QVERIFY2(!kwin.isEmpty(), "kwin_wayland is missing: apt-get install kwin-wayland");
    // Debian gives kwin_wayland a file capability, which a container may refuse to grant at
    // exec; a copy has none and runs the same.
    const QString copy = files_.filePath(QStringLiteral("kwin_wayland"));
    QVERIFY(QFile::exists(copy) || QFile::copy(kwin, copy));
    kwin = copy;
    const QString said = session_.value(QStringLiteral("XDG_RUNTIME_DIR")) + "/session";
    const QString keeper = QStringLiteral("sh -c 'echo $$ $DISPLAY > %1.new && mv %1.new %1 && "
                                          "exec sleep 3600'")
                               .arg(said);
    STEP(startSessionBus());
    QProcessEnvironment environment = session_;
    environment.insert(QStringLiteral("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
    compositor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    STEP(startCompositor(kwin,
                         {"--virtual", "--xwayland", "--no-lockscreen", "--no-global-shortcuts",
                          "--width", "1280", "--height", "800", "--socket", "wayland-volmik",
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
    QTRY_VERIFY_WITH_TIMEOUT(found(), patience);
    sessionKeeper_ = words[0].toLongLong();
    session_.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-volmik"));
    session_.insert(QStringLiteral("DISPLAY"), words[1].trimmed());
}

// GNOME Shell on a virtual monitor, with the two message buses it needs: its session's, and a
// stand-in for the system bus, which it must reach even though no login manager answers there.
// GNOME Shell 43 now and then hangs for good as it starts XWayland for the first X client (a
// child it forks waits on a lock that no thread will release): a session whose X display does
// not answer is ended and started again, within one deadline.
void TestWayland::startGnomeShell()
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("gnome-shell"));
    QVERIFY2(!shell.isEmpty(), "gnome-shell is missing: apt-get install gnome-shell");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdpyinfo")).isEmpty(),
             "xdpyinfo is missing: run tools/deps");
    const QString run = session_.value(QStringLiteral("XDG_RUNTIME_DIR"));
    STEP(startBus(systemBus_, run + "/system_bus"));
    STEP(startSessionBus());
    session_.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), "unix:path=" + run + "/system_bus");

    // The shell greets a session with banners (no screen lock without GDM, root's session) that
    // may cover the game: as with "do not disturb", the notifications wait in their list.
    QProcess settings;
    settings.setProcessEnvironment(session_);
    settings.setProcessChannelMode(QProcess::ForwardedChannels);
    settings.start(QStringLiteral("gsettings"),
                   {"set", "org.gnome.desktop.notifications", "show-banners", "false"});
    QVERIFY2(settings.waitForFinished(patience) && settings.exitCode() == 0,
             "gsettings cannot turn GNOME's banners off");

    const QString log = run + "/gnome-shell.log";
    QDeadlineTimer deadline(3 * patience);
    for (;;) {
        for (const QString &old : QDir(run).entryList({QStringLiteral(".mutter-Xwaylandauth.*")},
                                                      QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(run + "/" + old));
        compositor_.setStandardOutputFile(log);
        compositor_.setStandardErrorFile(log, QIODevice::Append);
        STEP(startCompositor(
            shell,
            {"--headless", "--virtual-monitor", "1280x800", "--wayland-display=wayland-volmik"},
            session_));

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
        QTRY_VERIFY_WITH_TIMEOUT(ended() || found(), patience);
        QVERIFY2(!ended() && found(), qPrintable("no X display in " + log));
        session_.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-volmik"));
        session_.insert(QStringLiteral("DISPLAY"), display);
        session_.insert(QStringLiteral("XAUTHORITY"), key);
        if (xAnswers())
            return;
        QVERIFY2(!deadline.hasExpired(), "GNOME Shell's X display never answered");
        qInfo("GNOME Shell's X display did not answer: starting the session's shell again");
        endCompositor();
    }
}

// Starts the compositor in a process group of its own, which its end sweeps, and which ends with
// this process when it is killed, as on a test's timeout.
void TestWayland::startCompositor(const QString &program, const QStringList &arguments,
                                  const QProcessEnvironment &environment)
{
    compositor_.setProcessEnvironment(environment);
    compositor_.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    compositor_.start(program, arguments);
    QVERIFY2(compositor_.waitForStarted(patience), qPrintable(compositor_.errorString()));
    compositorGroup_ = pid_t(compositor_.processId());
}

// Whether the session's X display answers a client in a child, whom a hung server cannot hold
// as it would hold this process.
bool TestWayland::xAnswers() const
{
    QProcess probe;
    probe.setProcessEnvironment(session_);
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.start(QStringLiteral("xdpyinfo"), {});
    if (!probe.waitForFinished(patience / 3)) {
        probe.kill();
        probe.waitForFinished();
        return false;
    }
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// The session's bus, which the programs of the session are told of.
void TestWayland::startSessionBus()
{
    const QString socket = session_.value(QStringLiteral("XDG_RUNTIME_DIR")) + "/bus";
    STEP(startBus(sessionBus_, socket));
    session_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + socket);
}

QString TestWayland::sessionBusAddress() const
{
    return session_.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
}

void TestWayland::startBus(QProcess &bus, const QString &socket)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    QVERIFY2(!daemon.isEmpty(), "dbus-daemon is missing: apt-get install dbus-daemon");
    // What it starts on demand, GNOME's settings store among them, lives in the session.
    bus.setProcessEnvironment(session_);
    bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bus.setStandardOutputFile(QProcess::nullDevice());
    bus.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    bus.start(daemon, {"--session", "--nofork", "--address=unix:path=" + socket});
    QVERIFY2(bus.waitForStarted(patience), qPrintable(bus.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), patience);
}

// Ends the compositor, then whatever it started and left behind: its XWayland, a child stuck
// before it could run its program.
void TestWayland::endCompositor()
{
    if (sessionKeeper_ > 0)
        ::kill(pid_t(sessionKeeper_), SIGTERM);
    if (compositor_.state() != QProcess::NotRunning &&
        (sessionKeeper_ <= 0 || !compositor_.waitForFinished(patience)))
        compositor_.terminate();
    if (!compositor_.waitForFinished(patience)) {
        compositor_.kill();
        compositor_.waitForFinished(patience);
    }
    if (compositorGroup_ > 0)
        ::kill(-compositorGroup_, SIGKILL);
    compositorGroup_ = 0;
    sessionKeeper_ = 0;
}

void TestWayland::cleanup()
{
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished(patience);
    }
    window_ = 0;
    x_.reset();
    endCompositor();
    for (QProcess *bus : {&sessionBus_, &systemBus_}) {
        if (bus->state() != QProcess::NotRunning) {
            bus->terminate();
            bus->waitForFinished(patience);
        }
    }
}

// Starts the program as the session's menu would and waits for its window: on the X display,
// as the game chooses where XWayland is there.
void TestWayland::start()
{
    STEP(startProgram(program_, withFullLeakStacks(session_), QStringLiteral(VOLMIK_BINARY), {},
                      *x_, window_, patience));
}

// A key as the keyboard gives it, to the window that has the focus; then waits until the game
// shows that it took it. Keys only: XWayland 22 crashes when XTest moves its pointer under a
// headless compositor.
void TestWayland::press(const char *key)
{
    // A pupil's look at the screen first: a key quicker than that after a change was not aimed
    // at what it shows, and the game does not take it.
    QTest::qWait(400);
    const QImage before = x_->grab(window_);
    QVERIFY2(x_->pressChord({QLatin1String(key)}), "XTest cannot press keys on this display");
    QTRY_VERIFY_WITH_TIMEOUT(x_->grab(window_) != before, patience);
}

// What the compositor shows, or a null image when no shot came in time; the next try asks again.
QImage TestWayland::screenshot()
{
    constexpr int shotPatience = 5000;
    const QString bus = sessionBusAddress();
    if (compositorName_ == QLatin1String("kwin_wayland"))
        return kwinScreenshot(bus, shotPatience);
    if (compositorName_ == QLatin1String("gnome-shell"))
        return gnomeShellScreenshot(bus, files_.filePath(QStringLiteral("shot.png")), shotPatience);
    return westonScreenshot(session_, files_.filePath(QStringLiteral("shots")), shotPatience);
}

// Where the compositor's screen shows the whole of what X says the window shows. The screen, or
// the last one when the window never showed, is kept in $VOLMIK_WAYLAND_SHOTS when it is set.
void TestWayland::findOnScreen(XSession::Window window, QRect &shown)
{
    QVERIFY2(compositorName_ != QLatin1String("weston") ||
                 !QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter")).isEmpty(),
             "weston-screenshooter is missing: run tools/deps");
    // QTRY_* counts its polls, not the time they take: a deadline of its own bounds the tries.
    QDeadlineTimer deadline(patience);
    QImage screen;
    const auto keep = [&](const char *suffix) {
        const QString kept = qEnvironmentVariable("VOLMIK_WAYLAND_SHOTS");
        if (!kept.isEmpty())
            screen.save(QStringLiteral("%1/%2-%3%4.png")
                            .arg(kept, compositorName_,
                                 QString::fromLatin1(QTest::currentTestFunction()),
                                 QLatin1String(suffix)));
    };
    do {
        // GNOME Shell opens a session in its overview, which shows the windows as small
        // pictures until a first click leaves it; asked at each try, as a loaded machine may
        // finish the shell's start, and open the overview, only after the game is there.
        if (compositorName_ == QLatin1String("gnome-shell"))
            QVERIFY(leaveGnomeShellOverview(sessionBusAddress(), patience));
        screen = screenshot();
        shown = locate(screen, x_->grab(window));
        if (!shown.isEmpty()) {
            keep("");
            return;
        }
        QTest::qWait(100);
    } while (!deadline.hasExpired());
    keep("-failed");
    QFAIL("the compositor's screenshots never showed the window");
}

// The compositor's screen shows the window's pixels where X says its client area is. KWin 6
// takes screenshots only when it composites with OpenGL, which its virtual output does not have
// without a GPU: there, X's word stands alone.
void TestWayland::showsWhereXSays(XSession::Window window)
{
    if (compositorName_ == QLatin1String("kwin_wayland") &&
        !kwinTakesScreenshots(sessionBusAddress(), patience)) {
        qInfo("KWin takes no screenshots on this output: where the window shows is not read");
        return;
    }
    // On a loaded machine a screenshot may show a moment the compositor has already left (the
    // window still unframed at the top, where X now has it under its title bar): the two must
    // agree once the compositor's screen has caught up.
    QDeadlineTimer deadline(patience);
    QRect shown, said;
    do {
        STEP(findOnScreen(window, shown));
        said = x_->geometry(window);
        if (shown == said)
            return;
        QTest::qWait(200);
    } while (!deadline.hasExpired());
    QCOMPARE(shown, said);
}

// Enter chooses level 1, where the focus starts, then Enter starts the series.
void TestWayland::startASeries()
{
    // What a click on the window would do: weston's headless seat, with no real pointer, gives
    // the keyboard to no X window by itself.
    x_->giveFocus(window_);
    if (xFocusFollows())
        QTRY_COMPARE_WITH_TIMEOUT(x_->focused(), window_, patience);
    STEP(press("Return"));
    STEP(press("Return"));
    // The red precision disc shows only during a series.
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(x_->grab(window_), qRgb(255, 0, 0)) > 100, patience);
}

// Mutter leaves X's own focus at the pointer's root and hands the keys to the active window
// itself; the others keep X's focus on the window that has the keys.
bool TestWayland::xFocusFollows() const
{
    return compositorName_ != QLatin1String("gnome-shell");
}

void TestWayland::finishesWithCodeZero()
{
    QVERIFY2(program_.waitForFinished(patience), "the program is still running");
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.exitCode(), 0);
}

void TestWayland::theGameOpensMaximizedOnTheSessionsXDisplay()
{
    STEP(start());
    // The class by which the dock finds the launcher, its name and its icon.
    QCOMPARE(x_->windowClass(window_), QStringList({"volmik", "volmik"}));
    QTRY_VERIFY_WITH_TIMEOUT(x_->atoms(window_, "_NET_WM_STATE")
                                 .contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")),
                             patience);
    QVERIFY(x_->atoms(window_, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED_HORZ"));
    const QRect screen(QPoint(0, 0), x_->screenSize());
    if (compositorName_ != QLatin1String("weston")) {
        // Framed, filling what the shell leaves to windows (all the screen but GNOME's top bar).
        QTRY_COMPARE_WITH_TIMEOUT(x_->frameGeometry(window_), x_->workArea(), patience);
        QVERIFY(x_->geometry(window_) != x_->frameGeometry(window_));
        STEP(showsWhereXSays(window_));
        qInfo("%s: frame %s, client %s", qPrintable(compositorName_),
              qPrintable(rectText(x_->frameGeometry(window_))),
              qPrintable(rectText(x_->geometry(window_))));
        return;
    }

    // Weston's X positions need not be where it shows the windows: the screen says where.
    // It keeps a panel at the top and draws a title bar and thin borders: the game fills what is
    // left. The state says maximized before weston has given the window its new size: the
    // screen may show it unmaximized for a while.
    QRect game;
    const auto fills = [&] {
        return screen.contains(game) && game.width() >= screen.width() - 24 &&
               game.height() >= screen.height() - 80;
    };
    QDeadlineTimer deadline(patience);
    do
        STEP(findOnScreen(window_, game));
    while (!fills() && !deadline.hasExpired());
    QVERIFY2(fills(), qPrintable(rectText(game)));
    qInfo("weston: the game's client area shows at %s", qPrintable(rectText(game)));
}

void TestWayland::theWindowRestoresToItsDesignedFrame()
{
    if (compositorName_ == QLatin1String("weston"))
        QSKIP("weston's X positions need not be where it shows the windows");
    STEP(start());
    QTRY_VERIFY_WITH_TIMEOUT(x_->atoms(window_, "_NET_WM_STATE")
                                 .contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")),
                             patience);
    // As the window manager's restore button asks.
    x_->changeState(window_, false, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    const QRect designed(192, 114, 696, 480);
    QTRY_COMPARE_WITH_TIMEOUT(x_->frameGeometry(window_), designed, patience);
    QVERIFY(designed.contains(x_->geometry(window_)));
    STEP(showsWhereXSays(window_));
    qInfo("%s: restored frame %s, client %s", qPrintable(compositorName_),
          qPrintable(rectText(x_->frameGeometry(window_))),
          qPrintable(rectText(x_->geometry(window_))));
}

void TestWayland::aMessageIsAModalDialogShownOverTheGame()
{
    if (compositorName_ == QLatin1String("weston"))
        QSKIP("weston's headless seat gives no X window the keyboard, nor takes XTest keys to one "
              "given it, and XWayland 22 crashes when XTest moves its pointer there");
    STEP(start());
    STEP(startASeries());
    // Tab reaches "Valider"; point A at 0 is then off the graduation or not the answer.
    STEP(press("Tab"));
    QVERIFY(x_->pressChord({"Return"}));
    XSession::Window box = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        (box = x_->windowOf(program_.processId(), QStringLiteral("volmik"))) != 0, patience);
    QCOMPARE(x_->atoms(box, "_NET_WM_WINDOW_TYPE").value(0),
             QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"));
    QCOMPARE(x_->transientFor(box), window_);
    QVERIFY(x_->atoms(box, "_NET_WM_STATE").contains("_NET_WM_STATE_MODAL"));
    if (xFocusFollows())
        QTRY_COMPARE_WITH_TIMEOUT(x_->focused(), box, patience);

    const auto offCentre = [&] {
        const QRect frame = x_->frameGeometry(box);
        const QRect game = x_->frameGeometry(window_);
        return qMax(qAbs(2 * frame.x() + frame.width() - 2 * game.x() - game.width()),
                    qAbs(2 * frame.y() + frame.height() - 2 * game.y() - game.height())) /
               2;
    };
    // Framed, with its title, and centred by its frame over the maximized game, as on X11.
    QTRY_VERIFY_WITH_TIMEOUT(x_->geometry(box) != x_->frameGeometry(box), patience);
    QTRY_VERIFY2_WITH_TIMEOUT(
        offCentre() <= 2,
        qPrintable(
            QStringLiteral("%1 pixels off the centre: box frame %2, game frame %3")
                .arg(offCentre())
                .arg(rectText(x_->frameGeometry(box)), rectText(x_->frameGeometry(window_)))),
        patience);
    // On the screen, over the game.
    STEP(showsWhereXSays(box));
    qInfo("%s: box frame %s, client %s", qPrintable(compositorName_),
          qPrintable(rectText(x_->frameGeometry(box))), qPrintable(rectText(x_->geometry(box))));

    // Esc closes it and gives the game its keys back, once the pupil has seen it.
    QTest::qWait(400);
    QVERIFY(x_->pressChord({"Escape"}));
    QTRY_COMPARE_WITH_TIMEOUT(x_->windowOf(program_.processId(), QStringLiteral("volmik")),
                              XSession::Window(0), patience);
    if (xFocusFollows())
        QTRY_COMPARE_WITH_TIMEOUT(x_->focused(), window_, patience);
}

// What lets the top bar and the dock show the launcher's name and icon for the game's window.
void TestWayland::theShellKnowsTheGameByItsLauncher()
{
    if (compositorName_ != QLatin1String("gnome-shell"))
        QSKIP("here only GNOME Shell keeps the dock that matches windows to launchers");
    STEP(start());
    QTRY_COMPARE_WITH_TIMEOUT(
        gnomeShellApplicationOf(sessionBusAddress(), QStringLiteral("volmik"), patience),
        QFileInfo(VOLMIK_DESKTOP_ENTRY).fileName(), patience);
}

void TestWayland::closingTheWindowEndsTheProgramWithCodeZero()
{
    STEP(start());
    // What the close box of the compositor's frame sends.
    x_->askToClose(window_);
    STEP(finishesWithCodeZero());
}

QTEST_MAIN(TestWayland)
#include "tst_wayland.moc"
