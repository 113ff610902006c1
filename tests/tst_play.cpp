/*
 * Plays the game window Tfm through Pupil, which starts the game, picks a level, moves the slider
 * potard by mouse, keys or assistive means and answers questions. Pupil records each message text,
 * and the gauge and correction state seen while each box was up. Checks read the window's widgets
 * directly: the gauge jarre, the answer point pt, the correction point pt2, the precision disc
 * preciz, and the Valider and OK buttons that share one place. Reference values come from the
 * expected namespace (tick size per level, point offset, colours). BoxAnswerer watches and closes
 * real message boxes when a test asks for them.
 */
#include "boxanswerer.h"
#include "colours.h"
#include "controls.h"
#include "imagebox.h"
#include "jeu.h"
#include "messagebox.h"
#include "pupil.h"
#include "step.h"
#include "texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace volmik;

// Each slot is one scenario played from a fresh Pupil, so no state carries over between rows.
class TestPlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPerfectSeriesEndsAtTenOutOfTen_data();
    void aPerfectSeriesEndsAtTenOutOfTen();
    void aWrongAnswerShowsTheRightPlaceUntilOk_data();
    void aWrongAnswerShowsTheRightPlaceUntilOk();
    void anImpreciseAnswerOnlyBringsItsMessage_data();
    void anImpreciseAnswerOnlyBringsItsMessage();
    void aWrongTenthAnswerIsCorrectedBeforeTheScore();
    void validatingBeforeTouchingTheSliderIsImprecise_data();
    void validatingBeforeTouchingTheSliderIsImprecise();
    void theRealMessageBoxIsClosedByEnterEscapeOrAClick();
    void theSliderReportsEachMoveAndOnceMoreAtTheEnd_data();
    void theSliderReportsEachMoveAndOnceMoreAtTheEnd();
    void theThumbIsGrabbedOnAnyOfItsRows_data();
    void theThumbIsGrabbedOnAnyOfItsRows();
    void aLevelIsChosenByClickSpaceOrEnterAndLeftUnchecked_data();
    void aLevelIsChosenByClickSpaceOrEnterAndLeftUnchecked();
    void aWholeSeriesIsPlayedWithTheKeyboardAlone();
    void closingTheWindowDuringASeriesEndsAtOnce_data();
    void closingTheWindowDuringASeriesEndsAtOnce();
    void aDoubleClickOnTheSharedPlaceActsOnce_data();
    void aDoubleClickOnTheSharedPlaceActsOnce();
    void holdingEnterDoesNotCloseAMessageUnread();
    void aSecondClickOfAPairFarFromTheFirstStillPresses();
};

void TestPlay::aPerfectSeriesEndsAtTenOutOfTen_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Hand>("hand");

    QTest::newRow("level 1, every point dragged with the mouse") << 1 << Hand::mouse;
    QTest::newRow("level 2, every point moved with the keys") << 2 << Hand::keys;
    QTest::newRow("level 3, every point dragged with the mouse") << 3 << Hand::mouse;
    QTest::newRow("level 2, every point placed by an assistive technology") << 2 << Hand::assistive;
}

void TestPlay::aPerfectSeriesEndsAtTenOutOfTen()
{
    QFETCH(int, level);
    QFETCH(Hand, hand);

    Pupil pupil;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(level, hand));
    // Nine right answers raise the gauge one step each and show no message. Only the tenth ends
    // the series.
    for (int i = 1; i <= 9; ++i) {
        STEP(pupil.play('R', hand));
        QCOMPARE(pupil.window.jarre->value(), i);
    }
    QVERIFY(pupil.messages.isEmpty());
    STEP(pupil.play('R', hand));

    QCOMPARE(pupil.messages, QStringList{finalText(10)});
    // The gauge already read 10 while the final box was up, so the score is counted before it is
    // announced.
    QCOMPARE(pupil.gaugeWhileUp, QList<int>{10});
    STEP(pupil.checkLevelChoiceIsBack());
}

