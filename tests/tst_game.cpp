/*
 * Tests the game's stages by driving a Game against a FakeWindow, which logs each change it is
 * asked to make as text joined by "; ", and a RandomSource that either replays a fixed script
 * (ScriptedRandom) or is seeded (ClockRandom). A Table wires one window to one game and records
 * what the window showed each time a message box came up. Helpers play one question, a whole
 * series, or bring a game to a chosen screen. The tests then compare the log, screen, marks, disc
 * colour and gauge after each operation. They also check that an operation out of its stage, or
 * asked for while a message is up, changes nothing.
 */
#include "expected.h"
#include "fakewindow.h"
#include "game.h"
#include "scriptedrandom.h"
#include "texts.h"

#include <QTest>

using namespace volmik;

namespace
{

// A level-1 series written as "2/3 2/2 1/3 ...": halves or thirds, numerators 1 to 11.
QList<int> levelOneScript(const QString &fractions)
{
    // Each fraction "n/d" becomes two draws, the denominator first as d - 2 and then the numerator
    // as n - 1. For example, "2/3" gives 1, 1 and "9/2" gives 0, 8, so ten fractions make a script
    // of twenty draws.
    QList<int> script;
    for (const QString &f : fractions.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = f.split('/');
        script << parts[1].toInt() - 2 << parts[0].toInt() - 1;
    }
    return script;
}

// Where the whole-number marks stand for a question on a line of this graduation.
QString marksFor(int graduation)
{
    // Gives the marks in the same six-slot form that FakeWindow::marks() returns, with "--" for a
    // hidden mark. Halves, quarters and eighths put whole numbers 160 apart, thirds, sixths and
    // twelfths 240 apart, and fifths and tenths 200 apart. Any other graduation gets a string no
    // window shows, so the comparison fails.
    switch (graduation) {
    case 2:
    case 4:
    case 8:
        return "70 230 390 550 710 870";
    case 3:
    case 6:
    case 12:
        return "70 310 550 790 -- --";
    case 5:
    case 10:
        return "70 270 470 670 870 --";
    default:
        return "no marks for this graduation";
    }
}

using expected::ticks;

// A position on a tick of the level other than the answer's.
int wrongPosition(int expected, int level)
{
    // Moves one tick of the level away from the answer, so the result is on a tick but is not the
    // answer. It steps back only when at least two ticks lie before the answer. With a tick of T,
    // an answer at 3T gives 2T, and an answer at T or 0 gives T forward.
    return expected >= 2 * ticks[level] ? expected - ticks[level] : expected + ticks[level];
}

// What the pupil sees while a message box is up.
struct Glimpse {
    // The message text, then the screen and gauge as they stood at the moment the box came up.
    QString text;
    Screen screen;
    int gauge;
};

// Owns a window and the game that draws on it. The window is declared before the game, so it is
// built first and already exists when the game is handed it.
struct Table {
    explicit Table(RandomSource &random) : game(window, random)
    {
        // Runs while each message is up, so the glimpse shows the state before the game moves on,
        // for example the gauge still at the full score under the final message. The lambda keeps
        // this, so the Table must stay where it was built.
        window.whileMessageUp = [this](const QString &text) {
            glimpses.append({text, window.screen(), window.gauge()});
        };
    }

    // Checks the level's button in the window first, as a pupil's click would, then tells the
    // game; the game's own log then unchecks it.
    void chooseLevel(int level)
    {
        window.checkLevel(level);
        game.chooseLevel(level);
    }

