// The Windows installer under Wine, on a virtual X display that the test's registration starts:
// installed silently into a Wine prefix of the test's own, the installed game started on Wine's
// virtual desktop and played through a whole series with real X clicks and keys, its pixels read
// from the X server and its windows from Windows itself (winprobe.exe), then uninstalled.

#include "pictures.h"
#include "pixels.h"
#include "step.h"
#include "xsession.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using volmik::pixelsOf;

namespace
{

constexpr int patience = 60000; // ms; Wine's first start of a program is slow on a loaded machine
// A pupil's pause before a key on a new screen: the game takes no key within a reaction time of
// a change of the screen.
constexpr int reaction = 400;

const QString installed = u"C:\\Program Files\\VOLMIK"_s;

// What Windows says of a top-level window (winprobe windows).
struct ShownWindow {
    quint64 handle = 0;
    QString title;
    QRect frame;
    QRect client;
    bool maximized = false;
    bool enabled = false;
    bool foreground = false;
    quint64 owner = 0;
};

QRect rectFrom(const QString &text)
{
    const QStringList n = text.split(u',');
    return n.size() == 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
}

bool dark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

bool pureRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// A glyph of a number as the screen shows it: its dark pixels, cut to their bounding box.
struct Glyph {
    QRect box;
    QByteArray bits;
    bool operator==(const Glyph &other) const
    {
        return box.size() == other.box.size() && bits == other.bits;
    }
};

// The glyphs in `area` of `shot`, left to right: columns with dark pixels, apart from the next
// by a column with none.
QList<Glyph> glyphsIn(const QImage &shot, const QRect &area)
{
    QList<Glyph> glyphs;
    int x = area.left();
    const auto darkColumn = [&](int column) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (dark(shot.pixel(column, y)))
                return true;
        return false;
    };
    while (x <= area.right()) {
        if (!darkColumn(x)) {
            ++x;
            continue;
        }
        int end = x;
        while (end + 1 <= area.right() && darkColumn(end + 1))
            ++end;
        int top = area.bottom(), bottom = area.top();
        for (int column = x; column <= end; ++column)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (dark(shot.pixel(column, y))) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
        Glyph glyph{QRect(QPoint(x, top), QPoint(end, bottom)), {}};
        for (int y = top; y <= bottom; ++y)
            for (int column = x; column <= end; ++column)
                glyph.bits.append(dark(shot.pixel(column, y)) ? '#' : '.');
        glyphs.append(glyph);
        x = end + 1;
    }
    return glyphs;
}

// The leftmost place where every black pixel of `picture`, put with its top-left at
// (left, top), is dark (or, for the correction, pure red) on `shot`; -1 where there is none.
int pictureLeft(const QImage &shot, const QImage &picture, int top, bool red)
{
    for (int left = 0; left + picture.width() <= shot.width(); ++left) {
        bool all = true;
        for (int y = 0; y < picture.height() && all; ++y)
            for (int x = 0; x < picture.width() && all; ++x) {
                const QRgb p = picture.pixel(x, y);
                if (qAlpha(p) == 0 || (qGray(p) > 128 && !pureRed(p)))
                    continue;
                const QRgb s = shot.pixel(left + x, top + y);
                all = red ? pureRed(s) : dark(s);
            }
        if (all)
            return left;
    }
    return -1;
}

} // namespace

class TestWine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void theSilentInstallPutsTheGameUnderProgramFilesWithItsMenuEntryAndUninstaller();
    void theProgramCarriesTheGamesIconAndVersion();
    void theGameOpensMaximizedOnTheWindowsDesktop();
    void eachLevelShowsItsLineTickedEveryStep_data();
    void eachLevelShowsItsLineTickedEveryStep();
    void aWholeSeriesIsPlayedWithRealClicksAndKeys();
    void anEnterOnValiderLeavesTheNextEnterToCloseTheMessage_data();
    void anEnterOnValiderLeavesTheNextEnterToCloseTheMessage();
    void quitterEndsTheProgramWithCodeZero();
    void theUninstallerLeavesNothingBehind();