void TestPlay::aWrongAnswerShowsTheRightPlaceUntilOk_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("ticksAway");

    QTest::newRow("level 1, one tick short of the answer") << 1 << -1;
    QTest::newRow("level 2, two ticks beyond the answer") << 2 << 2;
    QTest::newRow("level 3, one tick beyond the answer") << 3 << 1;
}

void TestPlay::aWrongAnswerShowsTheRightPlaceUntilOk()
{
    QFETCH(int, level);
    QFETCH(int, ticksAway);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(level, Hand::mouse));
    int expected = 0;
    STEP(pupil.readQuestion(expected));
    // The wrong place lies a whole number of ticks from the answer, so it sits on a graduation and
    // counts as wrong, not imprecise. If it would pass 900 it is mirrored to the other side: with
    // a tick of 80, an answer at 880 and one tick beyond, 960 becomes 800.
    int misplaced = expected + ticksAway * expected::ticks[level];
    if (misplaced > 900)
        misplaced = expected - ticksAway * expected::ticks[level];
    STEP(pupil.moveTo(misplaced, Hand::mouse));
    // Lime shows the point sits on a graduation, so the answer is judged wrong rather than
    // imprecise.
    QCOMPARE(w.preciz->colour(), expected::lime);
    // Saved to prove the question does not change while the correction is shown.
    const QString fraction = w.nume->text() + '/' + w.deno->text();

    STEP(pupil.hands.click(w.valid));
    QCOMPARE(pupil.messages, QStringList{wrongText});
    // Recorded while the box was up: the correction was not yet shown then.
    QCOMPARE(pupil.correctionWhileUp, QList<bool>{false});
    QVERIFY(w.pt2->isVisible());
    // pt2 marks the right place and pt stays where the pupil put it. Both are offset by the same
    // pointOffset as the slider value.
    QCOMPARE(w.pt2->x(), expected + expected::pointOffset);
    QCOMPARE(w.pt->x(), misplaced + expected::pointOffset);
    QVERIFY(w.ok->isVisible());
    QVERIFY(!w.valid->isVisible());
    // A wrong answer adds nothing to the gauge, and the question counter stays at 1 until OK.
    QCOMPARE(w.jarre->value(), 0);
    QCOMPARE(w.nume->text() + '/' + w.deno->text(), fraction);
    QCOMPARE(w.game().current(), 1);

    // The outcome is settled: the black point and the disc still follow the slider.
    STEP(pupil.moveTo(expected + 1, Hand::mouse));
    QCOMPARE(w.preciz->colour(), expected::red);
    QVERIFY(w.ok->isVisible());
    QCOMPARE(w.pt2->x(), expected + expected::pointOffset);
    // Puts the point back on the wrong place so the next question starts from there.
    STEP(pupil.moveTo(misplaced, Hand::keys));

    // OK alone moves on. It hides the correction, brings Valider back and shows no new message.
    STEP(pupil.hands.click(w.ok));
    QCOMPARE(w.game().current(), 2);
    QVERIFY(!w.pt2->isVisible());
    QVERIFY(!w.ok->isVisible());
    QVERIFY(w.valid->isVisible());
    QCOMPARE(w.jarre->value(), 0);
    QCOMPARE(pupil.messages, QStringList{wrongText});
    // The point stays where the pupil left it.
    QCOMPARE(w.potard->value(), misplaced);
    QCOMPARE(w.pt->x(), misplaced + expected::pointOffset);
}

void TestPlay::anImpreciseAnswerOnlyBringsItsMessage_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Hand>("hand");

    QTest::newRow("level 1, one pixel right of the answer, by mouse") << 1 << 1 << Hand::mouse;
    QTest::newRow("level 2, one pixel left of the answer, by keys") << 2 << -1 << Hand::keys;
    QTest::newRow("level 3, half a tick right of the answer, by mouse") << 3 << 10 << Hand::mouse;
}

