#include "boxanswerer.h"
#include "controls.h"
#include "hurry.h"
#include "jeu.h"
#include "messagebox.h"
#include "presses.h"
#include "pupil.h"
#include "step.h"
#include "texts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

// One press, one answer: a key held down, or a burst of clicks, acts once, on the screen the
// pupil pressed on. What happens is read from the game and from the window.

using namespace volmik;

Q_DECLARE_METATYPE(Repeats)
Q_DECLARE_METATYPE(Stage)
Q_DECLARE_METATYPE(volmik::KeyStroke)

namespace
{

// Where the pupil's hands are when the key goes down.
enum class Place { level1, depart, validRight, validWrong, validImprecise, ok, lastValid };

// What the pupil saw: each box that came up, and the one still up when the key was let go.
struct Seen {
    QStringList boxes;
    QString upAtRelease;
};

// Sends the strokes one by one from the event loop, so that a box opened by one of them takes
// the next ones in its own loop, as it would take the X server's. A box still up at the end is
// recorded, then closed as the pupil would close it.
class StrokePlayer
{
public:
    StrokePlayer(Tfm &window, Qt::Key key, QList<KeyStroke> strokes)
        : window_(window), key_(key), strokes_(std::move(strokes))
    {
        // One clock for every input, as the X server's: the strokes come well after the clicks
        // that brought the window where it is, which QTest stamps with the clock the next
        // clicks go on with.
        const unsigned long after = QTest::lastMouseTimestamp + 10'000;
        const unsigned long first = strokes_.isEmpty() ? after : strokes_.first().time;
        for (KeyStroke &stroke : strokes_)
            stroke.time += first < after ? after - first : 0;
        if (!strokes_.isEmpty())
            QTest::lastMouseTimestamp = strokes_.last().time;
    }

    void play()
    {
        QTimer::singleShot(0, [this] { step(0); });
        QTRY_VERIFY_WITH_TIMEOUT(done_, 20000);
    }

    Seen seen;

private:
    void look()
    {
        auto *box = qobject_cast<MessageBox *>(QApplication::activeModalWidget());
        if (box && !up_)
            seen.boxes << box->text();
        up_ = box != nullptr;
    }

    void step(qsizetype i)
    {
        look();
        if (i == strokes_.size()) {
            if (auto *box = qobject_cast<MessageBox *>(QApplication::activeModalWidget())) {
                seen.upAtRelease = box->text();
                box->reject();
            }
            done_ = true;
            return;
        }
        // The X server sends keys to the box once it has the keyboard, and before that to the
        // window the box blocks.
        QWidget *box = boxUp();
        if (strokes_[i].reach == Reach::focus && box && !hasTheKeyboard(box) && ++waits_ < 500) {
            QTimer::singleShot(10, [this, i] { step(i); });
            return;
        }
        waits_ = 0;
        // Scheduled first: the stroke may open a box whose loop must go on with the next.
        QTimer::singleShot(0, [this, i] { step(i + 1); });
        deliver(key_, strokes_[i], &window_);
        look();
    }