private:
    QProcessEnvironment wineEnvironment() const;
    // Runs a Windows program to its end in the prefix: what went wrong, or nothing.
    volmik::Outcome runWine(const QStringList &arguments, QString *output = nullptr,
                            int timeout = patience);
    QString hostPath(const QString &windowsPath) const;
    volmik::Outcome stopWineServer();
    QList<ShownWindow> windows();
    bool findWindow(const QString &title, ShownWindow &found);
    void startGame();
    void waitForBox(ShownWindow &box);
    void closeBoxWithEnter();
    QImage client();
    bool levelChoiceShown();
    void click(const QPoint &inClient);
    void key(const QString &name);
    void chooseLevelAndStart(int level);
    int pointPosition(const QImage &shot);
    int correctionPosition(const QImage &shot);
    int unitLength(const QImage &shot);
    void readFraction(const QImage &shot, int &numerator, int &denominator);
    void learnNumber(const QImage &shot, const QRect &area, int number);
    int filledGaugeRows(const QImage &shot);
    void putPointOn(int position);
    void finishesWithCodeZero();

    QString wine_;
    QString setup_;
    QString probe_;
    QTemporaryDir prefix_;
    volmik::XSession x_;
    QProcess game_;
    ShownWindow window_;
    QHash<QByteArray, int> digits_; // glyph bits and width, as text, to the digit they show
    QRgb emptyGauge_ = 0;           // as the first question shows it
};

QProcessEnvironment TestWine::wineEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"WINEPREFIX"_s, prefix_.path());
    environment.insert(u"WINEDEBUG"_s, u"-all"_s);
    // No Mono or Gecko: the prefix is made without asking to download them.
    environment.insert(u"WINEDLLOVERRIDES"_s, u"mscoree,mshtml="_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    return environment;
}

volmik::Outcome TestWine::runWine(const QStringList &arguments, QString *output, int timeout)
{
    QProcess process;
    process.setProcessEnvironment(wineEnvironment());
    process.start(wine_, arguments);
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        return FAILED(u"wine %1 did not end within %2 ms"_s.arg(arguments.join(u' ')).arg(timeout));
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    ENSURE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
           u"wine %1 ended with %2: %3"_s.arg(arguments.join(u' '))
               .arg(process.exitCode())
               .arg(QString::fromUtf8(process.readAllStandardError()).right(2000)));
    return {};
}

QString TestWine::hostPath(const QString &windowsPath) const
{
    QString path = windowsPath;
    path.replace(u'\\', u'/');
    if (path.startsWith(u"C:/"_s, Qt::CaseInsensitive))
        path = prefix_.path() + u"/drive_c/"_s + path.mid(3);
    return path;
}

void TestWine::initTestCase()
{
    wine_ = qEnvironmentVariable("VOLMIK_WINE", u"/usr/lib/wine/wine64"_s);
    setup_ = qEnvironmentVariable("VOLMIK_WINDOWS_SETUP");
    probe_ = qEnvironmentVariable("VOLMIK_WINPROBE");
    QVERIFY2(QFileInfo(setup_).isFile(), "VOLMIK_WINDOWS_SETUP names no installer");
    QVERIFY2(QFileInfo(probe_).isFile(), "VOLMIK_WINPROBE names no winprobe.exe");
    QVERIFY2(QFileInfo(wine_).isExecutable(), qPrintable(wine_ + u" is not there"_s));
    QVERIFY(prefix_.isValid());
    QVERIFY2(x_.isOpen(), "no X display");
    STEP(runWine({u"wineboot"_s, u"--init"_s}, nullptr, 300000));
    // Wine's virtual desktop, as Windows' own: its programs' windows are placed, framed and
    // maximized by Wine, in one X window, with no X window manager needed.
    STEP(runWine({u"reg"_s, u"add"_s, u"HKCU\\Software\\Wine\\Explorer"_s, u"/v"_s, u"Desktop"_s,
                  u"/d"_s, u"Default"_s, u"/f"_s}));
    STEP(runWine({u"reg"_s, u"add"_s, u"HKCU\\Software\\Wine\\Explorer\\Desktops"_s, u"/v"_s,
                  u"Default"_s, u"/d"_s, u"1280x800"_s, u"/f"_s}));
    // The desktop comes with the Wine server's next start.
    STEP(stopWineServer());
}