void TestPlay::anImpreciseAnswerOnlyBringsItsMessage()
{
    QFETCH(int, level);
    QFETCH(int, offset);
    QFETCH(Hand, hand);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(level, hand));
    // One right answer first, so the imprecise one is the second question.
    STEP(pupil.play('R', hand));
    int expected = 0;
    STEP(pupil.readQuestion(expected));
    STEP(pupil.moveTo(expected + offset, hand));
    // An offset of 1 or half a tick leaves the point off every graduation, so the disc turns red.
    QCOMPARE(w.preciz->colour(), expected::red);
    const QString before = pupil.screen();

    STEP(pupil.validate(hand));
    QCOMPARE(pupil.messages, QStringList{imprecisionText});
    // Only the message appears: no correction, no gauge change, and the same question stays
    // current.
    QCOMPARE(pupil.screen(), before);
    QCOMPARE(w.game().current(), 2);

    // The same question can then be answered.
    STEP(pupil.play('R', hand));
    QCOMPARE(w.game().current(), 3);
    // The imprecise try cost nothing: the same question is answered and counted, giving two right
    // answers.
    QCOMPARE(w.jarre->value(), 2);
}

void TestPlay::aWrongTenthAnswerIsCorrectedBeforeTheScore()
{
    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(2, Hand::mouse));
    for (int i = 0; i < 9; ++i)
        STEP(pupil.play('R', Hand::mouse));
    int expected = 0;
    STEP(pupil.readQuestion(expected));
    // One tick before the answer, on a graduation, so the tenth answer is wrong.
    STEP(pupil.moveTo(expected - expected::ticks[2], Hand::mouse));

    STEP(pupil.hands.click(w.valid));
    QCOMPARE(pupil.messages, QStringList{wrongText});
    QVERIFY(w.ok->isVisible());
    QVERIFY(w.pt2->isVisible());
    QCOMPARE(w.pt2->x(), expected + expected::pointOffset);
    // Nine right answers so far. The wrong tenth leaves the gauge at 9 while its correction is
    // shown.
    QCOMPARE(w.jarre->value(), 9);

    STEP(pupil.hands.click(w.ok));
    // The final box only comes after OK closes the correction, and both boxes saw the gauge at 9.
    QCOMPARE(pupil.messages, (QStringList{wrongText, finalText(9)}));
    QCOMPARE(pupil.gaugeWhileUp, (QList<int>{9, 9}));
    QCOMPARE(pupil.correctionWhileUp, (QList<bool>{false, false}));
    QVERIFY(!w.pt2->isVisible());
    STEP(pupil.checkLevelChoiceIsBack());
}

void TestPlay::validatingBeforeTouchingTheSliderIsImprecise_data()
{
    QTest::addColumn<int>("level");

    QTest::newRow("level 1") << 1;
    QTest::newRow("level 3") << 3;
}

void TestPlay::validatingBeforeTouchingTheSliderIsImprecise()
{
    QFETCH(int, level);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(level, Hand::mouse));
    // The slider starts at 0 with the point at its offset.
    QCOMPARE(w.potard->value(), 0);
    QCOMPARE(w.pt->x(), expected::pointOffset);
    // The disc is red before any move, although 0 is a multiple of 80. The "- at 0" slider row
    // shows lime at 0 once the slider has reported 0, so an untouched slider counts as imprecise.
    QCOMPARE(w.preciz->colour(), expected::red);

    STEP(pupil.hands.click(w.valid));
    QCOMPARE(pupil.messages, QStringList{imprecisionText});
    QCOMPARE(w.preciz->colour(), expected::red);
    // The question is not consumed, and Valider stays up for another try.
    QCOMPARE(w.game().current(), 1);
    QVERIFY(w.valid->isVisible());
    QVERIFY(!w.ok->isVisible());
}

