#include "compositors.h"
#include "pixels.h"
#include "program.h"
#include "session.h"
#include "step.h"
#include "xsession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
    QString sessionBusAddress() const;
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
    std::unique_ptr<Session> wayland_;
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
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    // The session's own runtime directory, where its Wayland socket lives, and its own settings.
    const QString run = files_.filePath(QString::number(++sessions_));
    QVERIFY(QDir(run).mkpath(QStringLiteral("home")));
    QVERIFY(QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    base.insert(QStringLiteral("XDG_CONFIG_HOME"), run + QStringLiteral("/home/.config"));
    base.insert(QStringLiteral("HOME"), run + QStringLiteral("/home"));
    // The game as installed: its launcher among the session's applications, the program on the
    // PATH, where the launcher's Exec finds it.
    const QString applications = run + QStringLiteral("/home/.local/share/applications");
    QVERIFY(QDir(applications).mkpath(QStringLiteral(".")));
    QVERIFY(QFile::copy(QStringLiteral(VOLMIK_DESKTOP_ENTRY),
                        applications + "/" + QFileInfo(VOLMIK_DESKTOP_ENTRY).fileName()));
    base.insert(QStringLiteral("PATH"),
                QFileInfo(VOLMIK_BINARY).absolutePath() + ":" + base.value("PATH"));

    Session::Settings settings;
    settings.compositor =
        Session::compositorNamed(compositorName_).value_or(Session::Compositor::Weston);
    settings.size = QSize(1280, 800);
    settings.runtimeDirectory = run;
    settings.logs = run;
    settings.patience = patience;
    wayland_ = std::make_unique<Session>(settings, base);
    STEP(wayland_->start());
    session_ = wayland_->environment();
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

QString TestWayland::sessionBusAddress() const
{
    return wayland_->busAddress();
}

void TestWayland::cleanup()
{
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished(patience);
    }
    window_ = 0;
    x_.reset();
    // Ends the compositor, whatever it started and left behind, and the session's buses.
    wayland_.reset();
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
    STEP(x_->pressChord({QLatin1String(key)}));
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
            STEP(leaveGnomeShellOverview(sessionBusAddress(), patience));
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
    STEP(x_->pressChord({"Return"}));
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
    STEP(x_->pressChord({"Escape"}));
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