    FakeWindow window;
    Game game;
    QList<Glimpse> glimpses;
};

// Plays the question on screen: R right, W wrong on a tick, I imprecise then right,
// X imprecise then wrong on a tick.
void play(Table &t, QChar move)
{
    // The level, the answer and the question number are read before any move, since a right answer
    // moves the game on to the next question.
    const int level = t.game.level();
    const int expected = expectedPosition(t.game.question());
    const int i = t.game.current();
    // Imprecise moves go one past the answer, which must turn the disc red; validating then shows
    // only the imprecision message and keeps the same question open.
    if (move == 'I' || move == 'X') {
        t.game.movePoint(expected + 1);
        QCOMPARE(t.window.disc(), DiscColour::red);
        // Clears the log so the comparison after validate sees only what validate wrote.
        t.window.takeLog();
        t.game.validate();
        QCOMPARE(t.window.takeLog(), "message " + imprecisionText);
        QCOMPARE(t.window.screen(), Screen::answering);
        QCOMPARE(t.game.current(), i);
    }
    // Returns without further checks, because the next question, or the end of the series, is for
    // the caller to inspect.
    if (move == 'R' || move == 'I') {
        t.game.movePoint(expected);
        QCOMPARE(t.window.disc(), DiscColour::lime);
        t.game.validate();
        return;
    }
    // A wrong move lands on another tick, so the disc is lime yet the answer is judged wrong. The
    // correction shows the second point at the answer and the first at the misplaced spot, both
    // shifted by the point offset.
    const int misplaced = wrongPosition(expected, level);
    t.game.movePoint(misplaced);
    QCOMPARE(t.window.disc(), DiscColour::lime);
    t.game.validate();
    QCOMPARE(t.window.messages().last(), wrongText);
    QCOMPARE(t.window.screen(), Screen::correction);
    QCOMPARE(t.window.pt2Left(), expected + expected::pointOffset);
    QCOMPARE(t.window.ptLeft(), misplaced + expected::pointOffset);

    // The outcome is settled: the black point and the disc still follow the slider.
    t.game.movePoint(expected + 1);
    // The literal 63 agrees with the offset used above only when expected::pointOffset is 62,
    // since the point now stands one past the answer.
    QCOMPARE(t.window.ptLeft(), expected + 63);
    QCOMPARE(t.window.disc(), DiscColour::red);
    QCOMPARE(t.window.screen(), Screen::correction);
    QCOMPARE(t.window.messages().last(), wrongText);
    // Acknowledging the correction is what moves the game to the next question, or ends the series
    // after the tenth.
    t.game.acknowledge();
}

// Plays a whole series to the acknowledged correction of a wrong tenth answer, leaving the
// point at `end`.
void playSeriesEndingAt(Table &t, int level, int end)
{
    // Nine right answers leave question seriesLength open. The tenth is answered on a wrong tick,
    // and the point is then moved during the correction, where it still follows the slider, so the
    // disc colour at the end reflects the first level's ticks.
    t.chooseLevel(level);
    t.game.startSeries();
    for (int i = 1; i < seriesLength; ++i)
        play(t, 'R');
    QCOMPARE(t.game.current(), seriesLength);
    const int expected = expectedPosition(t.game.question());
    t.game.movePoint(wrongPosition(expected, level));
    t.game.validate();
    t.game.movePoint(end);
    t.game.acknowledge();
    QCOMPARE(t.window.screen(), Screen::levelChoiceAgain);
}

} // namespace

// Each slot ending in _data fills the table of rows for the test of the same name.
class TestGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosingALevelShowsItsLineAndTheStartButton_data();
    void choosingALevelShowsItsLineAndTheStartButton();
    void startingASeriesDrawsItThenShowsTheFirstQuestion();
    void levelThreeShowsTheZeroMarkWithTheFirstQuestion();
    void movingThePointColoursTheDiscByTheLevelsTicks_data();
    void movingThePointColoursTheDiscByTheLevelsTicks();
    void validatingBeforeTheSliderReportsGivesTheImprecisionMessage();
    void eachOperationDrivesTheWindowInOrder();
    void aWholeSeriesEndsWithTheScoreAndTheLevelChoice_data();
    void aWholeSeriesEndsWithTheScoreAndTheLevelChoice();
    void aGreenDiscIsWithdrawnOnlyWhenOffTheNewLevelsTicks_data();
    void aGreenDiscIsWithdrawnOnlyWhenOffTheNewLevelsTicks();
    void anOperationOutOfItsStageChangesNothing_data();
    void anOperationOutOfItsStageChangesNothing();
    void nothingAskedWhileAMessageIsUpInterleaves_data();
    void nothingAskedWhileAMessageIsUpInterleaves();
};

