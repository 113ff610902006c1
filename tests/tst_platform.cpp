/*
 * Checks chosenPlatform, which takes a process environment and returns what the game sets as the
 * Qt platform, or an empty array when it leaves the choice to Qt. The data function lists
 * combinations of WAYLAND_DISPLAY, DISPLAY and QT_QPA_PLATFORM with the expected result. The test
 * function builds an environment from each row and compares. In these rows a user's non-empty
 * QT_QPA_PLATFORM is kept, and a Wayland session with an X display gets xcb first.
 */
#include "platform.h"

#include <QTest>

using namespace volmik;

// Which Qt platform the game asks for, by the session it starts in.
class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theGameAsksForThePlatformThatShowsItAsOnXfce_data();
    void theGameAsksForThePlatformThatShowsItAsOnXfce();
};

void TestPlatform::theGameAsksForThePlatformThatShowsItAsOnXfce_data()
{
    QTest::addColumn<QString>("waylandDisplay"); // "unset" when not set
    QTest::addColumn<QString>("display");        // "unset" when not set
    QTest::addColumn<QString>("platform"); // as the user set QT_QPA_PLATFORM; "unset" when not set
    QTest::addColumn<QByteArray>("asked"); // what the game sets, empty when nothing

    // "unset" marks a variable left out of the environment, so "" in a row is a variable that
    // exists but is empty.
    const QString unset = QStringLiteral("unset");
    QTest::newRow("an X11 session is left to Qt") << unset << ":0" << unset << QByteArray();
    QTest::newRow("a Wayland session with XWayland takes X11, Wayland if X fails")
        << "wayland-0"
        << ":0" << unset << QByteArray("xcb;wayland");
    QTest::newRow("a Wayland session without X takes Wayland")
        << "wayland-0" << unset << unset << QByteArray("wayland");
    QTest::newRow("the user's platform is kept on Wayland with XWayland")
        << "wayland-0"
        << ":0"
        << "wayland" << QByteArray();
    QTest::newRow("the user's platform is kept on X11") << unset << ":0"
                                                        << "offscreen" << QByteArray();
    QTest::newRow("the user's platform is kept on Wayland alone")
        << "wayland-1" << unset << "xcb" << QByteArray();
    // QT_QPA_PLATFORM exists but is empty, and the result matches the row where it is absent.
    QTest::newRow("an empty platform counts as none") << "wayland-0"
                                                      << ":1"
                                                      << "" << QByteArray("xcb;wayland");
    QTest::newRow("an empty X display counts as none") << "wayland-0"
                                                       << "" << unset << QByteArray("wayland");
    QTest::newRow("an empty Wayland display is an X11 session") << ""
                                                                << ":0" << unset << QByteArray();
    QTest::newRow("no display at all is left to Qt") << unset << unset << unset << QByteArray();
}

void TestPlatform::theGameAsksForThePlatformThatShowsItAsOnXfce()
{
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(QByteArray, asked);

    // A default QProcessEnvironment starts empty, so the session running the test cannot change
    // the outcome.
    QProcessEnvironment environment;
    // Only values other than "unset" are inserted, so "" reaches chosenPlatform as a present,
    // empty variable.
    const auto set = [&](const char *name, const QString &value) {
        if (value != QLatin1String("unset"))
            environment.insert(QLatin1String(name), value);
    };
    set("WAYLAND_DISPLAY", waylandDisplay);
    set("DISPLAY", display);
    set("QT_QPA_PLATFORM", platform);
    QCOMPARE(chosenPlatform(environment), asked);
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