    Tfm &window_;
    Qt::Key key_;
    QList<KeyStroke> strokes_;
    bool up_ = false; // a box was up at the last look
    int waits_ = 0;
    bool done_ = false;
};

// Brings the window to `place`, with the keyboard on the control there, at level 1.
void reach(Pupil &pupil, Place place)
{
    Tfm &w = pupil.window;
    STEP(pupil.start());
    if (place == Place::level1) {
        QCOMPARE(QApplication::focusWidget(), w.level1);
        return;
    }
    if (place == Place::depart) {
        STEP(pupil.hands.click(w.level1));
        QCOMPARE(QApplication::focusWidget(), w.depart);
        return;
    }
    STEP(pupil.chooseLevel(1, Hand::mouse));
    for (int i = 1; place == Place::lastValid && i < 10; ++i)
        STEP(pupil.play(QLatin1Char('R'), Hand::mouse));
    int expected = 0;
    STEP(pupil.readQuestion(expected));
    const int wrong = expected + 80 <= 900 ? expected + 80 : expected - 80;
    switch (place) {
    case Place::validRight:
    case Place::ok:
    case Place::lastValid:
        STEP(pupil.moveTo(expected, Hand::mouse));
        break;
    case Place::validWrong:
        STEP(pupil.moveTo(wrong, Hand::mouse));
        break;
    case Place::validImprecise:
        STEP(pupil.moveTo(expected + 1, Hand::mouse));
        break;
    default:
        break;
    }
    if (place == Place::ok) {
        STEP(pupil.moveTo(wrong, Hand::mouse));
        STEP(pupil.hands.click(w.valid));
        QCOMPARE(QApplication::focusWidget(), w.ok);
        return;
    }
    STEP(pupil.hands.tabTo(w.valid));
}

// Compares what the pupil saw, and where the game stands, with the row's boxes, upAtRelease,
// stage, current and score.
void compareWithRow(const Tfm &window, const Seen &seen)
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, upAtRelease);
    QFETCH(Stage, stage);
    QFETCH(int, current);
    QFETCH(int, score);
    QCOMPARE(seen.boxes, boxes);
    QCOMPARE(seen.upAtRelease, upAtRelease);
    const Game &game = window.game();
    QCOMPARE(game.stage(), stage);
    QCOMPARE(game.current(), current);
    QCOMPARE(game.score(), score);
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TestPresses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aHeldKeyActsOnceAndNeverOnWhatCameAfter_data();
    void aHeldKeyActsOnceAndNeverOnWhatCameAfter();
    void aKeyLetGoAndPressedAgainActsAgain_data();
    void aKeyLetGoAndPressedAgainActsAgain();
    void aKeyWhoseReleaseWentAwayWithTheBoxActsWhenPressedAgain();
    void aKeyLetGoBeforeTheBoxTookTheKeyboardActsOnTheBox_data();
    void aKeyLetGoBeforeTheBoxTookTheKeyboardActsOnTheBox();
    void keysCloseTogetherActOnlyOnWhatThePupilSaw_data();
    void keysCloseTogetherActOnlyOnWhatThePupilSaw();
    void aBurstOfClicksActsOnceOnTheScreenItWasAimedAt_data();
    void aBurstOfClicksActsOnceOnTheScreenItWasAimedAt();
    void aClickAtTheSamePlaceAfterAPauseActs();
    void twoQuickClicksOnTwoButtonsBothAct_data();
    void twoQuickClicksOnTwoButtonsBothAct();
    void aDoubleClickAtThePlaceOfItsFirstPressIsOneClick_data();
    void aDoubleClickAtThePlaceOfItsFirstPressIsOneClick();
    void theGameNeverScrollsTheViewAway_data();
    void theGameNeverScrollsTheViewAway();
    void tabToAControlOutOfViewStillScrollsToIt();
};