void TestGame::choosingALevelShowsItsLineAndTheStartButton_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("marks");

    // In the expected log, level 3 lacks "mark1 at 70": its zero mark only appears with the first
    // question.
    QTest::newRow("level 1 shows its line and the 0 mark")
        << 1 << "dg1 on; mark1 at 70; choice off; uncheck level1"
        << "70 -- -- -- -- --";
    QTest::newRow("level 2 shows its line and the 0 mark")
        << 2 << "dg2 on; mark1 at 70; choice off; uncheck level2"
        << "70 -- -- -- -- --";
    QTest::newRow("level 3 shows its line without the 0 mark")
        << 3 << "dg3 on; choice off; uncheck level3"
        << "-- -- -- -- -- --";
}

void TestGame::choosingALevelShowsItsLineAndTheStartButton()
{
    QFETCH(int, level);
    QFETCH(QString, log);
    QFETCH(QString, marks);

    ScriptedRandom random;
    Table t(random);
    // A fresh game starts on the welcome screen with a red disc and the point at position 0, which
    // is its left edge at the bare offset.
    QCOMPARE(t.window.screen(), Screen::welcome);
    QCOMPARE(t.window.disc(), DiscColour::red);
    QCOMPARE(t.window.ptLeft(), expected::pointOffset);

    t.chooseLevel(level);
    QCOMPARE(t.window.takeLog(), log);
    QCOMPARE(t.window.screen(), Screen::levelChosen);
    QCOMPARE(t.window.line(), level);
    QCOMPARE(t.window.marks(), marks);
    QVERIFY(t.window.isShown("welcome"));
    QVERIFY(t.window.isShown("depart"));
    for (int l = 1; l <= 3; ++l)
        QVERIFY(!t.window.levelChecked(l));
    QCOMPARE(t.game.level(), level);
    // Choosing a level must draw nothing: no draw is recorded by the source.
    QVERIFY(random.counts().isEmpty());
}

void TestGame::startingASeriesDrawsItThenShowsTheFirstQuestion()
{
    // Notes what the window showed when the series began to be drawn.
    struct Watching final : RandomSource {
        // Wraps the real source and copies the window's log at its first draw, to show what was
        // already on screen when drawing began.
        explicit Watching(RandomSource &source) : inner(source) {}
        int draw(int count) override
        {
            // The post-increment makes only the first call take the copy.
            if (draws++ == 0)
                logAtFirstDraw = window->log();
            return inner.draw(count);
        }
        RandomSource &inner;
        int draws = 0;
        const FakeWindow *window = nullptr;
        QString logAtFirstDraw;
    };

    ScriptedRandom script(levelOneScript("2/3 2/2 1/3 3/2 4/2 5/2 6/2 7/2 8/2 9/2"));
    Watching watching(script);
    Table t(watching);
    // Set after the Table exists, because the Table needs the source before its window can be
    // pointed to.
    watching.window = &t.window;

    t.chooseLevel(1);
    t.window.takeLog();
    t.game.startSeries();
    // Welcome is hidden and the question and placement are shown before anything is drawn; the
    // marks, fraction and hidden start button come after.
    QCOMPARE(watching.logAtFirstDraw, "welcome off; question on; placement on");
    QCOMPARE(t.window.takeLog(),
             "welcome off; question on; placement on; mark2 at 310; mark3 at 550; mark4 at 790; "
             "mark5 off; mark6 off; mark1 at 70; deno 3; nume 2; depart off");
    // The whole series of ten questions is drawn when it starts, so the script is used up by the
    // first question.
    QVERIFY(script.atEnd());
    QCOMPARE(t.window.screen(), Screen::answering);
    QCOMPARE(t.window.marks(), "70 310 550 790 -- --");
    QCOMPARE(t.window.nume(), "2");
    QCOMPARE(t.window.deno(), "3");
    QVERIFY(!t.window.isShown("welcome"));
    QCOMPARE(t.game.current(), 1);
    QCOMPARE(t.window.gauge(), 0);
}