void TestPlay::theRealMessageBoxIsClosedByEnterEscapeOrAClick()
{
    Pupil pupil;
    Tfm &w = pupil.window;
    // Real MessageBox windows are shown here instead of being recorded in pupil.messages, which
    // therefore stays empty.
    pupil.useRealMessageBoxes();
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::mouse));
    // Given Enter, Escape and a click as the ways to close the boxes it sees. It records each
    // box's title, texts, buttons, pictures and focus.
    BoxAnswerer watcher({Close::enter, Close::escape, Close::click});

    // Valider with the slider untouched gives the imprecision box, and the question stays at 1.
    STEP(pupil.hands.click(w.valid));
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(w.game().current(), 1);
    STEP(pupil.play('W', Hand::mouse));
    QCOMPARE(watcher.seen.size(), 2);
    QCOMPARE(w.game().current(), 2);
    for (int i = 0; i < 9; ++i)
        STEP(pupil.play('R', Hand::mouse));

    QVERIFY(pupil.messages.isEmpty());
    // Three boxes in order: the imprecise try, the wrong answer, then the final score of 9 from
    // nine right answers.
    const QStringList texts[] = {{imprecisionText}, {wrongText}, {finalText(9)}};
    QCOMPARE(watcher.seen.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const SeenBox &box = watcher.seen[i];
        QCOMPARE(box.texts, texts[i]);
        QVERIFY(!box.title.isEmpty());
        QCOMPARE(box.title, applicationTitle());
        QCOMPARE(box.buttons, QStringList{"OK"});
        QCOMPARE(box.pictures, 0);
        QVERIFY(box.focusInside);
    }
    // No modal box is left open once the series is over.
    QVERIFY(!QApplication::activeModalWidget());
    STEP(pupil.checkLevelChoiceIsBack());
}

// How a slider row moves the thumb: a key, a key with Ctrl, a click on the channel beside the
// thumb, or a drag.
enum class Gesture { key, ctrlKey, channelClick, drag };

