#include "pixels.h"
#include "program.h"
#include "step.h"
#include "xsession.h"
#include "xtrace.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace volmik;

namespace
{

constexpr int patience = 30000; // ms a step may take on a slow, shared machine
constexpr int moves = 100;
constexpr int idleMs = 5000;
constexpr int settleMs = 3000;
// Thirty pupils dragging at twenty moves a second then send under 40 Mbit/s: a 100 Mbit
// classroom network carries them.
constexpr qint64 mostBytesPerMove = 8 * 1024;

const QRect designedFrame(192, 114, 696, 480);
const QPoint thumbAtZero(72 + 7, 400 + 4); // the middle of the thumb, point A at position 0
constexpr int rowOfLetterA = 343 + 31;     // its top row: black in the marker's columns 11-12

// The left of point A on the window's picture, read from the top row of its letter A; -1 when
// it is not shown.
int leftOfPointA(const QImage &shot)
{
    for (int x = 0; x < shot.width(); ++x) {
        if (shot.pixel(x, rowOfLetterA) == qRgb(0, 0, 0))
            return x - 11;
    }
    return -1;
}

// The wake-ups of the program's main thread so far: each time it slept and was woken.
qint64 wakeUps(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return -1;
}

} // namespace

// The X requests the real program sends while a pupil drags point A, as a remote session without
// shared memory carries them (thin clients, X2Go, LTSP): every repainted pixel crosses the network.
// The program talks to the display through xtrace, under a window manager the test starts and ends.
class TestTraffic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void aSliderMoveSendsAtMostEightKilobytes_data();
    void aSliderMoveSendsAtMostEightKilobytes();
    void nothingIsSentNorWakesWhileNobodyPlays();

private:
    void start(bool restored);
    void chooseLevel(int level);
    void click(QPoint inClientArea);
    void waitForQuiet();

    XSession x_;
    QProcess windowManager_;
    QTemporaryDir files_;
    XTrace trace_;
    QProcess program_;
    XSession::Window window_ = 0;
};

void TestTraffic::initTestCase()
{
    QVERIFY2(x_.isOpen(), "no X display: run this test under xvfb-run");
    QVERIFY(files_.isValid());
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    QVERIFY2(!openbox.isEmpty(), "openbox is missing: run tools/deps");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), files_.filePath(QStringLiteral("wm")));
    windowManager_.setProcessEnvironment(environment);
    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_.start(openbox, {QStringLiteral("--sm-disable")});
    QVERIFY2(windowManager_.waitForStarted(patience), qPrintable(windowManager_.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(x_.hasWindowManager(), patience);
}

void TestTraffic::cleanupTestCase()
{
    if (windowManager_.state() != QProcess::NotRunning) {
        windowManager_.terminate();
        if (!windowManager_.waitForFinished(patience))
            windowManager_.kill();
        windowManager_.waitForFinished(patience);
    }
}

void TestTraffic::cleanup()
{
    // A test that stopped with the button held lets it go; the program and xtrace are ended
    // before a failure to do so is reported.
    const Outcome released = x_.holdLeftButton(false);
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished(patience);
    }
    trace_.stop();
    window_ = 0;
    STEP(released);
}

void TestTraffic::waitForQuiet()
{
    STEP(trace_.waitUntilQuiet(500, patience));
}

// Starts the program through xtrace, maximized or restored to its designed frame.
void TestTraffic::start(bool restored)
{
    const QSize screen = x_.screenSize();
    x_.movePointer(QPoint(screen.width() - 1, screen.height() - 1));
    STEP(trace_.start(patience));
    // Run inside a desktop session, the suite would hand the program the desktop's bus, whose
    // messages from other programs wake it: here it has none, as a session of its own.
    QProcessEnvironment environment = withFullLeakStacks(xcbEnvironment());
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    STEP(startProgram(program_, trace_.through(environment), QStringLiteral(VOLMIK_BINARY), {}, x_,
                      window_, patience));
    QTRY_VERIFY_WITH_TIMEOUT(
        x_.atoms(window_, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED_VERT"), patience);
    QTRY_COMPARE_WITH_TIMEOUT(x_.frameGeometry(window_), QRect(QPoint(0, 0), screen), patience);
    if (restored) {
        x_.changeState(window_, false, "_NET_WM_STATE_MAXIMIZED_VERT",
                       "_NET_WM_STATE_MAXIMIZED_HORZ");
        QTRY_COMPARE_WITH_TIMEOUT(x_.frameGeometry(window_), designedFrame, patience);
    }
}

void TestTraffic::click(QPoint inClientArea)
{
    x_.movePointer(x_.geometry(window_).topLeft() + inClientArea);
    STEP(x_.holdLeftButton(true));
    STEP(x_.holdLeftButton(false));
    STEP(waitForQuiet());
}

// A click on the level's button, then on "Nouvelle série".
void TestTraffic::chooseLevel(int level)
{
    STEP(click(QRect(64, 112 + 24 * (level - 1), 281, 25).center()));
    STEP(click(QRect(424, 112, 121, 33).center()));
    // The red precision disc shows only during a series.
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(x_.grab(window_), qRgb(255, 0, 0)) > 100, patience);
}

void TestTraffic::aSliderMoveSendsAtMostEightKilobytes_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("restored");

    QTest::newRow("level 1 in the maximized window") << 1 << false;
    QTest::newRow("level 2 in the maximized window") << 2 << false;
    QTest::newRow("level 3 in the maximized window") << 3 << false;
    QTest::newRow("level 1 in the restored window, which scrolls") << 1 << true;
}

