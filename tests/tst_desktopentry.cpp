#include "program.h"
#include "step.h"
#include "xsession.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace volmik;

namespace
{

constexpr int patience = 30000; // ms a step may take on a slow, shared machine

// The value of `key` in the desktop entry's main group, empty when it has none.
QString entryValue(const QString &key)
{
    QFile file(QStringLiteral(VOLMIK_DESKTOP_ENTRY));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + QLatin1Char('=');
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line != QStringLiteral("[Desktop Entry]"))
            break;
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

} // namespace

// Docks and task bars match a running window to the desktop entry that launched it by the
// window's X class, which the entry names in StartupWMClass; with no match they show the bare
// program name with a generic icon instead of "VOLMIK" and its icon. The real program, under a
// virtual X display.
class TestDesktopEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void theWindowsClassIsTheOneItsDesktopEntryNames();
    void theWindowsInstanceNameIsTheCommandTheEntryRuns();
    void theWindowNamesItsDesktopFileWhereQtSaysItOnX11();

private:
    XSession x_;
    QProcess program_;
    XSession::Window window_ = 0;
};

void TestDesktopEntry::initTestCase()
{
    QVERIFY2(x_.isOpen(), "no X display: run this test under xvfb-run");
    QVERIFY2(QFile::exists(QStringLiteral(VOLMIK_DESKTOP_ENTRY)), VOLMIK_DESKTOP_ENTRY);

    STEP(startProgram(program_, xcbEnvironment(), QStringLiteral(VOLMIK_BINARY), {}, x_, window_,
                      patience));
}

void TestDesktopEntry::cleanupTestCase()
{
    if (program_.state() == QProcess::NotRunning)
        return;
    if (window_)
        x_.askToClose(window_);
    const bool ended = program_.waitForFinished(patience);
    if (!ended) {
        program_.kill();
        program_.waitForFinished(patience);
    }
    QVERIFY2(ended, "the program did not end when its window was asked to close");
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.exitCode(), 0);
}

void TestDesktopEntry::theWindowsClassIsTheOneItsDesktopEntryNames()
{
    const QString wanted = entryValue(QStringLiteral("StartupWMClass"));
    QVERIFY2(!wanted.isEmpty(), "the desktop entry names no StartupWMClass");
    const QStringList names = x_.windowClass(window_);
    QCOMPARE(names.size(), 2);
    QCOMPARE(names.at(1), wanted);
}

void TestDesktopEntry::theWindowsInstanceNameIsTheCommandTheEntryRuns()
{
    const QString command = entryValue(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
    QVERIFY2(!command.isEmpty(), "the desktop entry has no Exec line");
    const QStringList names = x_.windowClass(window_);
    QCOMPARE(names.size(), 2);
    QCOMPARE(names.at(0), command);
}

// Qt 6.8 also writes the desktop file name on the window, as KDE and GTK programs do; Qt 6.4
// says it only on Wayland, as the window's app id, and knows none of these atoms.
void TestDesktopEntry::theWindowNamesItsDesktopFileWhereQtSaysItOnX11()
{
    if (!x_.hasAtom("_KDE_NET_WM_DESKTOP_FILE"))
        QSKIP("this Qt names the desktop file only on Wayland");
    const QString name = QFileInfo(QStringLiteral(VOLMIK_DESKTOP_ENTRY)).completeBaseName();
    QTRY_COMPARE_WITH_TIMEOUT(x_.text(window_, "_KDE_NET_WM_DESKTOP_FILE"), name, patience);
    if (x_.hasAtom("_GTK_APPLICATION_ID"))
        QCOMPARE(x_.text(window_, "_GTK_APPLICATION_ID"), name);
}

QTEST_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