// In these rows a move reports each value it passes, then the final value once more when it ends.
// A gesture that cannot move reports the current value only once. The single step is 1 and the
// page step 2.
void TestPlay::theSliderReportsEachMoveAndOnceMoreAtTheEnd_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("how"); // the key, or the pixels of a click or a drag from the thumb
    QTest::addColumn<QList<int>>("reports");

    QTest::newRow("Right moves by one")
        << 100 << Gesture::key << int(Qt::Key_Right) << QList<int>{101, 101};
    QTest::newRow("Left moves back by one")
        << 100 << Gesture::key << int(Qt::Key_Left) << QList<int>{99, 99};
    QTest::newRow("Up moves by one")
        << 100 << Gesture::key << int(Qt::Key_Up) << QList<int>{101, 101};
    QTest::newRow("Down moves back by one")
        << 100 << Gesture::key << int(Qt::Key_Down) << QList<int>{99, 99};
    QTest::newRow("Page Up moves by two")
        << 100 << Gesture::key << int(Qt::Key_PageUp) << QList<int>{102, 102};
    QTest::newRow("Page Down moves back by two")
        << 100 << Gesture::key << int(Qt::Key_PageDown) << QList<int>{98, 98};
    // The slider's tool tip tells the pupil to use Ctrl and the arrows.
    QTest::newRow("Ctrl+Right moves by one")
        << 100 << Gesture::ctrlKey << int(Qt::Key_Right) << QList<int>{101, 101};
    QTest::newRow("Ctrl+Left moves back by one")
        << 100 << Gesture::ctrlKey << int(Qt::Key_Left) << QList<int>{99, 99};
    // Keys a slider leaves unused move point A along the graduations (level 1: every 80).
    QTest::newRow("+ moves on to the next graduation")
        << 100 << Gesture::key << int(Qt::Key_Plus) << QList<int>{160, 160};
    QTest::newRow("- moves back to the graduation before")
        << 100 << Gesture::key << int(Qt::Key_Minus) << QList<int>{80, 80};
    QTest::newRow("+ from a graduation moves on by one graduation")
        << 160 << Gesture::key << int(Qt::Key_Plus) << QList<int>{240, 240};
    QTest::newRow("- from a graduation moves back by one graduation")
        << 160 << Gesture::key << int(Qt::Key_Minus) << QList<int>{80, 80};
    // 880 is the last multiple of 80 within 900 (960 would pass it), so "+" from 880 or 890 stays
    // put.
    QTest::newRow("+ at the last graduation moves nothing and reports once")
        << 880 << Gesture::key << int(Qt::Key_Plus) << QList<int>{880};
    QTest::newRow("+ past the last graduation moves nothing and reports once")
        << 890 << Gesture::key << int(Qt::Key_Plus) << QList<int>{890};
    QTest::newRow("- at 0 moves nothing and reports once")
        << 0 << Gesture::key << int(Qt::Key_Minus) << QList<int>{0};
    // "=" is "+" without Shift, on French and US keyboards alike.
    QTest::newRow("= moves on to the next graduation as + does")
        << 100 << Gesture::key << int(Qt::Key_Equal) << QList<int>{160, 160};
    QTest::newRow("= at the last graduation moves nothing and reports once")
        << 880 << Gesture::key << int(Qt::Key_Equal) << QList<int>{880};
    QTest::newRow("Home goes to 0") << 100 << Gesture::key << int(Qt::Key_Home) << QList<int>{0, 0};
    QTest::newRow("End goes to 900")
        << 100 << Gesture::key << int(Qt::Key_End) << QList<int>{900, 900};
    QTest::newRow("Left at 0 moves nothing and reports once")
        << 0 << Gesture::key << int(Qt::Key_Left) << QList<int>{0};
    QTest::newRow("End at 900 moves nothing and reports once")
        << 900 << Gesture::key << int(Qt::Key_End) << QList<int>{900};
    QTest::newRow("a click on the channel right of the thumb moves by two")
        << 100 << Gesture::channelClick << 200 << QList<int>{102, 102};
    QTest::newRow("a click on the channel left of the thumb moves back by two")
        << 100 << Gesture::channelClick << -50 << QList<int>{98, 98};
    // The drag moves in 10-pixel steps and each step moves the value by 10, one unit per pixel:
    // 110, 120, 130, then 130 again at release.
    QTest::newRow("a drag of the thumb reports each step and the end")
        << 100 << Gesture::drag << 30 << QList<int>{110, 120, 130, 130};
    // From 880, moves of 10 and 20 reach 890 and 900. Moves of 30 to 60 add no report because the
    // value stays capped at 900, and the release reports 900 once more.
    QTest::newRow("a drag past the end of the slider stops at 900")
        << 880 << Gesture::drag << 60 << QList<int>{890, 900, 900};
}

void TestPlay::theSliderReportsEachMoveAndOnceMoreAtTheEnd()
{
    QFETCH(int, start);
    QFETCH(Gesture, gesture);
    QFETCH(int, how);
    QFETCH(QList<int>, reports);

    Pupil pupil;
    Tfm &w = pupil.window;
    TrackBar *slider = w.potard;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::mouse));
    // The start is reached before the spy exists, so only the gesture's own reports are counted.
    STEP(pupil.moveTo(start, Hand::keys));
    QSignalSpy spy(slider, &TrackBar::reported);

    switch (gesture) {
    case Gesture::key:
        STEP(pupil.hands.press(Qt::Key(how)));
        break;
    case Gesture::ctrlKey:
        STEP(pupil.hands.press(Qt::Key(how), 1, Qt::ControlModifier));
        break;
    case Gesture::channelClick:
        // The click lands "how" pixels beside the thumb's centre: right of it for a positive
        // value, left for a negative one.
        QTest::mouseClick(slider, Qt::LeftButton, {}, pupil.thumb().center() + QPoint(how, 0));
        break;
    case Gesture::drag: {
        const QPoint grab = pupil.thumb().center();
        QTest::mousePress(slider, Qt::LeftButton, {}, grab);
        // For how = 30 this moves to +10, +20 and +30, then releases at +30.
        for (int dx = 10; dx <= how; dx += 10)
            QTest::mouseMove(slider, grab + QPoint(dx, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(how, 0));
        break;
    }
    }

    QList<int> got;
    for (const QList<QVariant> &report : spy)
        got << report.first().toInt();
    QCOMPARE(got, reports);
    QCOMPARE(slider->value(), reports.last());
    QCOMPARE(w.pt->x(), reports.last() + expected::pointOffset);
    // At level 1 the disc is lime only on a multiple of 80, the graduation step.
    QCOMPARE(w.preciz->colour(), reports.last() % 80 == 0 ? expected::lime : expected::red);
}