void TestGame::levelThreeShowsTheZeroMarkWithTheFirstQuestion()
{
    ScriptedRandom random(
        {1, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0, 3, 1, 0, 4, 1, 0, 5, 1, 0, 6, 1, 0, 7, 1, 0, 8, 1, 0, 9});
    Table t(random);
    t.chooseLevel(3);
    // Level 3 shows no marks until a series starts.
    QCOMPARE(t.window.marks(), "-- -- -- -- -- --");

    t.game.startSeries();
    QCOMPARE(t.window.screen(), Screen::answering);
    QCOMPARE(t.window.line(), 3);
    // The first question drawn from this script is 1/10, so the tenths marks appear, the zero mark
    // with them.
    QCOMPARE(t.window.marks(), "70 270 470 670 870 --");
    QCOMPARE(t.window.nume(), "1");
    QCOMPARE(t.window.deno(), "10");
}

void TestGame::movingThePointColoursTheDiscByTheLevelsTicks_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("log");

    // Each row's log gives the point's left edge as the position plus 62, then the disc colour.
    // Lime means the position lies on one of the chosen level's ticks.
    QTest::newRow("160 is a tick of level 1") << 1 << 160 << "pt at 222; disc lime";
    QTest::newRow("40 is between two ticks of level 1") << 1 << 40 << "pt at 102; disc red";
    QTest::newRow("40 is a tick of level 2") << 2 << 40 << "pt at 102; disc lime";
    QTest::newRow("0 is a tick of level 2") << 2 << 0 << "pt at 62; disc lime";
    QTest::newRow("900 is a tick of level 3") << 3 << 900 << "pt at 962; disc lime";
    QTest::newRow("900 is off the ticks of level 1") << 1 << 900 << "pt at 962; disc red";
    QTest::newRow("one past a tick of level 3 is off it") << 3 << 881 << "pt at 943; disc red";
}

void TestGame::movingThePointColoursTheDiscByTheLevelsTicks()
{
    QFETCH(int, level);
    QFETCH(int, position);
    QFETCH(QString, log);

    // A seeded source makes the series repeatable; the disc depends only on the position and the
    // level, not on the question drawn.
    ClockRandom random(7);
    Table t(random);
    t.chooseLevel(level);
    t.game.startSeries();
    t.window.takeLog();

    t.game.movePoint(position);
    QCOMPARE(t.window.takeLog(), log);
    QCOMPARE(t.window.screen(), Screen::answering);
    QCOMPARE(t.game.current(), 1);

    // The slider reports once more, unchanged, at the end of a drag.
    t.game.movePoint(position);
    QCOMPARE(t.window.takeLog(), log);
}

void TestGame::validatingBeforeTheSliderReportsGivesTheImprecisionMessage()
{
    ScriptedRandom random(levelOneScript("1/2 2/2 3/2 4/2 5/2 6/2 7/2 8/2 9/2 10/2"));
    Table t(random);
    t.chooseLevel(1);
    t.game.startSeries();
    QCOMPARE(t.window.disc(), DiscColour::red);
    t.window.takeLog();

    // The point has not moved since the series began and the disc is red, so validating only warns
    // and scores nothing.
    t.game.validate();
    QCOMPARE(t.window.takeLog(), "message " + imprecisionText);
    QCOMPARE(t.window.screen(), Screen::answering);
    QCOMPARE(t.game.current(), 1);
    QCOMPARE(t.window.gauge(), 0);

    // 1/2 lies at 80, so this validation scores and opens question 2.
    t.game.movePoint(80);
    t.game.validate();
    QCOMPARE(t.window.gauge(), 1);
    QCOMPARE(t.game.current(), 2);
}

