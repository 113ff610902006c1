#include "controls.h"
#include "expected.h"
#include "fakewindow.h"
#include "game.h"
#include "imagebox.h"
#include "jeu.h"
#include "screens.h"
#include "scriptedrandom.h"

#include <QProgressBar>
#include <QTest>

#include <memory>

// Every verdict of the rules' tests rests on the fake window showing what the real one shows.
// The same window operations go to both; after each, they must show the same thing.

using namespace volmik;

namespace
{

QString nameOf(Screen screen)
{
    const std::unique_ptr<char[]> name(toString(screen));
    return QString::fromLatin1(name.get());
}

// Sends each operation to the fake and to the real window, and notes where they part.
class Twin final : public WindowOps
{
public:
    Twin()
    {
        real.setMessageAnswerer([this](const QString &text) { realMessages << text; });
    }

    void showMark(int k, int left, bool shown) override
    {
        fake.showMark(k, left, shown);
        real.showMark(k, left, shown);
        compare(QStringLiteral("showMark(%1, %2, %3)").arg(k).arg(left).arg(shown));
    }
    void showLevelChoice(bool shown) override
    {
        fake.showLevelChoice(shown);
        real.showLevelChoice(shown);
        compare(QStringLiteral("showLevelChoice(%1)").arg(shown));
    }
    void showQuestionPanel(bool shown) override
    {
        fake.showQuestionPanel(shown);
        real.showQuestionPanel(shown);
        compare(QStringLiteral("showQuestionPanel(%1)").arg(shown));
    }
    void showPlacementPanel(bool shown) override
    {
        fake.showPlacementPanel(shown);
        real.showPlacementPanel(shown);
        compare(QStringLiteral("showPlacementPanel(%1)").arg(shown));
    }
    void setShown(Control control, bool shown) override
    {
        fake.setShown(control, shown);
        real.setShown(control, shown);
        compare(QStringLiteral("setShown(%1, %2)").arg(int(control)).arg(shown));
    }
    void moveMarker(Marker marker, int left) override
    {
        fake.moveMarker(marker, left);
        real.moveMarker(marker, left);
        compare(QStringLiteral("moveMarker(%1, %2)").arg(int(marker)).arg(left));
    }
    void setCaption(Caption caption, int number) override
    {
        fake.setCaption(caption, number);
        real.setCaption(caption, number);
        compare(QStringLiteral("setCaption(%1, %2)").arg(int(caption)).arg(number));
    }
    void setDisc(DiscColour colour) override
    {
        fake.setDisc(colour);
        real.setDisc(colour);
        compare(QStringLiteral("setDisc(%1)").arg(int(colour)));
    }
    void setGauge(int score) override
    {
        fake.setGauge(score);
        real.setGauge(score);
        compare(QStringLiteral("setGauge(%1)").arg(score));
    }
    void uncheckLevel(int level) override
    {
        fake.uncheckLevel(level);
        real.uncheckLevel(level);
        compare(QStringLiteral("uncheckLevel(%1)").arg(level));
    }
    void showMessage(const std::string &text) override
    {
        fake.showMessage(text);
        real.showMessage(text);
        compare(QStringLiteral("showMessage(%1)").arg(QString::fromStdString(text)));
    }

    bool realShows(const QString &name) const
    {
        const QWidget *w = real.canvas()->findChild<QWidget *>(name);
        if (!w)
            qFatal("the real window has no control %s", qPrintable(name));
        return w->isVisibleTo(real.canvas());
    }
    int realLeft(const QString &name) const
    {
        return real.canvas()->findChild<QWidget *>(name)->x();
    }