void TestPlay::theThumbIsGrabbedOnAnyOfItsRows_data()
{
    QTest::addColumn<int>("row"); // counted from the thumb's top

    QTest::newRow("the top row") << 0;
    QTest::newRow("the middle row") << 4;
    QTest::newRow("the bottom row") << 8;
}

void TestPlay::theThumbIsGrabbedOnAnyOfItsRows()
{
    QFETCH(int, row);

    Pupil pupil;
    TrackBar *slider = pupil.window.potard;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(2, Hand::mouse));
    // The slider is 9 pixels high, so a thumb at least 9 by 9 inside it covers every row from 0 to
    // 8.
    QCOMPARE(slider->height(), 9);
    const QRect thumb = pupil.thumb();
    QVERIFY2(slider->rect().contains(thumb), qPrintable(QStringLiteral("thumb at %1,%2 %3x%4")
                                                            .arg(thumb.x())
                                                            .arg(thumb.y())
                                                            .arg(thumb.width())
                                                            .arg(thumb.height())));
    QVERIFY(thumb.height() >= 9);
    QVERIFY(thumb.width() >= 9);

    const QPoint grab(thumb.center().x(), thumb.top() + row);
    QTest::mousePress(slider, Qt::LeftButton, {}, grab);
    QVERIFY(slider->isSliderDown());
    QTest::mouseMove(slider, grab + QPoint(40, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(40, 0));
    // A 40-pixel drag moves about 40 units, one unit per pixel. One unit either way is allowed for
    // rounding.
    QVERIFY(qAbs(slider->value() - 40) <= 1);
    QCOMPARE(pupil.window.pt->x(), slider->value() + expected::pointOffset);
}

void TestPlay::aLevelIsChosenByClickSpaceOrEnterAndLeftUnchecked_data()
{
    QTest::addColumn<int>("level");
    // how > 0 is a key pressed after tabbing to the button, 0 a plain click, -1 a raw click 2
    // pixels from the button's right edge.
    QTest::addColumn<int>("how"); // a key, 0 for a click at the middle, -1 at the right end

    QTest::newRow("level 1 by a click") << 1 << 0;
    QTest::newRow("level 1 by Enter, where the focus starts") << 1 << int(Qt::Key_Return);
    QTest::newRow("level 2 by Space") << 2 << int(Qt::Key_Space);
    QTest::newRow("level 3 by a click") << 3 << 0;
    QTest::newRow("level 3 by Enter") << 3 << int(Qt::Key_Enter);
    QTest::newRow("level 2 by a click past the end of its text") << 2 << -1;
}

void TestPlay::aLevelIsChosenByClickSpaceOrEnterAndLeftUnchecked()
{
    QFETCH(int, level);
    QFETCH(int, how);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    // The keyboard focus starts on the level 1 button, which is why Enter alone picks level 1.
    QCOMPARE(QApplication::focusWidget(), w.level1);
    ImageBox *lines[] = {w.dg1, w.dg2, w.dg3};
    LevelButton *chosen = levelButton(w, level);

    // Twice: at the start, and again when the first series is over.
    for (int round = 0; round < 2; ++round) {
        if (how > 0) {
            STEP(pupil.hands.tabTo(chosen));
            STEP(pupil.hands.press(Qt::Key(how)));
        } else if (how == 0) {
            STEP(pupil.hands.click(chosen));
        } else {
            STEP(pupil.hands.comeBack());
            QTest::mouseClick(chosen, Qt::LeftButton, {},
                              QPoint(chosen->width() - 2, chosen->height() / 2));
        }
        QCOMPARE(w.game().level(), level);
        // Choosing a level shows that level's graduated line and the start button, and hides the
        // prompt and every level button.
        QVERIFY(lines[level - 1]->isVisible());
        QVERIFY(w.depart->isVisible());
        QVERIFY(!w.asklevel->isVisible());
        for (LevelButton *b : levelButtons(w)) {
            QVERIFY(!b->isVisible());
            // No level button stays checked, so the next choice starts from a blank state.
            QVERIFY(!b->isChecked());
        }
        if (round == 1)
            break;
        STEP(pupil.hands.click(w.depart));
        for (int i = 0; i < 10; ++i)
            STEP(pupil.play('R', Hand::mouse));
        STEP(pupil.checkLevelChoiceIsBack());
    }
}