void TestGame::eachOperationDrivesTheWindowInOrder()
{
    ScriptedRandom random(levelOneScript("2/3 2/2 1/3 3/2 4/2 5/2 6/2 7/2 8/2 9/2"));
    Table t(random);
    // After every step the gauge must equal the game's score, as well as the log and the screen
    // matching.
    auto step = [&t](const QString &log, Screen screen) {
        QCOMPARE(t.window.takeLog(), log);
        QCOMPARE(t.window.screen(), screen);
        QCOMPARE(t.window.gauge(), t.game.score());
    };
    const QString halves = "mark2 at 230; mark3 at 390; mark4 at 550; mark5 at 710; mark6 at 870; "
                           "mark1 at 70; ";
    const QString thirds = "mark2 at 310; mark3 at 550; mark4 at 790; mark5 off; mark6 off; "
                           "mark1 at 70; ";

    t.chooseLevel(1);
    step("dg1 on; mark1 at 70; choice off; uncheck level1", Screen::levelChosen);
    t.game.startSeries();
    step("welcome off; question on; placement on; " + thirds + "deno 3; nume 2; depart off",
         Screen::answering);
    t.game.movePoint(160);
    step("pt at 222; disc lime", Screen::answering);
    t.game.validate(); // 2/3 lies at 160
    step("gauge 1; " + halves + "deno 2; nume 2", Screen::answering);
    t.game.validate(); // 2/2 lies at 160 too: judged where the point was left
    step("gauge 2; " + thirds + "deno 3; nume 1", Screen::answering);
    t.game.validate(); // 1/3 lies at 80
    // 1/3 was judged wrong at 160. The second point shows the answer at 80, drawn at 142.
    step("message " + wrongText + "; ok on; valid off; pt2 on; pt2 at 142", Screen::correction);
    // During the correction the point and the disc still follow the slider.
    t.game.movePoint(161);
    step("pt at 223; disc red", Screen::correction);
    t.game.acknowledge();
    // Acknowledging hides the correction and shows question 4, 3/2, with the halves marks.
    step("pt2 off; ok off; valid on; " + halves + "deno 2; nume 3", Screen::answering);
    // Answers 3/2 through 8/2, questions 4 to 9, at n halves of 160, that is n times 80.
    for (int n = 3; n <= 8; ++n) {
        t.game.movePoint(n * 80);
        t.game.validate();
        QCOMPARE(t.window.screen(), Screen::answering);
    }
    t.game.movePoint(720);
    t.window.takeLog();
    t.game.validate(); // 9/2, the tenth
    // 9/2 at 720 brings the score to 9: two right, one wrong, then seven right. The final message
    // comes first, then every series control is hidden and the gauge is reset.
    step("gauge 9; message " + finalText(9) +
             "; choice on; dg1 off; dg2 off; "
             "dg3 off; question off; placement off; mark1 off; mark2 off; mark3 off; mark4 off; "
             "mark5 off; mark6 off; gauge 0",
         Screen::levelChoiceAgain);
    QVERIFY(random.atEnd());

    // A new choice keeps the point at 720, drawn at 782, and the disc lime, since the log writes
    // no disc change for level 2.
    t.chooseLevel(2);
    step("dg2 on; mark1 at 70; choice off; uncheck level2", Screen::levelChosen);
    QVERIFY(!t.window.isShown("welcome"));
    QCOMPARE(t.window.ptLeft(), 782);
    QCOMPARE(t.window.disc(), DiscColour::lime);
}

void TestGame::aWholeSeriesEndsWithTheScoreAndTheLevelChoice_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<QString>("plan"); // R right, W wrong, I imprecise then right, X then wrong
    QTest::addColumn<QString>("final");

    QTest::newRow("all right at level 1") << 1 << 11u << "RRRRRRRRRR" << finalText(10);
    QTest::newRow("all wrong at level 1") << 1 << 12u << "WWWWWWWWWW" << finalText(0);
    QTest::newRow("each imprecise, then right, at level 2")
        << 2 << 13u << "IIIIIIIIII" << finalText(10);
    QTest::newRow("seven right and the tenth wrong at level 3")
        << 3 << 14u << "RRWRRIRWRW" << finalText(7);
    QTest::newRow("imprecise, then wrong, at level 2") << 2 << 15u << "XRXRRWIRRX" << finalText(6);
}