volmik::Outcome TestWine::stopWineServer()
{
    QProcess server;
    server.setProcessEnvironment(wineEnvironment());
    server.start(QFileInfo(wine_).dir().filePath(u"wineserver"_s), {u"-k"_s});
    ENSURE(server.waitForFinished(patience), u"the Wine server did not stop"_s);
    // -k ends every program of the prefix; -w waits until the server itself has gone.
    server.start(QFileInfo(wine_).dir().filePath(u"wineserver"_s), {u"-w"_s});
    ENSURE(server.waitForFinished(patience), u"the Wine server did not end"_s);
    return {};
}

void TestWine::cleanupTestCase()
{
    if (game_.state() != QProcess::NotRunning) {
        game_.kill();
        game_.waitForFinished();
    }
    if (const volmik::Outcome stopped = stopWineServer(); !stopped.ok())
        qWarning("%s", qPrintable(stopped.message()));
}

void TestWine::cleanup()
{
    if (game_.state() != QProcess::NotRunning) {
        game_.kill();
        game_.waitForFinished();
    }
}

QList<ShownWindow> TestWine::windows()
{
    QString output;
    if (!runWine({probe_, u"windows"_s}, &output).ok())
        return {};
    QList<ShownWindow> found;
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.trimmed().split(u'\t');
        if (f.size() < 7)
            continue;
        ShownWindow w;
        w.handle = f[0].toULongLong();
        w.title = f[1];
        w.frame = rectFrom(f[3]);
        w.client = rectFrom(f[4]);
        w.maximized = f[5].contains(u"maximized"_s);
        w.enabled = f[5].contains(u"enabled"_s);
        w.foreground = f[5].contains(u"foreground"_s);
        w.owner = f[6].toULongLong();
        found.append(w);
    }
    return found;
}

bool TestWine::findWindow(const QString &title, ShownWindow &found)
{
    for (const ShownWindow &w : windows())
        if (w.title == title) {
            found = w;
            return true;
        }
    return false;
}

void TestWine::startGame()
{
    game_.setProcessEnvironment(wineEnvironment());
    game_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game_.start(wine_, {installed + u"\\volmik.exe"_s});
    QVERIFY2(game_.waitForStarted(), "wine does not start");
    QElapsedTimer waited;
    waited.start();
    ShownWindow shown;
    while (!findWindow(u"VOLMIK"_s, shown) || !shown.maximized) {
        QVERIFY2(waited.elapsed() < patience, "the game's window did not show maximized");
        QVERIFY2(game_.state() == QProcess::Running, "the game ended before showing its window");
        QThread::msleep(300);
    }
    window_ = shown;
    // Should the level choice not show, the screen as the X server had it is kept beside the
    // test, to be looked at.
    if (!QTest::qWaitFor([this] { return levelChoiceShown(); }, patience)) {
        const QString kept = QDir::current().filePath(u"tst_wine-no-level-choice.png"_s);
        x_.grab(x_.root()).save(kept);
        QFAIL(
            qPrintable(u"no level choice drawn in the client area %1,%2 %3 x %4 of frame "
                       "%5,%6 %7 x %8 within %9 ms; the screen is in %10"_s.arg(window_.client.x())
                           .arg(window_.client.y())
                           .arg(window_.client.width())
                           .arg(window_.client.height())
                           .arg(window_.frame.x())
                           .arg(window_.frame.y())
                           .arg(window_.frame.width())
                           .arg(window_.frame.height())
                           .arg(patience)
                           .arg(kept)));
    }
}

