/*
 * Replays scripted window operations on a Twin, which applies each to both a real and a fake
 * window. It checks that the two never part and that the fake names the expected screen. run turns
 * one table word string into one Twin call. The first test feeds short scripts. The second lets a
 * Game drive the Twin through a full series of ten answers, checking firstParting after each.
 */
#include "controls.h"
#include "expected.h"
#include "game.h"
#include "reading.h"
#include "screens.h"
#include "scriptedrandom.h"
#include "twin.h"

#include <QTest>

// Every verdict of the rules' tests rests on the fake window showing what the real one shows.
// The same window operations go to both; after each, they must show the same thing.

using namespace volmik;

namespace
{

// Runs one operation written as in the table: "mark 2 310 on", "choice off", "dg1 on",
// "pt 142", "deno 4", "disc lime", "gauge 3", "check 2", "uncheck 2", "message Non".
void run(Twin &twin, const QString &operation)
{
    // w.value returns an empty string past the end, so on(i) is false when the word is missing.
    const QStringList w = operation.split(' ');
    const auto on = [&](int i) { return w.value(i) == "on"; };
    // Static, so the table is built once per process.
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
        levelButton(twin.real, w[1].toInt())->setChecked(true);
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
    // The two must already agree before any operation.
    QCOMPARE(twin.differences(), QStringList());
    // SkipEmptyParts makes the empty script run nothing, so the opening window is compared as
    // built.
    for (const QString &operation : operations.split("; ", Qt::SkipEmptyParts)) {
        run(twin, operation);
        if (QTest::currentTestFailed())
            return;
    }
    // firstParting holds the first disagreement seen; empty means the windows matched after every
    // operation.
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
    // Seed from the row: level 2 with three Ws gives 2003.
    ClockRandom random(static_cast<unsigned>(level * 1000 + answers.count('W')));
    Twin twin;
    Game game(twin, random);
    // The level button is checked before chooseLevel, as a click would leave it.
    run(twin, QStringLiteral("check %1").arg(level));
    game.chooseLevel(level);
    game.startSeries();
    const int tick = expected::ticks[level];
    for (const QChar answer : answers) {
        const int right = expectedPosition(game.question());
        // An imprecise try one pixel off is validated first, then the else branch below places and
        // validates the right answer.
        if (answer == 'I') {
            game.movePoint(right + 1);
            game.validate();
        }
        if (answer == 'W') {
            // Wrong by one tick, going down only from two ticks up, so the wrong position never
            // drops below one tick: tick 40 and right 40 give 80, right 120 gives 80.
            game.movePoint(right >= 2 * tick ? right - tick : right + tick);
            game.validate();
            // During the correction the point is brought onto the answer before acknowledging.
            game.movePoint(right);
            game.acknowledge();
        } else {
            game.movePoint(right);
            game.validate();
        }
        QVERIFY2(twin.firstParting.isEmpty(), qPrintable(twin.firstParting));
    }
    // After ten answers the game must be back at choosing a level.
    QCOMPARE(twin.fake.screen(), Screen::levelChoiceAgain);
}

QTEST_MAIN(TestContract)
#include "tst_contract.moc"