    // What the two windows show differently, described.
    QStringList differences() const
    {
        QStringList out;
        // The real window's controls, all of them: a control the fake forgets is a difference.
        for (const QWidget *control :
             real.canvas()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            const QString name = control->objectName();
            if (!fake.knows(name))
                out << QStringLiteral("%1 unknown to the fake").arg(name);
            else if (fake.isShown(name) != realShows(name))
                out << QStringLiteral("%1 %2 in the fake only")
                           .arg(name, fake.isShown(name) ? "shown" : "hidden");
        }
        const QString realMarks = marksRow([this](const QString &c) { return realShows(c); },
                                           [this](const QString &c) { return realLeft(c); });
        if (fake.marks() != realMarks)
            out << QStringLiteral("marks %1, real %2").arg(fake.marks(), realMarks);
        if (fake.ptLeft() != real.pt->x())
            out << QStringLiteral("pt at %1, real %2").arg(fake.ptLeft()).arg(real.pt->x());
        if (fake.isShown("pt2") && fake.pt2Left() != real.pt2->x())
            out << QStringLiteral("pt2 at %1, real %2").arg(fake.pt2Left()).arg(real.pt2->x());
        if (fake.deno() != real.deno->text() || fake.nume() != real.nume->text())
            out << QStringLiteral("fraction %1/%2, real %3/%4")
                       .arg(fake.nume(), fake.deno(), real.nume->text(), real.deno->text());
        if (fake.disc() != real.preciz->verdict())
            out << QStringLiteral("the disc differs");
        if (fake.gauge() != real.jarre->value())
            out << QStringLiteral("gauge %1, real %2").arg(fake.gauge()).arg(real.jarre->value());
        const LevelButton *levels[] = {real.level1, real.level2, real.level3};
        for (int l = 1; l <= 3; ++l) {
            if (fake.levelChecked(l) != levels[l - 1]->isChecked())
                out << QStringLiteral("level%1 checked differs").arg(l);
        }
        if (fake.messages() != realMessages)
            out << QStringLiteral("messages differ");
        const Screen realScreen = classify([this](const QString &c) { return realShows(c); },
                                           [this](const QString &c) { return realLeft(c); });
        if (fake.screen() != realScreen)
            out << QStringLiteral("screen %1, real %2")
                       .arg(nameOf(fake.screen()), nameOf(realScreen));
        return out;
    }

    FakeWindow fake;
    Tfm real;
    QStringList realMessages;
    QString firstParting; // the first operation after which the two differ

private:
    void compare(const QString &operation)
    {
        if (!firstParting.isEmpty())
            return;
        const QStringList d = differences();
        if (!d.isEmpty())
            firstParting = operation + ": " + d.join("; ");
    }
};

// Runs one operation written as in the table: "mark 2 310 on", "choice off", "dg1 on",
// "pt 142", "deno 4", "disc lime", "gauge 3", "check 2", "uncheck 2", "message Non".
void run(Twin &twin, const QString &operation)
{
    const QStringList w = operation.split(' ');
    const auto on = [&](int i) { return w.value(i) == "on"; };
    static const QMap<QString, Control> controls{
        {"welcome", Control::welcome}, {"depart", Control::depart}, {"dg1", Control::dg1},
        {"dg2", Control::dg2},         {"dg3", Control::dg3},       {"valid", Control::valid},
        {"ok", Control::ok},           {"pt2", Control::pt2}};
    if (w[0] == "mark")
        twin.showMark(w[1].toInt(), w[2].toInt(), on(3));
    else if (w[0] == "choice")
        twin.showLevelChoice(on(1));
    else if (w[0] == "question")
        twin.showQuestionPanel(on(1));
    else if (w[0] == "placement")
        twin.showPlacementPanel(on(1));
    else if (controls.contains(w[0]) && w.size() == 2 && (w[1] == "on" || w[1] == "off"))
        twin.setShown(controls[w[0]], on(1));
    else if (w[0] == "pt" || w[0] == "pt2")
        twin.moveMarker(w[0] == "pt" ? Marker::pt : Marker::pt2, w[1].toInt());
    else if (w[0] == "deno" || w[0] == "nume")
        twin.setCaption(w[0] == "deno" ? Caption::deno : Caption::nume, w[1].toInt());
    else if (w[0] == "disc")
        twin.setDisc(w[1] == "lime" ? DiscColour::lime : DiscColour::red);
    else if (w[0] == "gauge")
        twin.setGauge(w[1].toInt());
    else if (w[0] == "check") {
        // What a click does before the game hears of it; the real window is not shown, so
        // its button cannot act on the game.
        twin.fake.checkLevel(w[1].toInt());
        LevelButton *levels[] = {twin.real.level1, twin.real.level2, twin.real.level3};
        levels[w[1].toInt() - 1]->setChecked(true);
    } else if (w[0] == "uncheck")
        twin.uncheckLevel(w[1].toInt());
    else if (w[0] == "message")
        twin.showMessage(w.mid(1).join(' ').toStdString());
    else
        QFAIL(qPrintable("no such operation: " + operation));
}

} // namespace

class TestContract : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theFakeShowsWhatTheWindowShows_data();
    void theFakeShowsWhatTheWindowShows();
    void theFakeFollowsTheWindowThroughWholeSeries_data();
    void theFakeFollowsTheWindowThroughWholeSeries();
};