// The level choice drawn: each of its three radio buttons' labels, read line by line, as glyphs
// of lines above one another run together where their columns meet.
bool TestWine::levelChoiceShown()
{
    const QImage shot = client();
    for (int level = 1; level <= 3; ++level)
        if (glyphsIn(shot, QRect(80, 112 + 24 * (level - 1), 200, 24)).size() < 15)
            return false;
    return true;
}

// The game's client area as the screen shows it; what lies past the screen's edge is black.
QImage TestWine::client()
{
    return x_.grab(x_.root()).copy(window_.client);
}

void TestWine::click(const QPoint &inClient)
{
    const QPoint at = window_.client.topLeft() + inClient;
    QCOMPARE(QProcess::execute(u"xdotool"_s, {u"mousemove"_s, u"--sync"_s, QString::number(at.x()),
                                              QString::number(at.y()), u"click"_s, u"1"_s}),
             0);
}

void TestWine::key(const QString &name)
{
    QThread::msleep(reaction);
    QCOMPARE(QProcess::execute(u"xdotool"_s, {u"key"_s, name}), 0);
}

void TestWine::waitForBox(ShownWindow &box)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QList<ShownWindow> shown = windows();
        for (const ShownWindow &w : shown)
            if (w.title == u"volmik"_s && w.owner == window_.handle) {
                box = w;
                // Modal: the game takes no input while the box is up.
                for (const ShownWindow &g : shown)
                    if (g.handle == window_.handle)
                        QVERIFY2(!g.enabled, "the game still takes input under its message");
                // Centred on the screen by its frame, to the pixel Wine's rounding allows.
                QVERIFY2(qAbs(box.frame.center().x() - 640) <= 1 &&
                             qAbs(box.frame.center().y() - 400) <= 1,
                         qPrintable(u"the message's frame is at %1,%2 %3 x %4"_s.arg(box.frame.x())
                                        .arg(box.frame.y())
                                        .arg(box.frame.width())
                                        .arg(box.frame.height())));
                return;
            }
        QVERIFY2(waited.elapsed() < patience, "no message came");
        QThread::msleep(200);
    }
}

void TestWine::closeBoxWithEnter()
{
    STEP(key(u"Return"_s));
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        bool up = false;
        for (const ShownWindow &w : windows())
            up = up || (w.title == u"volmik"_s && w.owner == window_.handle);
        if (!up)
            return;
        QVERIFY2(waited.elapsed() < patience, "Enter did not close the message");
        QThread::msleep(200);
    }
}

void TestWine::chooseLevelAndStart(int level)
{
    // The middle of the level's radio button label, then of "Nouvelle série".
    STEP(click(QPoint(120, 112 + 24 * (level - 1) + 12)));
    QThread::msleep(reaction);
    STEP(click(QPoint(424 + 60, 112 + 16)));
    // The precision disc shows with the first question, green or red as point A stands.
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(client().copy(528, 428, 25, 25), qRgb(255, 0, 0)) +
                                     pixelsOf(client().copy(528, 428, 25, 25), qRgb(0, 255, 0)) >
                                 100,
                             patience);
}

int TestWine::pointPosition(const QImage &shot)
{
    const int left = pictureLeft(shot, volmik::pointMarker(), 343, false);
    return left < 0 ? -1 : left - 62;
}

int TestWine::correctionPosition(const QImage &shot)
{
    const int left = pictureLeft(shot, volmik::correctionMarker(), 343, true);
    return left < 0 ? -1 : left - 62;
}

// The distance between the marks of 0 and 1: their bars stand above the line, alone in the row.
int TestWine::unitLength(const QImage &shot)
{
    QList<int> starts;
    const int y = 335;
    for (int x = 1; x < shot.width(); ++x)
        if (dark(shot.pixel(x, y)) && !dark(shot.pixel(x - 1, y)))
            starts.append(x);
    return starts.size() >= 2 ? starts[1] - starts[0] : 0;
}

void TestWine::learnNumber(const QImage &shot, const QRect &area, int number)
{
    const QList<Glyph> glyphs = glyphsIn(shot, area);
    const QString text = QString::number(number);
    if (glyphs.size() != text.size())
        return;
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        digits_.insert(glyphs[i].bits + QByteArray::number(glyphs[i].box.width()),
                       text[i].digitValue());
}

