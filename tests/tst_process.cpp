#include "pixels.h"
#include "program.h"
#include "step.h"
#include "xsession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <sched.h>

using namespace volmik;

namespace
{

constexpr int patience = 30000; // ms a step may take on a slow, shared machine

// A pupil's look at a new screen before a key answers it: keys quicker than that after a change
// were not aimed at what it shows, and the game does not take them.
void look()
{
    QTest::qWait(400);
}

// Where the window's controls stand, counted from its client area's corner.
const QPoint quitterCentre = QRect(752, 480, 121, 33).center();
const QPoint validerCentre = QRect(440, 472, 113, 33).center();
const QPoint sliderStart = QRect(72, 400, 913, 9).topLeft() + QPoint(4, 4);

enum class Closing { closeBox, altF4 };

int redPixels(const QImage &image)
{
    return pixelsOf(image, qRgb(255, 0, 0));
}

bool isBlank(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

} // namespace

// The real program, started under a virtual X display: with the window manager that
// $VOLMIK_WINDOW_MANAGER names, which the test starts and ends, or with none at all.
class TestProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void quitterEndsTheProgramWithCodeZero_data();
    void quitterEndsTheProgramWithCodeZero();
    void closingTheWindowEndsTheProgramWithCodeZero_data();
    void closingTheWindowEndsTheProgramWithCodeZero();
    void commandLineOptionsChangeNothing_data();
    void commandLineOptionsChangeNothing();
    void theWindowOpensMaximizedAndRestoresToItsDesignedFrame();
    void aMessageIsADialogOfTheWindowCentredOnTheScreen();
    void enterHeldOnValiderLeavesTheMessageUpUntilPressedAgain();
    void aQuickEnterOnValiderLeavesTheNextEnterToCloseTheMessage();

private:
    void startWindowManager();
    void start(const QStringList &arguments = {}, const QString &logging = {});
    void waitForMaximized();
    void startASeries();
    void startAWrongAnswer();
    void click(const QPoint &inClientArea);
    void waitForPicture(QImage &picture);
    void finishesWithCodeZero();
    void xdotool(const QStringList &arguments);
    void loadTheMachine();

    XSession x_;
    QString xdotool_;
    QProcess windowManager_;
    QProcess sessionBus_; // xfwm4's, which reads its settings through it
    bool managed_ = false;
    QProcess program_;
    XSession::Window window_ = 0;
    QImage welcome_; // the plain program's first screen
    QTemporaryDir files_;
    std::vector<std::unique_ptr<QProcess>> load_; // busy loops, as other programs of a classroom PC
};

void TestProcess::initTestCase()
{
    QVERIFY2(x_.isOpen(), "no X display: run this test under xvfb-run");
    xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!xdotool_.isEmpty(), "xdotool is missing: run tools/deps");
    QVERIFY(files_.isValid());

    managed_ = !qEnvironmentVariableIsEmpty("VOLMIK_WINDOW_MANAGER");
    QVERIFY2(!x_.hasWindowManager(), "the display must start with no window manager");
    if (managed_)
        STEP(startWindowManager());

    STEP(start());
    STEP(waitForPicture(welcome_));
    QCOMPARE(redPixels(welcome_), 0);
    x_.askToClose(window_);
    STEP(finishesWithCodeZero());
}