void TestContract::theFakeShowsWhatTheWindowShows_data()
{
    QTest::addColumn<QString>("operations");
    QTest::addColumn<Screen>("screen");

    QTest::newRow("the window as it opens") << "" << Screen::welcome;
    QTest::newRow("level 2 chosen")
        << "dg2 on; mark 1 70 on; check 2; choice off; uncheck 2" << Screen::levelChosen;
    QTest::newRow("level 3 chosen, no mark yet")
        << "dg3 on; check 3; choice off; uncheck 3" << Screen::levelChosen;
    QTest::newRow("the first question of a series in thirds")
        << "dg1 on; mark 1 70 on; choice off; welcome off; question on; placement on; "
           "mark 2 310 on; mark 3 550 on; mark 4 790 on; mark 5 0 off; mark 6 0 off; "
           "mark 1 70 on; deno 3; nume 2; depart off"
        << Screen::answering;
    QTest::newRow("a correction, the red point on the answer")
        << "dg2 on; mark 1 70 on; choice off; welcome off; question on; placement on; "
           "mark 2 230 on; mark 3 390 on; mark 4 550 on; mark 5 710 on; mark 6 870 on; "
           "deno 4; nume 7; depart off; pt 142; disc lime; message Non, regardez; ok on; "
           "valid off; pt2 on; pt2 342"
        << Screen::correction;
    QTest::newRow("a correction acknowledged")
        << "dg2 on; mark 1 70 on; choice off; welcome off; question on; placement on; "
           "mark 2 230 on; mark 3 390 on; depart off; ok on; valid off; pt2 on; pt2 342; "
           "pt2 off; ok off; valid on; mark 2 270 on; mark 3 470 on; mark 4 670 on; "
           "mark 5 870 on; mark 6 0 off"
        << Screen::answering;
    QTest::newRow("the level choice again after a series")
        << "dg3 on; choice off; welcome off; question on; placement on; mark 1 70 on; "
           "mark 2 310 on; depart off; gauge 10; choice on; dg1 off; dg2 off; dg3 off; "
           "question off; placement off; mark 1 70 off; mark 2 70 off; mark 3 70 off; "
           "mark 4 70 off; mark 5 70 off; mark 6 70 off; gauge 0"
        << Screen::levelChoiceAgain;
    QTest::newRow("the point, the disc and the gauge") << "pt 962; disc lime; disc red; gauge 1; "
                                                          "gauge 5; gauge 10; pt 62"
                                                       << Screen::welcome;
}

void TestContract::theFakeShowsWhatTheWindowShows()
{
    QFETCH(QString, operations);
    QFETCH(Screen, screen);
    Twin twin;
    QCOMPARE(twin.differences(), QStringList());
    for (const QString &operation : operations.split("; ", Qt::SkipEmptyParts)) {
        run(twin, operation);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(twin.firstParting.isEmpty(), qPrintable(twin.firstParting));
    QCOMPARE(twin.fake.screen(), screen);
}

void TestContract::theFakeFollowsTheWindowThroughWholeSeries_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("answers");
    // R right, W wrong on a tick, I imprecise first; one per question.
    QTest::newRow("level 1, all right") << 1 << "RRRRRRRRRR";
    QTest::newRow("level 2, wrong, imprecise and a wrong tenth") << 2 << "WRIRWRRIRW";
    QTest::newRow("level 3, all wrong") << 3 << "WWWWWWWWWW";
}

// The rules drive both windows, as the game drives the real one.
void TestContract::theFakeFollowsTheWindowThroughWholeSeries()
{
    QFETCH(int, level);
    QFETCH(QString, answers);
    ClockRandom random(static_cast<unsigned>(level * 1000 + answers.count('W')));
    Twin twin;
    Game game(twin, random);
    run(twin, QStringLiteral("check %1").arg(level));
    game.chooseLevel(level);
    game.startSeries();
    const int tick = expected::ticks[level];
    for (const QChar answer : answers) {
        const int right = expectedPosition(game.question());
        if (answer == 'I') {
            game.movePoint(right + 1);
            game.validate();
        }
        if (answer == 'W') {
            game.movePoint(right >= 2 * tick ? right - tick : right + tick);
            game.validate();
            game.movePoint(right);
            game.acknowledge();
        } else {
            game.movePoint(right);
            game.validate();
        }
        QVERIFY2(twin.firstParting.isEmpty(), qPrintable(twin.firstParting));
    }
    QCOMPARE(twin.fake.screen(), Screen::levelChoiceAgain);
}

QTEST_MAIN(TestContract)
#include "tst_contract.moc"