// Reads the fraction asked with the digits learnt so far; -1 for a number not read.
void TestWine::readFraction(const QImage &shot, int &numerator, int &denominator)
{
    // The digits 0 to 5 of the whole-number marks, in the window's font as the fraction's.
    const int unit = unitLength(shot);
    for (int k = 0; k < 6 && unit > 0; ++k) {
        const int centre = 73 + k * unit;
        if (centre + 20 < shot.width())
            learnNumber(shot, QRect(centre - 14, 296, 28, 23), k);
    }
    const auto read = [&](const QRect &area) {
        const QList<Glyph> glyphs = glyphsIn(shot, area);
        if (glyphs.isEmpty())
            return -1;
        int value = 0;
        for (const Glyph &g : glyphs) {
            const auto digit = digits_.constFind(g.bits + QByteArray::number(g.box.width()));
            if (digit == digits_.constEnd())
                return -1;
            value = value * 10 + *digit;
        }
        return value;
    };
    numerator = read(QRect(440, 212, 80, 24));
    denominator = read(QRect(440, 248, 80, 23));
}

// Rows of the gauge's inside, within its one-pixel frame, that are not its empty colour.
int TestWine::filledGaugeRows(const QImage &shot)
{
    const QRect inside = QRect(736, 120, 153, 169).adjusted(1, 1, -1, -1);
    int rows = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        rows += shot.pixel(inside.center().x(), y) != emptyGauge_;
    return rows;
}

// The keyboard brought to the slider by a click on its groove's far end, then Home, then "+" to
// each graduation until `position`.
void TestWine::putPointOn(int position)
{
    STEP(click(QPoint(72 + 900, 404)));
    STEP(key(u"Home"_s));
    QTRY_COMPARE_WITH_TIMEOUT(pointPosition(client()), 0, patience);
    for (int p = 0; p < position; p += 80) {
        STEP(key(u"plus"_s));
        QTRY_COMPARE_WITH_TIMEOUT(pointPosition(client()), p + 80, patience);
    }
}

void TestWine::finishesWithCodeZero()
{
    QVERIFY2(game_.waitForFinished(patience), "the game did not end");
    QCOMPARE(game_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game_.exitCode(), 0);
}

