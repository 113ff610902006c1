#include "step.h"
#include "xsession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace volmik;

namespace
{

constexpr int patience = 30000; // ms a step may take on a slow, shared machine

int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(255, 0, 0);
    }
    return count;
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

// The real program, started under a virtual X display with no window manager.
class TestProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void quitterEndsTheProgramWithCodeZero_data();
    void quitterEndsTheProgramWithCodeZero();
    void theCloseBoxEndsTheProgramWithCodeZero_data();
    void theCloseBoxEndsTheProgramWithCodeZero();
    void commandLineOptionsChangeNothing_data();
    void commandLineOptionsChangeNothing();

private:
    void start(const QStringList &arguments = {});
    void waitForPicture(QImage &picture);
    void finishesWithCodeZero();
    void xdotool(const QStringList &arguments);

    XSession x_;
    QString xdotool_;
    QProcess program_;
    XSession::Window window_ = 0;
    QImage welcome_; // the plain program's first screen
    QTemporaryDir files_;
};

void TestProcess::initTestCase()
{
    QVERIFY2(x_.isOpen(), "no X display: run this test under xvfb-run");
    xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!xdotool_.isEmpty(), "xdotool is missing: run tools/deps");
    QVERIFY(files_.isValid());

    STEP(start());
    STEP(waitForPicture(welcome_));
    QCOMPARE(redPixels(welcome_), 0);
    x_.askToClose(window_);
    STEP(finishesWithCodeZero());
}

void TestProcess::cleanup()
{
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

// Starts the program with the pointer away from its window and the focus following the
// pointer, as every run must begin alike, and waits for its window to be shown.
void TestProcess::start(const QStringList &arguments)
{
    const QSize screen = x_.screenSize();
    x_.movePointer(QPoint(screen.width() - 1, screen.height() - 1));
    x_.resetFocus();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Under the sanitizers, a leak's stack is followed through libraries built without frame
    // pointers, so that tools/lsan.supp can name the function that allocated it.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") +
                           QStringLiteral("fast_unwind_on_malloc=0"));
    program_.setProcessEnvironment(environment);
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(QStringLiteral(VOLMIK_BINARY), arguments);
    QVERIFY2(program_.waitForStarted(patience), qPrintable(program_.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT((window_ = x_.windowOf(program_.processId())) != 0, patience);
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
        // There is no window manager to maximize the window: do it as one would.
        const QRect screen(QPoint(0, 0), x_.screenSize());
        x_.moveResize(window_, screen);
        QTRY_COMPARE_WITH_TIMEOUT(x_.geometry(window_), screen, patience);
        const QPoint quitter = screen.topLeft() + QRect(752, 480, 121, 33).center();
        STEP(xdotool({"mousemove", "--sync", QString::number(quitter.x()),
                      QString::number(quitter.y()), "click", "1"}));
    } else {
        x_.giveFocus(window_);
        STEP(xdotool({"key", "Tab", "Tab", "Tab", "Return"}));
    }
    STEP(finishesWithCodeZero());
}

void TestProcess::theCloseBoxEndsTheProgramWithCodeZero_data()
{
    QTest::addColumn<bool>("duringASeries");

    QTest::newRow("on the welcome screen") << false;
    QTest::newRow("during a series, with no question asked") << true;
}

void TestProcess::theCloseBoxEndsTheProgramWithCodeZero()
{
    QFETCH(bool, duringASeries);

    STEP(start());
    if (duringASeries) {
        // Enter chooses level 1, where the focus starts, then Enter starts the series.
        x_.giveFocus(window_);
        STEP(xdotool({"key", "Return", "Return"}));
        // The red precision disc shows only during a series.
        QTRY_VERIFY_WITH_TIMEOUT(redPixels(x_.grab(window_)) > 100, patience);
    }
    x_.askToClose(window_);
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

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