void TestTraffic::aSliderMoveSendsAtMostEightKilobytes()
{
    QFETCH(int, level);
    QFETCH(bool, restored);

    STEP(start(restored));
    STEP(chooseLevel(level));
    const QPoint client = x_.geometry(window_).topLeft();
    x_.movePointer(client + thumbAtZero);
    STEP(x_.holdLeftButton(true));
    STEP(waitForQuiet());
    const int before = leftOfPointA(x_.grab(window_));
    QCOMPARE(before, 62); // position 0

    trace_.mark();
    for (int i = 1; i <= moves; ++i) {
        x_.movePointer(client + thumbAtZero + QPoint(i, 0));
        // Each move drawn before the next, as a pupil's hand is slower than a repaint.
        QTRY_VERIFY_WITH_TIMEOUT(trace_.sinceMark().value(QStringLiteral("CopyArea")).count >= i,
                                 patience);
    }
    STEP(waitForQuiet());
    const QMap<QString, XTrace::Requests> kinds = trace_.sinceMark();
    const XTrace::Requests total = trace_.totalSinceMark();
    STEP(x_.holdLeftButton(false));
    const int after = leftOfPointA(x_.grab(window_));
    QVERIFY2(after - before >= moves,
             qPrintable(QStringLiteral("%1 moves took point A from %2 to %3 only")
                            .arg(moves)
                            .arg(before)
                            .arg(after)));

    QString table = QStringLiteral("X requests per slider move, %1 moves:\n").arg(moves);
    for (auto kind = kinds.cbegin(); kind != kinds.cend(); ++kind) {
        table += QStringLiteral("  %1 %2 requests, %3 bytes per move\n")
                     .arg(kind.key(), -18)
                     .arg(kind->count, 5)
                     .arg(double(kind->bytes) / moves, 8, 'f', 1);
    }
    const qint64 perMove = total.bytes / moves;
    table += QStringLiteral("  %1 %2 requests, %3 bytes per move")
                 .arg(QStringLiteral("all"), -18)
                 .arg(total.count, 5)
                 .arg(double(total.bytes) / moves, 8, 'f', 1);
    qInfo().noquote() << table;
    QVERIFY2(
        perMove <= mostBytesPerMove,
        qPrintable(
            QStringLiteral("%1 bytes per move, more than %2").arg(perMove).arg(mostBytesPerMove)));
}

void TestTraffic::nothingIsSentNorWakesWhileNobodyPlays()
{
    STEP(start(false));
    STEP(chooseLevel(1));
    const QSize screen = x_.screenSize();
    x_.movePointer(QPoint(screen.width() - 1, screen.height() - 1)); // away from every hint
    STEP(waitForQuiet());
    // The one-shot timers of the last actions (a hint's, a double click's) have run out by then.
    QTest::qWait(settleMs);
    trace_.mark();
    const qint64 woken = wakeUps(program_.processId());
    QVERIFY(woken >= 0);
    QTest::qWait(idleMs);
    const XTrace::Requests sent = trace_.totalSinceMark();
    QVERIFY2(sent.count == 0, qPrintable(QStringLiteral("%1 requests, %2 bytes sent in %3 s idle")
                                             .arg(sent.count)
                                             .arg(sent.bytes)
                                             .arg(idleMs / 1000)));
    QCOMPARE(wakeUps(program_.processId()) - woken, 0);
}

QTEST_MAIN(TestTraffic)
#include "tst_traffic.moc"