void TestGame::aWholeSeriesEndsWithTheScoreAndTheLevelChoice()
{
    QFETCH(int, level);
    QFETCH(unsigned, seed);
    QFETCH(QString, plan);
    QFETCH(QString, final);

    ClockRandom random(seed);
    Table t(random);
    t.chooseLevel(level);
    t.game.startSeries();

    QStringList messages;
    int score = 0;
    for (int i = 1; i <= seriesLength; ++i) {
        // The series is indexed from 1, matching current().
        const Question q = t.game.series()[i];
        QCOMPARE(t.window.screen(), Screen::answering);
        QCOMPARE(t.game.current(), i);
        QCOMPARE(t.window.nume(), QString::number(q.numerator));
        QCOMPARE(t.window.deno(), QString::number(q.denominator));
        QCOMPARE(t.window.marks(), marksFor(q.graduation));
        QCOMPARE(t.window.gauge(), score);

        const QChar move = plan[i - 1];
        play(t, move);
        // A failed comparison inside play returns only from play, so the test must stop here
        // itself.
        if (QTest::currentTestFailed())
            return;
        if (move == 'I' || move == 'X')
            messages << imprecisionText;
        if (move == 'W' || move == 'X')
            messages << wrongText;
        else
            ++score;
        // The final message is added only after the loop, so the tenth question is compared with
        // the whole list below.
        if (i < seriesLength)
            QCOMPARE(t.window.messages(), messages);
    }
    messages << finalText(score);

    QCOMPARE(t.window.messages(), messages);
    QCOMPARE(t.window.messages().last(), final);
    // Under the final message the gauge still showed the full score on the answering screen; it is
    // back to 0 only after the box.
    const Glimpse last = t.glimpses.last();
    QCOMPARE(last.gauge, score);
    QCOMPARE(last.screen, Screen::answering);
    QCOMPARE(t.window.gauge(), 0);
    QCOMPARE(t.game.score(), 0);
    QCOMPARE(t.window.screen(), Screen::levelChoiceAgain);
}

void TestGame::aGreenDiscIsWithdrawnOnlyWhenOffTheNewLevelsTicks_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end"); // where the point is left when the first series ends
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("green");

    // A disc green at the end of one series is turned red in the new level's log only when the
    // point is off that level's ticks; a red disc is never turned green.
    QTest::newRow("green at 20 after level 3 turns red for level 1")
        << 3 << 20 << 1 << "dg1 on; mark1 at 70; disc red; choice off; uncheck level1" << false;
    QTest::newRow("green at 860 after level 3 turns red for level 2")
        << 3 << 860 << 2 << "dg2 on; mark1 at 70; disc red; choice off; uncheck level2" << false;
    QTest::newRow("green at 900 after level 3 turns red for level 1")
        << 3 << 900 << 1 << "dg1 on; mark1 at 70; disc red; choice off; uncheck level1" << false;
    QTest::newRow("green at 160 after level 3 stays green for level 1")
        << 3 << 160 << 1 << "dg1 on; mark1 at 70; choice off; uncheck level1" << true;
    QTest::newRow("green at 40 after level 2 stays green for level 3")
        << 2 << 40 << 3 << "dg3 on; choice off; uncheck level3" << true;
    QTest::newRow("green at 880 after level 1 stays green for level 2")
        << 1 << 880 << 2 << "dg2 on; mark1 at 70; choice off; uncheck level2" << true;
    QTest::newRow("red at 40 after level 1 stays red for level 2, a tick there")
        << 1 << 40 << 2 << "dg2 on; mark1 at 70; choice off; uncheck level2" << false;
    QTest::newRow("red at 50 after level 2 stays red for level 3")
        << 2 << 50 << 3 << "dg3 on; choice off; uncheck level3" << false;
}

void TestGame::aGreenDiscIsWithdrawnOnlyWhenOffTheNewLevelsTicks()
{
    QFETCH(int, first);
    QFETCH(int, end);
    QFETCH(int, next);
    QFETCH(QString, log);
    QFETCH(bool, green);

    // The seed is built from the row's own values, so each row has a different but repeatable
    // series.
    ClockRandom random(static_cast<unsigned>(100 * first + end));
    Table t(random);
    playSeriesEndingAt(t, first, end);
    if (QTest::currentTestFailed())
        return;
    t.window.takeLog();

    t.chooseLevel(next);
    QCOMPARE(t.window.takeLog(), log);
    QCOMPARE(t.window.disc(), green ? DiscColour::lime : DiscColour::red);
    QCOMPARE(t.window.screen(), Screen::levelChosen);

    // The point and the disc stay as they were when the new series starts.
    t.game.startSeries();
    const QString started = t.window.takeLog();
    // Starting the series must write neither the point nor the disc.
    QVERIFY2(!started.contains("pt ") && !started.contains("disc"), qPrintable(started));
    QCOMPARE(t.window.ptLeft(), end + expected::pointOffset);
    QCOMPARE(t.window.disc(), green ? DiscColour::lime : DiscColour::red);

    const qsizetype before = t.window.messages().size();
    t.game.validate();
    // A red disc gives the imprecision message. A green one is judged where the point lies: right
    // if it is the first answer, otherwise wrong, with the point left where it was.
    if (!green) {
        QCOMPARE(t.window.messages().mid(before), QStringList{imprecisionText});
        QCOMPARE(t.window.screen(), Screen::answering);
        QCOMPARE(t.game.current(), 1);
    } else if (expectedPosition(t.game.series()[1]) == end) {
        QCOMPARE(t.window.messages().size(), before);
        QCOMPARE(t.window.gauge(), 1);
        QCOMPARE(t.game.current(), 2);
    } else {
        QCOMPARE(t.window.messages().mid(before), QStringList{wrongText});
        QCOMPARE(t.window.screen(), Screen::correction);
        QCOMPARE(t.window.ptLeft(), end + expected::pointOffset);
    }
}