void TestPlay::aWholeSeriesIsPlayedWithTheKeyboardAlone()
{
    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    QCOMPARE(QApplication::focusWidget(), w.level1);
    STEP(pupil.hands.press(Qt::Key_Return));
    QCOMPARE(w.game().level(), 1);
    // Enter picks the level without leaving its button checked.
    QVERIFY(!w.level1->isChecked());
    STEP(pupil.hands.tabTo(w.depart));
    STEP(pupil.hands.press(Qt::Key_Return));
    QVERIFY(w.potard->isVisible());

    STEP(pupil.playSeries("IRWRRRRRWR", Hand::keys));

    QCOMPARE(pupil.messages, (QStringList{imprecisionText, wrongText, wrongText, finalText(8)}));
    QCOMPARE(pupil.gaugeWhileUp.last(), 8);
    STEP(pupil.checkLevelChoiceIsBack());
    // The next series starts from the keyboard too.
    QCOMPARE(QApplication::focusWidget(), w.level1);
}

void TestPlay::closingTheWindowDuringASeriesEndsAtOnce_data()
{
    QTest::addColumn<bool>("byQuitter");
    QTest::addColumn<bool>("duringCorrection");

    QTest::newRow("closed while a question waits") << false << false;
    QTest::newRow("closed while a correction is shown") << false << true;
    QTest::newRow("Quitter clicked while a question waits") << true << false;
}

void TestPlay::closingTheWindowDuringASeriesEndsAtOnce()
{
    QFETCH(bool, byQuitter);
    QFETCH(bool, duringCorrection);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(2, Hand::mouse));
    STEP(pupil.play('R', Hand::mouse));
    if (duringCorrection) {
        int expected = 0;
        STEP(pupil.readQuestion(expected));
        STEP(pupil.moveTo(expected - expected::ticks[2], Hand::mouse));
        STEP(pupil.hands.click(w.valid));
        QVERIFY(w.ok->isVisible());
    }
    // Counted before closing, so any message raised by the closing itself would show up.
    const qsizetype messages = pupil.messages.size();
    // Given no way to close, it only counts boxes, so any box that appeared during the close would
    // be seen here.
    BoxAnswerer watcher;

    // As in the program: the event loop runs until the last window closes.
    QTimer::singleShot(0, &w, [&] {
        if (byQuitter)
            STEP(pupil.hands.click(w.Button1));
        else
            w.close();
    });
    QTimer::singleShot(30000, qApp, [] { QApplication::exit(1); }); // instead of hanging
    // exec returns 0 once the last window closes. The 30-second timer makes a hang end with 1 and
    // fail.
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(!w.isVisible());
    QCOMPARE(pupil.messages.size(), messages);
    QCOMPARE(watcher.seen.size(), 0);
}

void TestPlay::aDoubleClickOnTheSharedPlaceActsOnce_data()
{
    QTest::addColumn<bool>("right"); // the answer before the double click

    QTest::newRow("on Valider after a right answer") << true;
    QTest::newRow("on OK during a correction") << false;
}