void TestPresses::aHeldKeyActsOnceAndNeverOnWhatCameAfter_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Repeats>("repeats");
    QTest::addColumn<QStringList>("boxes");   // every box that came up during the hold
    QTest::addColumn<QString>("upAtRelease"); // the box still up when the key was let go
    QTest::addColumn<Stage>("stage");         // after the pupil closed it
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("score");

    const QStringList none;
    const QStringList wrong{wrongText};
    const QStringList imprecise{imprecisionText};
    // clang-format off
    QTest::newRow("Enter held 2 s on Valider after a wrong answer, repeats flagged")
        << Place::validWrong << Qt::Key_Return << Repeats::flagged << wrong << wrongText << Stage::correction << 1 << 0;
    QTest::newRow("Enter held 2 s on Valider after a wrong answer, repeats not flagged")
        << Place::validWrong << Qt::Key_Return << Repeats::unflagged << wrong << wrongText << Stage::correction << 1 << 0;
    QTest::newRow("Enter held 2 s on Valider after a wrong answer, some repeats flagged")
        << Place::validWrong << Qt::Key_Return << Repeats::alternating << wrong << wrongText << Stage::correction << 1 << 0;
    QTest::newRow("Enter held 2 s on Valider after a wrong answer, presses only")
        << Place::validWrong << Qt::Key_Return << Repeats::pressesOnly << wrong << wrongText << Stage::correction << 1 << 0;
    QTest::newRow("Space held 2 s on Valider after a wrong answer, repeats not flagged")
        << Place::validWrong << Qt::Key_Space << Repeats::unflagged << wrong << wrongText << Stage::correction << 1 << 0;
    QTest::newRow("Space held 2 s on Valider after a wrong answer, repeats flagged")
        << Place::validWrong << Qt::Key_Space << Repeats::flagged << wrong << wrongText << Stage::correction << 1 << 0;
    QTest::newRow("Enter held 2 s on Valider after an imprecise answer, repeats not flagged")
        << Place::validImprecise << Qt::Key_Return << Repeats::unflagged << imprecise << imprecisionText << Stage::answering << 1 << 0;
    QTest::newRow("Enter held 2 s on Valider after a right answer, repeats not flagged")
        << Place::validRight << Qt::Key_Return << Repeats::unflagged << none << QString() << Stage::answering << 2 << 1;
    QTest::newRow("Space held 2 s on Valider after a right answer, some repeats flagged")
        << Place::validRight << Qt::Key_Space << Repeats::alternating << none << QString() << Stage::answering << 2 << 1;
    QTest::newRow("Enter held 2 s on OK during a correction, repeats not flagged")
        << Place::ok << Qt::Key_Return << Repeats::unflagged << none << QString() << Stage::answering << 2 << 0;
    QTest::newRow("Enter held 2 s on a level button, repeats not flagged")
        << Place::level1 << Qt::Key_Return << Repeats::unflagged << none << QString() << Stage::levelChosen << 0 << 0;
    QTest::newRow("Space held 2 s on a level button, repeats not flagged")
        << Place::level1 << Qt::Key_Space << Repeats::unflagged << none << QString() << Stage::levelChosen << 0 << 0;
    QTest::newRow("Enter held 2 s on Nouvelle s\u00e9rie, presses only")
        << Place::depart << Qt::Key_Return << Repeats::pressesOnly << none << QString() << Stage::answering << 1 << 0;
    // clang-format on
}

void TestPresses::aHeldKeyActsOnceAndNeverOnWhatCameAfter()
{
    QFETCH(Place, place);
    QFETCH(Qt::Key, key);
    QFETCH(Repeats, repeats);
    QFETCH(Stage, stage);

    Pupil pupil;
    STEP(reach(pupil, place));
    pupil.useRealMessageBoxes();

    StrokePlayer player(pupil.window, key, heldKey(10'000, 12'000, repeats));
    STEP(player.play());

    STEP(compareWithRow(pupil.window, player.seen));
    // A correction is on screen until the pupil asks for the next question.
    QCOMPARE(pupil.window.ok->isVisible(), stage == Stage::correction);
    QCOMPARE(pupil.window.pt2->isVisible(), stage == Stage::correction);
}

void TestPresses::aKeyLetGoAndPressedAgainActsAgain_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Repeats>("repeats");

    QTest::newRow("Enter, repeats not flagged") << Qt::Key_Return << Repeats::unflagged;
    QTest::newRow("Enter, presses only") << Qt::Key_Return << Repeats::pressesOnly;
    QTest::newRow("Space, repeats flagged") << Qt::Key_Space << Repeats::flagged;
}