namespace
{

// Everything the game holds, to compare before and after an operation.
struct Snapshot {
    // Holds the game's state and what the window shows, so that one defaulted == compares them all
    // member by member.
    Stage stage;
    int level, current, score, point;
    bool precise;
    Series series;
    Screen screen;
    QString marks;
    int ptLeft, pt2Left, gauge;
    DiscColour disc;
    qsizetype messages;

    explicit Snapshot(const Table &t)
        : stage(t.game.stage()), level(t.game.level()), current(t.game.current()),
          score(t.game.score()), point(t.game.pointPosition()), precise(t.game.precise()),
          series(t.game.series()), screen(t.window.screen()), marks(t.window.marks()),
          ptLeft(t.window.ptLeft()), pt2Left(t.window.pt2Left()), gauge(t.window.gauge()),
          disc(t.window.disc()), messages(t.window.messages().size())
    {
    }
    friend bool operator==(const Snapshot &, const Snapshot &) = default;
};

// Brings a game on a scripted level-1 series to a screen: W welcome, C level chosen,
// A answering question 2 with one point scored, K correction of question 2, G the level
// choice again after a series.
void bringTo(Table &t, QChar screen)
{
    // Depends on the scripted level-1 series used by its callers. A leaves question 2 open after
    // one right answer; K answers question 2 on a wrong tick; G plays the rest right, ending the
    // series.
    if (screen == 'W')
        return;
    t.chooseLevel(1);
    if (screen == 'C')
        return;
    t.game.startSeries();
    play(t, 'R');
    if (screen == 'A')
        return;
    // Question 2 is answered on the tick beside its answer, which opens the correction.
    t.game.movePoint(wrongPosition(expectedPosition(t.game.question()), 1));
    t.game.validate();
    if (screen == 'K')
        return;
    t.game.acknowledge();
    for (int i = 3; i <= seriesLength; ++i)
        play(t, 'R');
}

// An operation is written as its name, then an argument where it takes one, separated by a space.
// An unknown name fails the test.
void perform(Game &game, const QString &operation)
{
    const QStringList words = operation.split(' ');
    if (words[0] == "chooseLevel")
        game.chooseLevel(words[1].toInt());
    else if (words[0] == "startSeries")
        game.startSeries();
    else if (words[0] == "movePoint")
        game.movePoint(words[1].toInt());
    else if (words[0] == "validate")
        game.validate();
    else if (words[0] == "acknowledge")
        game.acknowledge();
    else
        QFAIL(qPrintable("no such operation: " + operation));
}

} // namespace

void TestGame::anOperationOutOfItsStageChangesNothing_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("operation");
    // Each operation at every stage whose screen hides its control, and out of its range.
    const struct {
        const char *screen;
        const char *name;
        QStringList refused;
    } stages[] = {
        {"W",
         "welcome",
         {"startSeries", "movePoint 80", "validate", "acknowledge", "chooseLevel 0",
          "chooseLevel 4"}},
        {"C",
         "level chosen",
         {"chooseLevel 1", "chooseLevel 3", "movePoint 80", "validate", "acknowledge"}},
        {"A",
         "answering",
         {"chooseLevel 2", "startSeries", "acknowledge", "movePoint -1", "movePoint 901"}},
        {"K", "correction", {"chooseLevel 3", "startSeries", "validate", "movePoint 1000"}},
        {"G", "level choice again", {"startSeries", "movePoint 80", "validate", "acknowledge"}},
    };
    for (const auto &stage : stages) {
        for (const QString &operation : stage.refused) {
            // One row is added for each operation a screen refuses.
            QTest::addRow("%s refuses %s", stage.name, qPrintable(operation))
                << stage.screen << operation;
        }
    }
}