void TestWine::theSilentInstallPutsTheGameUnderProgramFilesWithItsMenuEntryAndUninstaller()
{
    STEP(runWine({setup_, u"/S"_s}, nullptr, 300000));
    const QString folder = hostPath(installed);
    // The Windows Qt is built from the same Debian source as the Qt this test links.
    const char *style = QT_VERSION >= QT_VERSION_CHECK(6, 7, 0) ? "styles/qmodernwindowsstyle.dll"
                                                                : "styles/qwindowsvistastyle.dll";
    for (const char *file : {"volmik.exe", "uninstall.exe", "Qt6Core.dll", "Qt6Gui.dll",
                             "Qt6Widgets.dll", "platforms/qwindows.dll", style, "LICENSE.txt"})
        QVERIFY2(QFileInfo(folder + u'/' + QLatin1String(file)).isFile(), file);
    const QString entry =
        hostPath(u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\VOLMIK.lnk"_s);
    QVERIFY2(QFileInfo(entry).isFile(), "no VOLMIK in the Start menu for every user");
    QFile link(entry);
    QVERIFY(link.open(QIODevice::ReadOnly));
    QVERIFY2(link.readAll().contains("volmik.exe"), "the menu entry does not start volmik.exe");

    QString key;
    STEP(runWine({u"reg"_s, u"query"_s,
                  u"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VOLMIK"_s},
                 &key));
    const auto value = [&](const QString &name) {
        const QRegularExpression line(u"^\\s*"_s + name + u"\\s+REG_\\w+\\s+(.*?)\\s*$"_s,
                                      QRegularExpression::MultilineOption);
        return line.match(key).captured(1);
    };
    QCOMPARE(value(u"DisplayName"_s), u"VOLMIK"_s);
    QCOMPARE(value(u"DisplayVersion"_s), u"1.0.0"_s);
    QCOMPARE(value(u"DisplayIcon"_s), installed + u"\\volmik.exe,0"_s);
    QCOMPARE(value(u"UninstallString"_s), u"\"%1\\uninstall.exe\""_s.arg(installed));
    QCOMPARE(value(u"QuietUninstallString"_s), u"\"%1\\uninstall.exe\" /S"_s.arg(installed));
}

void TestWine::theProgramCarriesTheGamesIconAndVersion()
{
    QString output;
    STEP(runWine({probe_, u"file"_s, installed + u"\\volmik.exe"_s}, &output));
    QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    QVERIFY2(lines.size() == 3 + 32, qPrintable(output.left(300)));
    QCOMPARE(lines[0], u"version\t1.0.0.0"_s);
    QCOMPARE(lines[1], u"product\t1.0.0"_s);
    QCOMPARE(lines[2], u"icons\t1"_s);
    // The icon as the shell draws it at 32 pixels: the game's own, opaque where it is.
    const QImage icon = volmik::programIcon();
    QCOMPARE(icon.size(), QSize(32, 32));
    int wrong = 0;
    for (int y = 0; y < 32; ++y) {
        const QStringList row = lines[3 + y].split(u' ');
        QCOMPARE(row.size(), 32);
        for (int x = 0; x < 32; ++x) {
            const QRgb drawn = row[x].toUInt(nullptr, 16);
            const QRgb expected = icon.pixel(x, y);
            wrong += qAlpha(expected) == 255 ? drawn != expected : qAlpha(drawn) != 0;
        }
    }
    QCOMPARE(wrong, 0);
}

void TestWine::theGameOpensMaximizedOnTheWindowsDesktop()
{
    STEP(startGame());
    // The desktop less the game's title bar, which Wine draws.
    QCOMPARE(window_.client.width(), 1280);
    QVERIFY2(window_.client.top() > 0 && window_.client.bottom() == 799,
             qPrintable(u"client area %1,%2 %3 x %4"_s.arg(window_.client.x())
                            .arg(window_.client.y())
                            .arg(window_.client.width())
                            .arg(window_.client.height())));
    QVERIFY(window_.foreground);
    const QImage shot = client();
    // The welcome text, in two lines.
    QVERIFY(glyphsIn(shot, QRect(56, 16, 869, 23)).size() > 60);
    QVERIFY(glyphsIn(shot, QRect(56, 39, 869, 23)).size() > 40);
    game_.kill();
}

void TestWine::eachLevelShowsItsLineTickedEveryStep_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("left");
    QTest::newRow("level 1: a tick every 80 pixels") << 1 << 71;
    QTest::newRow("level 2: a tick every 40 pixels") << 2 << 71;
    QTest::newRow("level 3: a tick every 20 pixels") << 3 << 72;
}

void TestWine::eachLevelShowsItsLineTickedEveryStep()
{
    QFETCH(int, level);
    QFETCH(int, left);
    STEP(startGame());
    STEP(chooseLevelAndStart(level));
    const QImage shot = client();
    // The level's line as its picture has it, black where the picture is, the window's face
    // where it is white, but under point A, which stands on the 0 of the line, and through the
    // bars of the whole numbers, which its white lets show: their columns are dark above it.
    const QImage line = volmik::graduatedLine(level);
    const QRect point(62, 343, 25, 57);
    int wrong = 0;
    for (int y = 0; y < line.height(); ++y)
        for (int x = 0; x < line.width(); ++x) {
            const QPoint at(left + x, 344 + y);
            if (point.contains(at) || dark(shot.pixel(at.x(), 335)))
                continue;
            wrong += dark(line.pixel(x, y)) != dark(shot.pixel(at));
        }
    QCOMPARE(wrong, 0);
    // Point A on the 0 of the line, and the disc red until the slider first moves.
    QCOMPARE(pointPosition(shot), 0);
    QVERIFY(pixelsOf(shot.copy(528, 428, 25, 25), qRgb(255, 0, 0)) > 300);
    game_.kill();
}