void TestProcess::startWindowManager()
{
    const QString name = qEnvironmentVariable("VOLMIK_WINDOW_MANAGER");
    const QString path = QStandardPaths::findExecutable(name);
    QVERIFY2(!path.isEmpty(), qPrintable(name + " is missing: run tools/deps"));
    // Its own settings only, not those of whoever runs the tests.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), files_.filePath(QStringLiteral("wm")));
    if (name == QLatin1String("xfwm4")) {
        // xfwm4 4.20 reads its settings through xfconf and stops without it: a session bus of
        // its own, as every Xfce session has one.
        sessionBus_.setProcessEnvironment(environment);
        sessionBus_.start(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
        QVERIFY2(sessionBus_.waitForStarted(patience),
                 qPrintable("dbus-daemon: " + sessionBus_.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(sessionBus_.canReadLine(), patience);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QString::fromLocal8Bit(sessionBus_.readLine()).trimmed());
    }
    windowManager_.setProcessEnvironment(environment);
    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Each without session management, and xfwm4 without its compositor, which a virtual display
    // cannot carry.
    const QStringList arguments =
        name == QLatin1String("xfwm4")
            ? QStringList{QStringLiteral("--sm-client-disable"), QStringLiteral("--compositor=off")}
            : QStringList{QStringLiteral("--sm-disable")};
    windowManager_.start(path, arguments);
    QVERIFY2(windowManager_.waitForStarted(patience), qPrintable(windowManager_.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(x_.hasWindowManager(), patience);
}

void TestProcess::cleanupTestCase()
{
    for (QProcess *started : {&windowManager_, &sessionBus_}) {
        if (started->state() == QProcess::NotRunning)
            continue;
        started->terminate();
        if (!started->waitForFinished(patience)) {
            started->kill();
            started->waitForFinished(patience);
        }
    }
}

void TestProcess::cleanup()
{
    for (const auto &busy : load_) {
        busy->kill();
        busy->waitForFinished(patience);
    }
    load_.clear();
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished(patience);
    }
    window_ = 0;
}

void TestProcess::xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(xdotool_, arguments);
    QVERIFY(tool.waitForFinished(patience));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             qPrintable("xdotool " + arguments.join(' ') + ": " + tool.readAllStandardError()));
}

// Keeps the core the program runs on busy until the test ends, as a school's PC is busy with
// whatever else it runs: two busy loops share it with every thread of the program. The other cores
// stay free, so that the tests running beside this one are not slowed down with it.
void TestProcess::loadTheMachine()
{
    cpu_set_t allowed;
    QVERIFY2(sched_getaffinity(0, sizeof allowed, &allowed) == 0, std::strerror(errno));
    int core = CPU_SETSIZE - 1;
    while (core > 0 && !CPU_ISSET(core, &allowed))
        --core;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    // Threads started later take the affinity of the thread that starts them.
    const QDir threads(QStringLiteral("/proc/%1/task").arg(program_.processId()));
    const QStringList ids = threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY2(!ids.isEmpty(), qPrintable("no threads in " + threads.path()));
    for (const QString &id : ids)
        QVERIFY2(sched_setaffinity(id.toInt(), sizeof one, &one) == 0, std::strerror(errno));
    for (int i = 0; i < 2; ++i) {
        auto busy = std::make_unique<QProcess>();
        busy->setChildProcessModifier([one] { sched_setaffinity(0, sizeof one, &one); });
        busy->start(QStringLiteral("sh"),
                    {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        QVERIFY2(busy->waitForStarted(patience), qPrintable(busy->errorString()));
        load_.push_back(std::move(busy));
    }
}

// Starts the program with the pointer away from its window and the focus following the
// pointer, as every run must begin alike, and waits for its window to be shown.
void TestProcess::start(const QStringList &arguments, const QString &logging)
{
    const QSize screen = x_.screenSize();
    x_.movePointer(QPoint(screen.width() - 1, screen.height() - 1));
    if (!managed_)
        x_.resetFocus();

    QProcessEnvironment environment = withFullLeakStacks(xcbEnvironment());
    if (!logging.isEmpty())
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), logging);
    STEP(startProgram(program_, environment, QStringLiteral(VOLMIK_BINARY), arguments, x_, window_,
                      patience));
}

// The window manager shows the window maximized; with none, the window takes the screen itself.
void TestProcess::waitForMaximized()
{
    const QRect screen(QPoint(0, 0), x_.screenSize());
    if (managed_) {
        QTRY_VERIFY_WITH_TIMEOUT(
            x_.atoms(window_, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED_VERT"), patience);
        QTRY_COMPARE_WITH_TIMEOUT(x_.frameGeometry(window_), screen, patience);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(x_.geometry(window_), screen, patience);
    }
}

// Enter chooses level 1, where the focus starts, then Enter starts the series.
void TestProcess::startASeries()
{
    x_.giveFocus(window_);
    STEP(xdotool({"key", "Return"}));
    look();
    STEP(xdotool({"key", "Return"}));
    // The red precision disc shows only during a series.
    QTRY_VERIFY_WITH_TIMEOUT(redPixels(x_.grab(window_)) > 100, patience);
}

// Starts a series and puts point A at 0, on a graduation but never the answer; the keyboard is
// left on the slider.
void TestProcess::startAWrongAnswer()
{
    STEP(startASeries());
    STEP(click(sliderStart));
    STEP(xdotool({"key", "Home"}));
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(x_.grab(window_), qRgb(0, 255, 0)) > 100, patience);
}

void TestProcess::click(const QPoint &inClientArea)
{
    const QPoint at = x_.geometry(window_).topLeft() + inClientArea;
    STEP(xdotool(
        {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
}

// Waits until the window shows the same picture twice in a row, drawn.
void TestProcess::waitForPicture(QImage &picture)
{
    QImage previous;
    const QDeadlineTimer deadline(patience);
    while (!deadline.hasExpired()) {
        picture = x_.grab(window_);
        if (!picture.isNull() && !isBlank(picture) && picture == previous)
            return;
        previous = picture;
        QTest::qWait(200);
    }
    QFAIL("the window never settled on a picture");
}

void TestProcess::finishesWithCodeZero()
{
    QVERIFY2(program_.waitForFinished(patience), "the program is still running");
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.exitCode(), 0);
}

void TestProcess::quitterEndsTheProgramWithCodeZero_data()
{
    QTest::addColumn<bool>("byMouse");

    QTest::newRow("a click on Quitter in the maximized window") << true;
    QTest::newRow("Tab from the first level to Quitter, then Enter") << false;
}

void TestProcess::quitterEndsTheProgramWithCodeZero()
{
    QFETCH(bool, byMouse);

    STEP(start());
    if (byMouse) {
        STEP(waitForMaximized());
        STEP(click(quitterCentre));
    } else {
        x_.giveFocus(window_);
        STEP(xdotool({"key", "Tab", "Tab", "Tab", "Return"}));
    }
    STEP(finishesWithCodeZero());
}

void TestProcess::closingTheWindowEndsTheProgramWithCodeZero_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<bool>("duringASeries");

    QTest::newRow("the close box on the welcome screen") << Closing::closeBox << false;
    QTest::newRow("the close box during a series, with no question asked")
        << Closing::closeBox << true;
    QTest::newRow("Alt+F4 on the welcome screen") << Closing::altF4 << false;
    QTest::newRow("Alt+F4 during a series, with no question asked") << Closing::altF4 << true;
}

void TestProcess::closingTheWindowEndsTheProgramWithCodeZero()
{
    QFETCH(Closing, closing);
    QFETCH(bool, duringASeries);
    if (closing == Closing::altF4 && !managed_)
        QSKIP("Alt+F4 is the window manager's key, and this display has none");

    STEP(start());
    if (duringASeries)
        STEP(startASeries());
    if (closing == Closing::closeBox) {
        // With a window manager, the close box is its own: it then asks the program to close.
        if (managed_)
            x_.askWindowManagerToClose(window_);
        else
            x_.askToClose(window_);
    } else {
        x_.giveFocus(window_);
        QTRY_COMPARE_WITH_TIMEOUT(x_.focused(), window_, patience);
        STEP(x_.pressChord({"Alt_L", "F4"}));
    }
    STEP(finishesWithCodeZero());
}

void TestProcess::commandLineOptionsChangeNothing_data()
{
    QTest::addColumn<QStringList>("arguments");

    const QString sheet = files_.filePath(QStringLiteral("red.qss"));
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("* { background: red; color: red; border-color: red; }\n");
    file.close();

    QTest::newRow("-stylesheet with a sheet that paints everything red")
        << QStringList{"-stylesheet", sheet};
    QTest::newRow("-qwindowtitle Pirate") << QStringList{"-qwindowtitle", "Pirate"};
    QTest::newRow("-platformpluginpath /nonexistent")
        << QStringList{"-platformpluginpath", "/nonexistent"};
    QTest::newRow("-reverse") << QStringList{"-reverse"};
    QTest::newRow("all of them at once")
        << QStringList{"-stylesheet",         sheet,         "-qwindowtitle", "Pirate", "-reverse",
                       "-platformpluginpath", "/nonexistent"};
}

void TestProcess::commandLineOptionsChangeNothing()
{
    QFETCH(QStringList, arguments);

    STEP(start(arguments));
    QImage picture;
    STEP(waitForPicture(picture));
    QCOMPARE(x_.title(window_), QStringLiteral("VOLMIK"));
    QCOMPARE(redPixels(picture), 0);
    if (picture != welcome_) {
        const QString seen = QDir::temp().filePath(QStringLiteral("volmik-with-options.png"));
        const QString expected = QDir::temp().filePath(QStringLiteral("volmik-plain.png"));
        picture.save(seen);
        welcome_.save(expected);
        QFAIL(qPrintable("the window differs from the plain program's: compare " + seen + " with " +
                         expected));
    }
    x_.askToClose(window_);
    STEP(finishesWithCodeZero());
}

void TestProcess::theWindowOpensMaximizedAndRestoresToItsDesignedFrame()
{
    const QRect designed(192, 114, 696, 480);
    STEP(start());
    if (!managed_) {
        // With nobody to maximize it (a kiosk, a thin client), the window takes the whole screen
        // itself, unframed, so that nothing of the game lies below the screen's edge.
        STEP(waitForMaximized());
        x_.askToClose(window_);
        STEP(finishesWithCodeZero());
        return;
    }
    STEP(waitForMaximized());
    QVERIFY(x_.atoms(window_, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED_HORZ"));

    for (int round = 1; round <= 2; ++round) {
        x_.changeState(window_, false, "_NET_WM_STATE_MAXIMIZED_VERT",
                       "_NET_WM_STATE_MAXIMIZED_HORZ");
        QTRY_COMPARE_WITH_TIMEOUT(x_.frameGeometry(window_), designed, patience);
        const QStringList state = x_.atoms(window_, "_NET_WM_STATE");
        QVERIFY2(!state.contains("_NET_WM_STATE_MAXIMIZED_VERT") &&
                     !state.contains("_NET_WM_STATE_MAXIMIZED_HORZ"),
                 qPrintable(state.join(' ')));
        // The frame is really there: the client area lies inside it, below a title bar.
        const QRect client = x_.geometry(window_);
        QVERIFY2(designed.contains(client) && client.top() > designed.top(),
                 qPrintable(QStringLiteral("client area %1,%2 %3x%4")
                                .arg(client.x())
                                .arg(client.y())
                                .arg(client.width())
                                .arg(client.height())));
        // Maximized once more and restored again, it comes back to the same frame.
        x_.changeState(window_, true, "_NET_WM_STATE_MAXIMIZED_VERT",
                       "_NET_WM_STATE_MAXIMIZED_HORZ");
        STEP(waitForMaximized());
    }
    x_.askWindowManagerToClose(window_);
    STEP(finishesWithCodeZero());
}

void TestProcess::aMessageIsADialogOfTheWindowCentredOnTheScreen()
{
    if (!managed_)
        QSKIP("frames, window types and allowed actions are the window manager's");

    STEP(start());
    STEP(waitForMaximized());
    // Validated there, the shortest message: "Non, regardez".
    STEP(startAWrongAnswer());
    STEP(click(validerCentre));
    XSession::Window box = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        (box = x_.windowOf(program_.processId(), QStringLiteral("volmik"))) != 0, patience);

    QCOMPARE(x_.atoms(box, "_NET_WM_WINDOW_TYPE").value(0),
             QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"));
    QCOMPARE(x_.transientFor(box), window_);
    // The box asks for a title, a close box and no minimize or maximize, in the Motif hints
    // (flags, functions, decorations) that window managers read for the buttons of a frame.
    const QList<unsigned long> motif = x_.cardinals(box, "_MOTIF_WM_HINTS");
    QVERIFY(motif.size() >= 3);
    constexpr unsigned long functionsGiven = 1, decorationsGiven = 2, all = 1;
    constexpr unsigned long minimize = 8, maximize = 16, close = 32;       // functions
    constexpr unsigned long title = 8, minimizeBox = 32, maximizeBox = 64; // decorations
    QCOMPARE(motif[0] & (functionsGiven | decorationsGiven), functionsGiven | decorationsGiven);
    QCOMPARE(motif[1] & (all | minimize | maximize | close), close);
    QCOMPARE(motif[2] & (all | title | minimizeBox | maximizeBox), title);
    // What the window manager then allows: never a maximize or a resize. Openbox grants every
    // dialog the minimize action whatever the client asks, so that one is not the box's to refuse.
    QTRY_VERIFY_WITH_TIMEOUT(!x_.atoms(box, "_NET_WM_ALLOWED_ACTIONS").isEmpty(), patience);
    const QStringList actions = x_.atoms(box, "_NET_WM_ALLOWED_ACTIONS");
    for (const char *refused :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
        QVERIFY2(!actions.contains(QLatin1String(refused)), qPrintable(actions.join(' ')));
    QVERIFY2(actions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(actions.join(' ')));

    // Centred by its frame, within a pixel or two, once the window manager has framed it.
    const QSize screen = x_.screenSize();
    const auto offCentre = [&] {
        const QRect frame = x_.frameGeometry(box);
        return qMax(qAbs(2 * frame.x() + frame.width() - screen.width()),
                    qAbs(2 * frame.y() + frame.height() - screen.height())) /
               2;
    };
    QTRY_VERIFY_WITH_TIMEOUT(x_.geometry(box) != x_.frameGeometry(box), patience);
    QTRY_VERIFY2_WITH_TIMEOUT(
        offCentre() <= 2, qPrintable(QStringLiteral("%1 pixels off the centre").arg(offCentre())),
        patience);

    // The title bar holds the title in a bold font, the window icon and up to four buttons.
    QFont titleFont(QStringLiteral("Sans"), 10, QFont::Bold);
    const int titleNeeds = QFontMetrics(titleFont).horizontalAdvance(x_.title(box)) + 4 * 24;
    QVERIFY2(x_.frameGeometry(box).width() >= titleNeeds,
             qPrintable(QStringLiteral("the frame is %1 pixels wide, the title needs %2")
                            .arg(x_.frameGeometry(box).width())
                            .arg(titleNeeds)));

    // Enter closes the box and the game goes on.
    QTRY_COMPARE_WITH_TIMEOUT(x_.focused(), box, patience);
    look();
    STEP(xdotool({"key", "Return"}));
    QTRY_COMPARE_WITH_TIMEOUT(x_.windowOf(program_.processId(), QStringLiteral("volmik")),
                              XSession::Window(0), patience);
    QCOMPARE(program_.state(), QProcess::Running);
    x_.askWindowManagerToClose(window_);
    STEP(finishesWithCodeZero());
}

// A child holds Enter on "Valider" after a wrong answer: the X server repeats the key as long
// as it is down, as releases and presses. The message stays up until Enter is pressed again,
// and the correction is then shown.
void TestProcess::enterHeldOnValiderLeavesTheMessageUpUntilPressedAgain()
{
    if (!managed_)
        QSKIP("with no window manager to give it the keyboard, the box takes no key");

    STEP(start());
    STEP(waitForMaximized());
    STEP(startAWrongAnswer());
    const int redBefore = redPixels(x_.grab(window_));
    STEP(xdotool({"key", "Tab"}));

    STEP(xdotool({"keydown", "Return"}));
    XSession::Window box = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        (box = x_.windowOf(program_.processId(), QStringLiteral("volmik"))) != 0, patience);
    // Held for as long as a child would, well past the X server's repeat delay.
    QTest::qWait(2000);
    STEP(xdotool({"keyup", "Return"}));
    QTest::qWait(500);
    QCOMPARE(x_.windowOf(program_.processId(), QStringLiteral("volmik")), box);
    QCOMPARE(redPixels(x_.grab(window_)), redBefore);

    QTRY_COMPARE_WITH_TIMEOUT(x_.focused(), box, patience);
    STEP(xdotool({"key", "Return"}));
    QTRY_COMPARE_WITH_TIMEOUT(x_.windowOf(program_.processId(), QStringLiteral("volmik")),
                              XSession::Window(0), patience);
    // The correction's red point A shows where the fraction lies.
    QTRY_VERIFY_WITH_TIMEOUT(redPixels(x_.grab(window_)) > redBefore + 50, patience);
    x_.askWindowManagerToClose(window_);
    STEP(finishesWithCodeZero());
}

// A quick tap of Enter on "Valider" after a wrong answer: the key is up again before the box it
// opened has taken the keyboard, so the X server gives the release to the window the box blocks.
// The pupil's next Enter closes the box all the same, every time, on a busy machine.
void TestProcess::aQuickEnterOnValiderLeavesTheNextEnterToCloseTheMessage()
{
    if (!managed_)
        QSKIP("with no window manager to give it the keyboard, the box takes no key");

    // What the game made of each key, in the log, should a box not close.
    STEP(start({}, QStringLiteral("volmik.presses.debug=true")));
    STEP(waitForMaximized());
    STEP(startASeries());
    STEP(loadTheMachine());
    for (int question = 1; question <= 3; ++question) {
        // Point A at 0, a graduation but never the answer; then the keyboard on "Valider".
        STEP(click(sliderStart));
        STEP(xdotool({"key", "Home"}));
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(x_.grab(window_), qRgb(0, 255, 0)) > 100, patience);
        STEP(xdotool({"key", "Tab"}));
        const int redBefore = redPixels(x_.grab(window_));

        // Down and up in one go: both reach the X server before the program has read the first.
        STEP(xdotool({"keydown", "Return", "keyup", "Return"}));
        XSession::Window box = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            (box = x_.windowOf(program_.processId(), QStringLiteral("volmik"))) != 0, patience);
        QTRY_COMPARE_WITH_TIMEOUT(x_.focused(), box, patience);
        look();
        // The window manager has not given the keyboard elsewhere meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(x_.focused(), box, patience);
        STEP(xdotool({"key", "Return"}));
        QTRY_COMPARE_WITH_TIMEOUT(x_.windowOf(program_.processId(), QStringLiteral("volmik")),
                                  XSession::Window(0), patience);
        // The correction's red point A shows where the fraction lies.
        QTRY_VERIFY_WITH_TIMEOUT(redPixels(x_.grab(window_)) > redBefore + 50, patience);
        QCOMPARE(program_.state(), QProcess::Running);

        // OK brings the next question.
        look();
        STEP(xdotool({"key", "Return"}));
        QTRY_VERIFY_WITH_TIMEOUT(redPixels(x_.grab(window_)) < redBefore + 50, patience);
    }
    x_.askWindowManagerToClose(window_);
    STEP(finishesWithCodeZero());
}

QTEST_MAIN(TestProcess)
#include "tst_process.moc"