// Held on Valider after a wrong answer, let go, pressed again on the box: the box closes and
// the correction shows; pressed once more, OK leads to the next question.
void TestPresses::aKeyLetGoAndPressedAgainActsAgain()
{
    QFETCH(Qt::Key, key);
    QFETCH(Repeats, repeats);

    Pupil pupil;
    STEP(reach(pupil, Place::validWrong));
    pupil.useRealMessageBoxes();

    QList<KeyStroke> strokes = heldKey(10'000, 11'500, repeats);
    strokes << tappedKey(12'000);
    StrokePlayer closing(pupil.window, key, strokes);
    STEP(closing.play());
    QCOMPARE(closing.seen.boxes, QStringList{wrongText});
    QCOMPARE(closing.seen.upAtRelease, QString());
    QCOMPARE(pupil.window.game().stage(), Stage::correction);
    STEP(pupil.hands.comeBack());
    QCOMPARE(QApplication::focusWidget(), pupil.window.ok);

    StrokePlayer next(pupil.window, key, tappedKey(13'000));
    STEP(next.play());
    QCOMPARE(pupil.window.game().stage(), Stage::answering);
    QCOMPARE(pupil.window.game().current(), 2);
}

// Enter closes a box as it goes down; the box is gone before the X server hands the keyboard
// back to the game, so the key's release reaches no window of the game. Pressed again, it acts.
void TestPresses::aKeyWhoseReleaseWentAwayWithTheBoxActsWhenPressedAgain()
{
    Pupil pupil;
    STEP(reach(pupil, Place::validImprecise));
    pupil.useRealMessageBoxes();

    const QList<KeyStroke> strokes{{QEvent::KeyPress, false, 10'000},
                                   {QEvent::KeyRelease, false, 10'080},
                                   {QEvent::KeyPress, false, 11'000}, // closes the box
                                   {QEvent::KeyPress, false, 12'000},
                                   {QEvent::KeyRelease, false, 12'080}};
    StrokePlayer player(pupil.window, Qt::Key_Return, strokes);
    STEP(player.play());
    QCOMPARE(player.seen.boxes, (QStringList{imprecisionText, imprecisionText}));
    QCOMPARE(player.seen.upAtRelease, imprecisionText);
}

void TestPresses::aKeyLetGoBeforeTheBoxTookTheKeyboardActsOnTheBox_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("box");
    QTest::addColumn<Stage>("stage"); // once the box is closed

    QTest::newRow("Enter on Valider after an imprecise answer, then on its box")
        << Place::validImprecise << imprecisionText << Stage::answering;
    QTest::newRow("Enter on Valider after a wrong answer, then on its box")
        << Place::validWrong << wrongText << Stage::correction;
    QTest::newRow("Enter on Valider for the last question, then on the score's box")
        << Place::lastValid << finalText(10) << Stage::choosingLevel;
}

// A quick tap: the key comes up while the box is on its way, so the X server gives its release
// to the window the box blocks, which Qt drops. The box is not fooled into waiting for a
// release that has been: the pupil's next press of the key closes it.
void TestPresses::aKeyLetGoBeforeTheBoxTookTheKeyboardActsOnTheBox()
{
    QFETCH(Place, place);
    QFETCH(QString, box);
    QFETCH(Stage, stage);

    Pupil pupil;
    STEP(reach(pupil, place));
    pupil.useRealMessageBoxes();

    const QList<KeyStroke> strokes{
        {QEvent::KeyPress, false, 10'000},
        {QEvent::KeyRelease, false, 10'080, Qt::Key_unknown, Reach::blockedWindow},
        {QEvent::KeyPress, false, 11'000},
        {QEvent::KeyRelease, false, 11'080}};
    StrokePlayer player(pupil.window, Qt::Key_Return, strokes);
    STEP(player.play());
    QCOMPARE(player.seen.boxes, QStringList{box});
    QCOMPARE(player.seen.upAtRelease, QString());
    QCOMPARE(pupil.window.game().stage(), stage);
}

void TestPresses::keysCloseTogetherActOnlyOnWhatThePupilSaw_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QList<KeyStroke>>("strokes");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("upAtRelease");
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("score");

    using K = KeyStroke;
    const auto P = QEvent::KeyPress;
    const auto R = QEvent::KeyRelease;
    const Qt::Key enter = Qt::Key_Return;
    const Qt::Key space = Qt::Key_Space;
    const Qt::Key esc = Qt::Key_Escape;
    const auto taps = [&](Qt::Key key, QList<unsigned long> at) {
        QList<KeyStroke> strokes;
        for (unsigned long t : at)
            strokes << K{P, false, t, key} << K{R, false, t + 80, key};
        return strokes;
    };
    const QStringList none;
    const QStringList wrong{wrongText};
    // clang-format off
    QTest::newRow("Enter and Space down together on Valider after a right answer answer once")
        << Place::validRight
        << QList<KeyStroke>{{P, false, 10'000, enter}, {P, false, 10'030, space}, {R, false, 10'090, enter}, {R, false, 10'110, space}}
        << none << QString() << Stage::answering << 2 << 1;
    QTest::newRow("Enter and Space down together on Valider after a wrong answer leave its box up")
        << Place::validWrong
        << QList<KeyStroke>{{P, false, 10'000, enter}, {P, false, 10'030, space}, {R, false, 10'090, enter}, {R, false, 10'110, space}}
        << wrong << wrongText << Stage::correction << 1 << 0;
    QTest::newRow("Space and Enter down together on Valider after a right answer answer once")
        << Place::validRight
        << QList<KeyStroke>{{P, false, 10'000, space}, {P, false, 10'030, enter}, {R, false, 10'080, space}, {R, false, 10'110, enter}}
        << none << QString() << Stage::answering << 2 << 1;
    QTest::newRow("Enter held while Space is tapped on a level button chooses it only")
        << Place::level1
        << QList<KeyStroke>{{P, false, 10'000, enter}, {P, false, 10'400, space}, {R, false, 10'480, space}, {R, false, 10'600, enter}}
        << none << QString() << Stage::levelChosen << 0 << 0;
    QTest::newRow("two Enter taps 150 ms apart on a level button choose it only")
        << Place::level1 << taps(enter, {10'000, 10'150}) << none << QString() << Stage::levelChosen << 0 << 0;
    QTest::newRow("two Enter taps 300 ms apart on a level button choose it and start the series")
        << Place::level1 << taps(enter, {10'000, 10'300}) << none << QString() << Stage::answering << 1 << 0;
    QTest::newRow("three Enter taps 150 ms apart: the second does not act, the third comes after a look")
        << Place::level1 << taps(enter, {10'000, 10'150, 10'300}) << none << QString() << Stage::answering << 1 << 0;
    QTest::newRow("Enter 150 ms after a wrong answer's box came leaves it up")
        << Place::validWrong << taps(enter, {10'000, 10'150}) << wrong << wrongText << Stage::correction << 1 << 0;
    QTest::newRow("Escape 150 ms after a wrong answer's box came leaves it up")
        << Place::validWrong << (taps(enter, {10'000}) << taps(esc, {10'150}))
        << wrong << wrongText << Stage::correction << 1 << 0;
    QTest::newRow("Enter 300 ms after a wrong answer's box came closes it")
        << Place::validWrong << taps(enter, {10'000, 10'300}) << wrong << QString() << Stage::correction << 1 << 0;
    QTest::newRow("Enter 150 ms after OK brought the next question leaves it unanswered")
        << Place::ok << taps(enter, {10'000, 10'150}) << none << QString() << Stage::answering << 2 << 0;
    // clang-format on
}

// Keys that come within a reaction time of a change, or while another answering key is down,
// were not aimed at the new screen; a key after a look at it acts.
void TestPresses::keysCloseTogetherActOnlyOnWhatThePupilSaw()
{
    QFETCH(Place, place);
    QFETCH(QList<KeyStroke>, strokes);

    Pupil pupil;
    STEP(reach(pupil, place));
    pupil.useRealMessageBoxes();

    StrokePlayer player(pupil.window, Qt::Key_Return, strokes);
    STEP(player.play());
    STEP(compareWithRow(pupil.window, player.seen));
}

void TestPresses::aBurstOfClicksActsOnceOnTheScreenItWasAimedAt_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("every"); // ms from press to press
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("score");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("correction"); // shown at the end

    const QStringList none;
    const QStringList wrong{wrongText};
    for (int clicks = 1; clicks <= 4; ++clicks) {
        QTest::addRow("%d clicks 90 ms apart on Valider after a right answer", clicks)
            << Place::validRight << clicks << 90 << 2 << 1 << none << false;
        QTest::addRow("%d clicks 90 ms apart on Valider after a wrong answer", clicks)
            << Place::validWrong << clicks << 90 << 1 << 0 << wrong << true;
        QTest::addRow("%d clicks 90 ms apart on OK during a correction", clicks)
            << Place::ok << clicks << 90 << 2 << 0 << wrong << false;
        QTest::addRow("%d clicks 90 ms apart on Valider after an imprecise answer", clicks)
            << Place::validImprecise << clicks << 90 << 1 << 0 << QStringList{imprecisionText}
            << false;
    }
    // The clicks the burst refuses do not make it last: the first click past the double-click
    // time after the change acts, here on OK, which stands where Valider stood.
    QTest::newRow("2 clicks 300 ms apart on Valider after a wrong answer")
        << Place::validWrong << 2 << 300 << 1 << 0 << wrong << true;
    QTest::newRow("3 clicks 300 ms apart on Valider after a wrong answer: the third acknowledges")
        << Place::validWrong << 3 << 300 << 2 << 0 << wrong << false;
    QTest::newRow("4 clicks 300 ms apart on Valider after a wrong answer: the fourth is refused")
        << Place::validWrong << 4 << 300 << 2 << 0 << wrong << false;
    QTest::newRow("3 clicks 350 ms apart on Valider after a wrong answer: the third acknowledges")
        << Place::validWrong << 3 << 350 << 2 << 0 << wrong << false;
}

void TestPresses::aBurstOfClicksActsOnceOnTheScreenItWasAimedAt()
{
    QFETCH(Place, place);
    QFETCH(int, clicks);
    QFETCH(int, every);
    QFETCH(int, current);
    QFETCH(int, score);
    QFETCH(QStringList, messages);
    QFETCH(bool, correction);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(reach(pupil, place));
    STEP(pupil.hands.comeBack());
    QWidget *target = place == Place::ok ? static_cast<QWidget *>(w.ok) : w.valid;
    clickBurst(w.windowHandle(), target->mapTo(&w, target->rect().center()), clicks, every);

    QCOMPARE(w.game().current(), current);
    QCOMPARE(w.game().score(), score);
    QCOMPARE(pupil.messages, messages);
    QCOMPARE(w.ok->isVisible(), correction);
    QCOMPARE(w.valid->isVisible(), !correction);
}

// Once the pupil has had the time to see the new screen, a click at the same place means it.
void TestPresses::aClickAtTheSamePlaceAfterAPauseActs()
{
    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(reach(pupil, Place::validWrong));
    STEP(pupil.hands.comeBack());
    const QPoint at = w.valid->mapTo(&w, w.valid->rect().center());
    clickBurst(w.windowHandle(), at, 1, 0);
    QVERIFY(w.ok->isVisible());
    pause(1000);
    clickBurst(w.windowHandle(), at, 1, 0);
    QCOMPARE(w.game().current(), 2);
    QVERIFY(w.valid->isVisible());
}

void TestPresses::twoQuickClicksOnTwoButtonsBothAct_data()
{
    QTest::addColumn<int>("gap"); // ms between the two presses
    QTest::newRow("100 ms apart") << 100;
    QTest::newRow("150 ms apart") << 150;
}

// A level chosen, then "Nouvelle série" soon after: two buttons aimed at, two answers.
void TestPresses::twoQuickClicksOnTwoButtonsBothAct()
{
    QFETCH(int, gap);
    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    clickBurst(w.windowHandle(), w.level2->mapTo(&w, w.level2->rect().center()), 1, 0);
    QVERIFY(w.depart->isVisible());
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - gap;
    clickBurst(w.windowHandle(), w.depart->mapTo(&w, w.depart->rect().center()), 1, 0);
    QCOMPARE(w.game().stage(), Stage::answering);
    QCOMPARE(w.game().level(), 2);
}

namespace
{

// One change of screen, made as a pupil makes it.
using Change = std::function<void(Pupil &)>;

} // namespace

Q_DECLARE_METATYPE(Change)

void TestPresses::aDoubleClickAtThePlaceOfItsFirstPressIsOneClick_data()
{
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<int>("firstClicks");
    QTest::addColumn<int>("secondClicks");
    QTest::newRow("the second press where the first went down is no click of its own")
        << false << 1 << 0;
    QTest::newRow("the second press on another button clicks it") << true << 1 << 1;
}

void TestPresses::aDoubleClickAtThePlaceOfItsFirstPressIsOneClick()
{
    QFETCH(bool, elsewhere);
    QFETCH(int, firstClicks);
    QFETCH(int, secondClicks);
    // Presses with no time, as some systems give them: only the place tells the double click
    // from two clicks.
    Presses::install();
    QWidget window;
    window.resize(400, 100);
    auto *first = new Button(QStringLiteral("Valider"), &window);
    first->setGeometry(20, 20, 113, 33);
    auto *second = new Button(QStringLiteral("Quitter"), &window);
    second->setGeometry(250, 20, 113, 33);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy firstClicked(first, &QPushButton::clicked);
    QSignalSpy secondClicked(second, &QPushButton::clicked);
    const auto send = [](Button *button, QEvent::Type type) {
        const QPointF at = QRectF(button->rect()).center();
        QMouseEvent event(type, at, at, button->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    };
    send(first, QEvent::MouseButtonPress);
    send(first, QEvent::MouseButtonRelease);
    Button *target = elsewhere ? second : first;
    send(target, QEvent::MouseButtonDblClick);
    send(target, QEvent::MouseButtonRelease);
    QCOMPARE(firstClicked.count(), firstClicks);
    QCOMPARE(secondClicked.count(), secondClicks);
}

void TestPresses::theGameNeverScrollsTheViewAway_data()
{
    QTest::addColumn<Change>("before"); // brings the screen where the change starts
    QTest::addColumn<Change>("change");
    QTest::addColumn<QPoint>("view"); // where the pupil left the view

    const Change nothing = [](Pupil &) {};
    const Change levelByMouse = [](Pupil &p) { STEP(p.hands.click(p.window.level2)); };
    const Change levelByKey = [](Pupil &p) {
        STEP(p.hands.tabTo(p.window.level3));
        STEP(p.hands.press(Qt::Key_Return));
    };
    const Change series = [](Pupil &p) { STEP(p.chooseLevel(1, Hand::mouse)); };
    const Change wrongAnswer = [](Pupil &p) { STEP(p.play('W', Hand::mouse)); };
    const Change toCorrection = [](Pupil &p) {
        STEP(p.chooseLevel(1, Hand::mouse));
        int expected = 0;
        STEP(p.readQuestion(expected));
        STEP(p.moveTo(expected + 80 <= 900 ? expected + 80 : expected - 80, Hand::mouse));
        STEP(p.hands.click(p.window.valid));
    };
    const Change okByMouse = [](Pupil &p) { STEP(p.hands.click(p.window.ok)); };
    const Change okByKey = [](Pupil &p) { STEP(p.hands.press(Qt::Key_Return)); };
    const Change rightAnswer = [](Pupil &p) { STEP(p.play('R', Hand::mouse)); };

    // clang-format off
    QTest::newRow("choosing a level with the mouse, view at the corner") << nothing << levelByMouse << QPoint(0, 0);
    QTest::newRow("choosing a level with Enter, view on the number line") << nothing << levelByKey << QPoint(0, 60);
    QTest::newRow("starting a series, view at the corner") << nothing << series << QPoint(0, 0);
    QTest::newRow("a wrong answer and its correction, view on the number line") << series << wrongAnswer << QPoint(0, 60);
    QTest::newRow("acknowledging a correction with OK, view at the corner") << toCorrection << okByMouse << QPoint(0, 0);
    QTest::newRow("acknowledging a correction with Enter, view on the number line") << toCorrection << okByKey << QPoint(0, 60);
    QTest::newRow("a right answer, view halfway along the line") << series << rightAnswer << QPoint(200, 60);
    // clang-format on
}

// In a window smaller than the game (a restored window, a netbook's screen), the view stays
// where the pupil left it whatever the game shows, hides or gives the keyboard to.
void TestPresses::theGameNeverScrollsTheViewAway()
{
    QFETCH(Change, before);
    QFETCH(Change, change);
    QFETCH(QPoint, view);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    w.resize(680, 440);
    QScrollBar *across = w.scrollArea()->horizontalScrollBar();
    QScrollBar *down = w.scrollArea()->verticalScrollBar();
    QTRY_VERIFY(across->maximum() >= view.x() && down->maximum() >= view.y());
    STEP(before(pupil));
    across->setValue(view.x());
    down->setValue(view.y());

    STEP(change(pupil));
    QCOMPARE(QPoint(across->value(), down->value()), view);
}

// The pupil still scrolls: Tab to a control out of view brings it into view.
void TestPresses::tabToAControlOutOfViewStillScrollsToIt()
{
    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    w.resize(680, 440);
    QTRY_VERIFY(w.scrollArea()->verticalScrollBar()->maximum() > 0);
    QWidget *viewport = w.scrollArea()->viewport();
    const auto inView = [&](QWidget *control) {
        return viewport->rect().contains(
            QRect(control->mapTo(viewport, QPoint(0, 0)), control->size()));
    };
    QVERIFY(!inView(w.Button1));
    STEP(pupil.hands.tabTo(w.Button1));
    QVERIFY(inView(w.Button1));
}

QTEST_MAIN(TestPresses)
#include "tst_presses.moc"