void TestWine::aWholeSeriesIsPlayedWithRealClicksAndKeys()
{
    STEP(startGame());
    STEP(chooseLevelAndStart(1));
    ShownWindow box;

    // Valider before the slider has moved: the point is not placed precisely.
    STEP(click(QPoint(440 + 56, 472 + 16)));
    STEP(waitForBox(box));
    STEP(closeBoxWithEnter());

    // A drag of the thumb moves point A with it, and the disc says whether it is on a graduation.
    const QImage before = client();
    QCOMPARE(pointPosition(before), 0);
    const QPoint thumb = window_.client.topLeft() + QPoint(80, 404);
    QCOMPARE(
        QProcess::execute(u"xdotool"_s, {u"mousemove"_s, u"--sync"_s, QString::number(thumb.x()),
                                         QString::number(thumb.y()), u"mousedown"_s, u"1"_s}),
        0);
    for (int dx = 20; dx <= 200; dx += 20)
        QCOMPARE(QProcess::execute(u"xdotool"_s,
                                   {u"mousemove"_s, u"--sync"_s, QString::number(thumb.x() + dx),
                                    QString::number(thumb.y())}),
                 0);
    QCOMPARE(QProcess::execute(u"xdotool"_s, {u"mouseup"_s, u"1"_s}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(pointPosition(client()) > 150, patience);
    const QImage dragged = client();
    const int position = pointPosition(dragged);
    const QRgb disc = dragged.pixel(528 + 12, 428 + 12);
    QCOMPARE(disc, position % 80 == 0 ? qRgb(0, 255, 0) : qRgb(255, 0, 0));
    // The keys, once a click on the groove has brought the keyboard to the slider: End and Home
    // to the ends of the line, an arrow by one pixel.
    STEP(click(QPoint(72 + 900, 404)));
    STEP(key(u"End"_s));
    QTRY_COMPARE_WITH_TIMEOUT(pointPosition(client()), 900, patience);
    STEP(key(u"Left"_s));
    QTRY_COMPARE_WITH_TIMEOUT(pointPosition(client()), 899, patience);
    QCOMPARE(client().pixel(528 + 12, 428 + 12), qRgb(255, 0, 0));
    STEP(key(u"Home"_s));
    QTRY_COMPARE_WITH_TIMEOUT(pointPosition(client()), 0, patience);
    QCOMPARE(client().pixel(528 + 12, 428 + 12), qRgb(0, 255, 0));

    emptyGauge_ = client().pixel(736 + 76, 120 + 84);
    QCOMPARE(filledGaugeRows(client()), 0);
    int score = 0, wrong = 0;
    for (int question = 1; question <= 10; ++question) {
        const QImage shot = client();
        int numerator = -1, denominator = -1;
        readFraction(shot, numerator, denominator);
        const int unit = unitLength(shot);
        QVERIFY2(unit == 160 || unit == 240, qPrintable(u"marks %1 pixels apart"_s.arg(unit)));
        QVERIFY2(
            denominator == 2 || denominator == 3,
            qPrintable(u"question %1: denominator read as %2"_s.arg(question).arg(denominator)));
        QCOMPARE(unit, denominator == 2 ? 160 : 240);
        const int rowsBefore = filledGaugeRows(shot);
        qInfo("question %d: %d/%d read, marks %d pixels apart", question, numerator, denominator,
              unit);
        const bool known = numerator > 0;
        // An answer read is placed; one not read yet goes to 0, never the answer, and the
        // correction then shows the number's place, from which its digits are learnt.
        STEP(putPointOn(known ? numerator * unit / denominator : 0));
        QTRY_COMPARE_WITH_TIMEOUT(client().pixel(528 + 12, 428 + 12), qRgb(0, 255, 0), patience);
        STEP(click(QPoint(440 + 56, 472 + 16)));
        if (known) {
            ++score;
            if (question < 10) {
                // The gauge rises and the next question comes.
                QTRY_COMPARE_WITH_TIMEOUT(filledGaugeRows(client()), (2 * 167 * score + 10) / 20,
                                          patience);
            }
        } else {
            ++wrong;
            STEP(waitForBox(box)); // "Non, regardez"
            STEP(closeBoxWithEnter());
            int right = -1;
            QTRY_VERIFY_WITH_TIMEOUT((right = correctionPosition(client())) > 0, patience);
            QCOMPARE(right % 80, 0);
            const int number = right * denominator / unit;
            learnNumber(shot, QRect(440, 212, 80, 24), number);
            QCOMPARE(filledGaugeRows(client()), rowsBefore);
            // "OK", where Valider stood, leads on.
            STEP(click(QPoint(440 + 56, 472 + 16)));
        }
        if (question == 10) {
            STEP(waitForBox(box)); // the final score
            // The gauge shows the score while the message is up: a tenth of its rows a point.
            const int rows = filledGaugeRows(client());
            QVERIFY2(rows == (2 * 167 * score + 10) / 20,
                     qPrintable(u"%1 rows for a score of %2"_s.arg(rows).arg(score)));
            STEP(closeBoxWithEnter());
        } else if (!known) {
            QTRY_COMPARE_WITH_TIMEOUT(correctionPosition(client()), -1, patience);
        }
    }
    qInfo("a series with %d answers right and %d shown corrected", score, wrong);
    QVERIFY2(score > 0, "no question of the series could be read");
    // Back to the level choice; the next series starts with the gauge empty again.
    QTRY_VERIFY_WITH_TIMEOUT(levelChoiceShown(), patience);
    STEP(chooseLevelAndStart(2));
    QCOMPARE(filledGaugeRows(client()), 0);
    game_.kill();
}

void TestWine::anEnterOnValiderLeavesTheNextEnterToCloseTheMessage_data()
{
    QTest::addColumn<int>("held"); // ms
    QTest::newRow("Enter pressed and let go at once") << 0;
    QTest::newRow("Enter held down for a second and a half") << 1500;
}

void TestWine::anEnterOnValiderLeavesTheNextEnterToCloseTheMessage()
{
    QFETCH(int, held);
    STEP(startGame());
    STEP(chooseLevelAndStart(1));
    // The keyboard on Valider: the imprecision message comes with the Enter that presses it, and
    // stays until the next Enter.
    STEP(click(QPoint(440 + 56, 472 + 16)));
    ShownWindow box;
    STEP(waitForBox(box));
    STEP(closeBoxWithEnter());
    QThread::msleep(reaction);
    QCOMPARE(QProcess::execute(u"xdotool"_s, {u"keydown"_s, u"Return"_s}), 0);
    QThread::msleep(held);
    QCOMPARE(QProcess::execute(u"xdotool"_s, {u"keyup"_s, u"Return"_s}), 0);
    STEP(waitForBox(box));
    QThread::msleep(1000);
    QVERIFY2(findWindow(u"volmik"_s, box), "the message went with the Enter that opened it");
    STEP(closeBoxWithEnter());
    game_.kill();
}

void TestWine::quitterEndsTheProgramWithCodeZero()
{
    STEP(startGame());
    STEP(click(QPoint(752 + 60, 480 + 16)));
    STEP(finishesWithCodeZero());
}

void TestWine::theUninstallerLeavesNothingBehind()
{
    const QString folder = hostPath(installed);
    STEP(runWine({installed + u"\\uninstall.exe"_s, u"/S"_s}, nullptr, 300000));
    // The uninstaller copies itself away and goes on from there.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), patience);
    QVERIFY(!QFileInfo::exists(
        hostPath(u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\VOLMIK.lnk"_s)));
    QString output;
    QVERIFY2(!runWine({u"reg"_s, u"query"_s,
                       u"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VOLMIK"_s},
                      &output)
                  .ok(),
             "the uninstaller left its key in the registry");
}

QTEST_MAIN(TestWine)
#include "tst_wine.moc"