// "Valider" and "OK" stand in one place: the second click of a double click must not answer
// the next question with the point left where the last one was.
void TestPlay::aDoubleClickOnTheSharedPlaceActsOnce()
{
    QFETCH(bool, right);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::mouse));
    int expected = 0;
    STEP(pupil.readQuestion(expected));
    // One level-1 graduation (80) away from the answer, on the side that stays within 900, so the
    // answer is wrong and not imprecise.
    const int wrong = expected + 80 <= 900 ? expected + 80 : expected - 80;
    STEP(pupil.moveTo(right ? expected : wrong, Hand::mouse));
    if (!right) {
        STEP(pupil.hands.click(w.valid));
        QVERIFY(w.ok->isVisible());
    }
    // With a right answer the double click lands on Valider. During a correction it lands on OK,
    // in the same place.
    QWidget *place = right ? static_cast<QWidget *>(w.valid) : w.ok;
    STEP(pupil.hands.comeBack());
    // The double click is sent to the window at the button's centre, in window coordinates, so it
    // reaches whichever button stands there.
    QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {},
                       place->mapTo(&w, place->rect().center()));

    // The first click acted once: one question was done. The second click did not answer question
    // 2, which still waits with Valider shown.
    QCOMPARE(w.game().current(), 2);
    QCOMPARE(w.game().score(), right ? 1 : 0);
    QCOMPARE(pupil.messages, right ? QStringList{} : QStringList{wrongText});
    QVERIFY(w.valid->isVisible());
    QVERIFY(!w.ok->isVisible());
}

void TestPlay::holdingEnterDoesNotCloseAMessageUnread()
{
    Pupil pupil;
    Tfm &w = pupil.window;
    pupil.useRealMessageBoxes();
    STEP(pupil.start());
    // The slider is never touched, so Valider gives the imprecision box.
    STEP(pupil.chooseLevel(1, Hand::keys));

    // While the box is up: the key held down repeats, then the pupil lets it go and presses it
    // again.
    bool shownAfterRepeats = false;
    bool closedByAPress = false;
    BoxAnswerer answerer;
    answerer.whileEachBoxIsUp([&](MessageBox &box) {
        QVERIFY2(hasTheKeyboard(&box), "the box never took the keyboard");
        QWidget *focus = QApplication::focusWidget();
        for (int i = 0; i < 3; ++i) {
            // The final true marks an auto-repeat: three repeats of the Enter that opened the box,
            // still held down.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(focus, &repeat);
        }
        // The box must survive the repeats and close only on a fresh press after the key goes up.
        shownAfterRepeats = box.isVisible();
        // A key goes up before it can go down again.
        QTest::keyRelease(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Return);
        closedByAPress = !box.isVisible();
    });

    STEP(pupil.hands.tabTo(w.valid));
    STEP(pupil.hands.press(Qt::Key_Return));
    QVERIFY(shownAfterRepeats);
    QVERIFY(closedByAPress);
    // The imprecise try leaves the first question current.
    QCOMPARE(w.game().current(), 1);
}

// Some systems report a tap on one button and a quick tap on another, far away, as a double click
// (Qt 6.8 does, for a touch screen): the second is a press of its own and must act.
void TestPlay::aSecondClickOfAPairFarFromTheFirstStillPresses()
{
    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    // Choosing level 2 brings up the start button (depart) in the same window.
    STEP(pupil.hands.click(w.level2));
    QVERIFY(w.depart->isVisible());

    const QPoint at = w.depart->rect().center();
    // A double-click event with no press before it on depart, as the system reports the second tap
    // of a pair.
    QMouseEvent second(QEvent::MouseButtonDblClick, at, w.depart->mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, {});
    QApplication::sendEvent(w.depart, &second);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.depart->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(w.depart, &release);

    // The lone double-click and release count as a full press: the series starts and Valider waits
    // for an answer.
    QCOMPARE(w.game().stage(), Stage::answering);
    QVERIFY(w.valid->isVisible());
}

QTEST_MAIN(TestPlay)
#include "tst_play.moc"