void TestGame::anOperationOutOfItsStageChangesNothing()
{
    QFETCH(QString, screen);
    QFETCH(QString, operation);
    ScriptedRandom random(levelOneScript("2/3 2/2 1/3 3/2 4/2 5/2 6/2 7/2 8/2 9/2"));
    Table t(random);
    bringTo(t, screen[0]);
    if (QTest::currentTestFailed())
        return;
    t.window.takeLog();
    const Snapshot before(t);

    perform(t.game, operation);
    // A refused operation writes nothing to the window and leaves every part of the snapshot
    // unchanged.
    QCOMPARE(t.window.takeLog(), QString());
    QVERIFY(Snapshot(t) == before);
}

void TestGame::nothingAskedWhileAMessageIsUpInterleaves_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("operation");
    const char *messages[] = {"imprecise", "wrong", "final"};
    const char *operations[] = {"chooseLevel 1", "startSeries", "movePoint 160", "validate",
                                "acknowledge"};
    // Every one of the three messages is paired with each of the five operations, for fifteen
    // rows.
    for (const char *message : messages)
        for (const char *operation : operations)
            QTest::addRow("%s message refuses %s", message, operation) << message << operation;
}

// A message box runs its own loop; whatever reaches the game while it is up must wait its turn,
// or the pupil would see an answer scored that was never given.
void TestGame::nothingAskedWhileAMessageIsUpInterleaves()
{
    QFETCH(QString, message);
    QFETCH(QString, operation);
    ScriptedRandom random(levelOneScript("2/3 2/2 1/3 3/2 4/2 5/2 6/2 7/2 8/2 9/2"));
    Table t(random);
    t.chooseLevel(1);
    t.game.startSeries();
    // Sets up the validation that will raise the message: for the final message, the last of ten
    // right answers; for the imprecise one, one past the answer; for the wrong one, a tick beside
    // it.
    if (message == "final") {
        for (int i = 1; i < seriesLength; ++i)
            play(t, 'R');
        t.game.movePoint(expectedPosition(t.game.question()));
    } else if (message == "imprecise") {
        t.game.movePoint(expectedPosition(t.game.question()) + 1);
    } else {
        t.game.movePoint(wrongPosition(expectedPosition(t.game.question()), 1));
    }
    if (QTest::currentTestFailed())
        return;

    // Starts as a string no log can equal, so a message that never comes up fails the comparison.
    QString logWhileUp = "not shown";
    // Replaces the Table's hook, so the operation runs inside the message's own showing, and only
    // what it writes there is captured.
    t.window.whileMessageUp = [&](const QString &) {
        t.window.takeLog();
        perform(t.game, operation);
        logWhileUp = t.window.takeLog();
    };
    t.game.validate();
    // Whatever was asked for while the box was up wrote nothing. Afterwards the game stands
    // exactly where that one validation left it.
    QCOMPARE(logWhileUp, QString());
    if (message == "final") {
        QCOMPARE(t.window.messages().last(), finalText(10));
        QCOMPARE(t.window.screen(), Screen::levelChoiceAgain);
    } else if (message == "imprecise") {
        QCOMPARE(t.window.messages().last(), imprecisionText);
        QCOMPARE(t.window.screen(), Screen::answering);
        QCOMPARE(t.game.current(), 1);
        QCOMPARE(t.game.score(), 0);
    } else {
        QCOMPARE(t.window.messages().last(), wrongText);
        QCOMPARE(t.window.screen(), Screen::correction);
        QCOMPARE(t.game.current(), 1);
        QCOMPARE(t.game.score(), 0);
    }
}

// No application object is created: these tests drive the game through the fake window only.
QTEST_APPLESS_MAIN(TestGame)
#include "tst_game.moc"
