/*
 * Scripts a pupil's play against the real window. It reads the fraction and the marks off the
 * screen, moves point A with the chosen hand, validates, and checks what the window shows after
 * each step. play handles one question and chooses the placement by answer letter; playSeries
 * feeds play through SeriesPlayer, and bringTo chains chooseLevel and play to reach a given
 * screen. Each step returns an Outcome, and the ENSURE macros end a step at its first failed
 * check, so the later steps of a chain do not run. Message checks run only while recording()
 * holds, on the messages added since the step began.
 */
#include "pupil.h"

#include "colours.h"
#include "imagebox.h"
#include "numberline.h"
#include "texts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QWindow>

namespace volmik
{

// Maps the thumb's centre into window coordinates and drags it sideways by aim minus the current
// value, with one move through the midpoint. Arrow keys then close the gap, with at most twenty
// presses. Example: value 300 and aim 320, with the drag landing at 317, leave three Right
// presses.
Outcome dragThenStep(Tfm &window, int aim)
{
    QWindow *handle = window.windowHandle();
    TrackBar *slider = window.potard;
    const QPoint from =
        slider->mapTo(&window, sliderPart(slider, QStyle::SC_SliderHandle).center());
    const QPoint to = from + QPoint(aim - slider->value(), 0);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, (from + to) / 2);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    for (int n = 0; n < 20 && slider->value() != aim; ++n)
        QTest::keyClick(handle, slider->value() < aim ? Qt::Key_Right : Qt::Key_Left);
    ENSURE(slider->value() == aim, QStringLiteral("point A did not reach %1").arg(aim));
    return {};
}

Outcome Pupil::start()
{
    // By default large enough for every control, as the maximized window is on a usual screen.
    if (!size_.isEmpty())
        window.resize(size_);
    // Only a pupil with no touch screen asks open to activate the window.
    ENSURE_DONE(open(/*active=*/hands.touchScreen() == nullptr));
    return {};
}

// The level button comes first, then depart; the slider showing is the sign that the series began.
Outcome Pupil::chooseLevel(int level, Hand hand)
{
    ENSURE_DONE(hands.use(levelButton(window, level), hand));
    ENSURE_DONE(hands.use(window.depart, hand));
    ENSURE(window.potard->isVisible(),
           QStringLiteral("no slider once level %1 was chosen and the series started").arg(level));
    return {};
}

// Each screen is reached by doing all that the earlier ones need. levelChosen stops after the
// level button, and levelChoiceAgain after a whole series answered right. answering stops after
// the questions before `question`, and the correction screen after one wrong answer to it.
Outcome Pupil::bringTo(Screen screen, int level, Hand hand, int question)
{
    if (screen == Screen::welcome)
        return {};
    if (screen == Screen::levelChosen) {
        ENSURE_DONE(hands.use(levelButton(window, level), hand));
        ENSURE(window.depart->isVisible(),
               QStringLiteral("no Nouvelle s\u00e9rie once level %1 was chosen").arg(level));
        return {};
    }
    ENSURE_DONE(chooseLevel(level, hand));
    if (screen == Screen::levelChoiceAgain) {
        ENSURE_DONE(playSeries(QStringLiteral("RRRRRRRRRR"), hand));
        return {};
    }
    for (int i = 1; i < question; ++i)
        ENSURE_DONE(play('R', hand));
    ENSURE_EQUAL(window.game().current(), question);
    if (screen == Screen::answering)
        return {};
    int right = 0;
    ENSURE_DONE(readQuestion(right));
    const int tick = expected::ticks[window.game().level()];
    // One tick from the answer, to the right unless that passes 900: an answer at 880 with a tick
    // of 40 goes to 840.
    ENSURE_DONE(moveTo(right + tick <= 900 ? right + tick : right - tick, hand));
    // Marks the message list, so only the messages of this validation are compared.
    const qsizetype before = messages.size();
    ENSURE_DONE(validate(hand));
    if (recording())
        ENSURE_EQUAL(messages.mid(before), QStringList{wrongText});
    ENSURE(window.ok->isVisible(), QStringLiteral("no OK after a wrong answer"));
    return {};
}

Outcome Pupil::readQuestion(int &position)
{
    ENSURE(window.nume->isVisible() && window.deno->isVisible(),
           QStringLiteral("the fraction is not shown"));
    ENSURE(window.l01->isVisible() && window.l02->isVisible(),
           QStringLiteral("the marks 0 and 1 are not shown"));
    const Reading r = readScreen(window);
    ENSURE(r.numerator > 0 && r.denominator > 0,
           QStringLiteral("the fraction reads %1/%2").arg(r.numerator).arg(r.denominator));
    // numerator times unit must divide by the denominator, so the answer is an exact slider
    // position: 3/4 with a unit of 400 reads 300.
    ENSURE_EQUAL(r.numerator * r.unit % r.denominator, 0);
    position = r.answer();
    ENSURE(position <= window.potard->maximum(),
           QStringLiteral("the fraction lies at %1, past the slider's end %2")
               .arg(position)
               .arg(window.potard->maximum()));
    return {};
}

Outcome Pupil::dragThumbTo(int target)
{
    TrackBar *slider = window.potard;
    ENSURE_DONE(hands.dragThumbTowards(target));
    // The drag may land up to 3 positions off, and the slider must have the focus so that the
    // arrow keys reach it. Example: target 250, a landing at 248, miss 2, so two Right presses.
    const int miss = target - slider->value();
    ENSURE(qAbs(miss) <= 3,
           QStringLiteral("the drag to %1 landed at %2").arg(target).arg(slider->value()));
    ENSURE_EQUAL(QApplication::focusWidget(), static_cast<QWidget *>(slider));
    ENSURE_DONE(hands.press(miss > 0 ? Qt::Key_Right : Qt::Key_Left, qAbs(miss)));
    return {};
}

Outcome Pupil::placeBy(Grip g, int target)
{
    const int dx = target - window.potard->value();
    // The grip depends on g and on the distance, and the drag moves by dx. No keys correct it
    // here, so the landing must be exact and the thumb released.
    ENSURE_DONE(hands.drag(hands.grip(g, dx), dx));
    ENSURE_EQUAL(window.potard->value(), target);
    ENSURE_EQUAL(window.pt->x(), target + expected::pointOffset);
    ENSURE(!window.potard->isSliderDown(), QStringLiteral("the thumb stayed down after the drag"));
    return {};
}

Outcome Pupil::moveTo(int target, Hand hand)
{
    if (hand == Hand::mouse) {
        ENSURE_DONE(dragThumbTo(target));
    } else if (hand == Hand::keys) {
        ENSURE_DONE(hands.keyTo(target));
    } else if (hand == Hand::assistive) {
        ENSURE_DONE(hands.setByValue(target));
        QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(window.potard);
        // The accessible value is checked only when the slider offers a value interface.
        if (QAccessibleValueInterface *value = slider->valueInterface())
            ENSURE_EQUAL(value->currentValue().toInt(), target);
    } else {
        ENSURE_DONE(
            placeBy(hand == Hand::fingerOnPointA ? Grip::pointA : Grip::belowSlider, target));
    }
    // Every hand must leave the slider at target, with point A drawn pointOffset beyond it.
    ENSURE_EQUAL(window.potard->value(), target);
    ENSURE_EQUAL(window.pt->x(), target + expected::pointOffset);
    return {};
}

Outcome Pupil::validate(Hand hand)
{
    ENSURE_DONE(hands.use(window.valid, hand));
    return {};
}

Outcome Pupil::acknowledge(Hand hand)
{
    if (hand == Hand::keys) {
        // Return reaches OK only when OK has the focus, so the focus is checked first.
        ENSURE_EQUAL(QApplication::focusWidget(), static_cast<QWidget *>(window.ok));
        ENSURE_DONE(hands.press(Qt::Key_Return));
    } else {
        ENSURE_DONE(hands.use(window.ok, hand));
    }
    return {};
}

Outcome Pupil::play(Answer answer, Hand hand)
{
    int right = 0;
    ENSURE_DONE(readQuestion(right));
    const int question = window.game().current();
    const int tick = expected::ticks[window.game().level()];
    const qsizetype before = messages.size();
    // An imprecise answer sits one position past the answer. It turns the disc red, brings the
    // imprecision message and keeps the same question, then goes on as a right answer.
    if (answer == 'I') {
        ENSURE_DONE(moveTo(right + 1, hand));
        ENSURE_EQUAL(window.preciz->colour(), expected::red);
        ENSURE_DONE(validate(hand));
        if (recording())
            ENSURE_EQUAL(messages.mid(before), QStringList{imprecisionText});
        ENSURE_EQUAL(window.game().current(), question);
        answer = 'R';
    }
    // A wrong answer is one tick off, and the disc shows it lime like a right one. Validation must
    // bring the correction: OK shown, pt2 at the right place, pt left at the wrong one, and
    // Valider hidden.
    if (answer == 'W') {
        const int misplaced = right + tick <= 900 ? right + tick : right - tick;
        ENSURE_DONE(moveTo(misplaced, hand));
        ENSURE_EQUAL(window.preciz->colour(), expected::lime);
        ENSURE_DONE(validate(hand));
        if (recording())
            ENSURE_EQUAL(messages.mid(before), QStringList{wrongText});
        ENSURE(window.ok->isVisible() && window.pt2->isVisible(),
               QStringLiteral("no correction (OK and the correction point) after a wrong answer"));
        ENSURE(!window.valid->isVisible(),
               QStringLiteral("Valider still shown with the correction"));
        ENSURE_EQUAL(window.pt2->x(), right + expected::pointOffset);
        ENSURE_EQUAL(window.pt->x(), misplaced + expected::pointOffset);
        ENSURE_DONE(acknowledge(hand));
        return {};
    }
    ENSURE_DONE(moveTo(right, hand));
    ENSURE_EQUAL(window.preciz->colour(), expected::lime);
    // Gauge and score are read before validating, so each can be checked to rise by one.
    const int gauge = window.jarre->value();
    const int score = window.game().score();
    ENSURE_DONE(validate(hand));
    // The counts are checked only before the last question of a series, since after it the game
    // moves on.
    if (question < expected::questionsInASeries) {
        ENSURE_EQUAL(window.game().current(), question + 1);
        ENSURE_EQUAL(window.jarre->value(), gauge + 1);
        ENSURE_EQUAL(window.game().score(), score + 1);
    }
    return {};
}

Outcome Pupil::playSeries(const QString &answers, Hand hand,
                          const SeriesPlayer::Hook &beforeQuestion)
{
    // The answerer first checks that the game is at the question SeriesPlayer gives, then runs the
    // hook and plays. The hook runs inside the answerer, not as SeriesPlayer's own hook.
    const SeriesPlayer series([this, hand, &beforeQuestion](int question, Answer answer) {
        ENSURE_EQUAL(window.game().current(), question);
        if (beforeQuestion)
            ENSURE_DONE(beforeQuestion(question));
        ENSURE_DONE(play(answer, hand));
        return Outcome();
    });
    ENSURE_DONE(series.play(answers));
    return {};
}

Outcome Pupil::checkLevelChoiceIsBack()
{
    // The level choice must show its caption and all three buttons, with everything of a series
    // hidden, no level checked and the gauge back at 0.
    for (QWidget *w :
         {static_cast<QWidget *>(window.asklevel), static_cast<QWidget *>(window.level1),
          static_cast<QWidget *>(window.level2), static_cast<QWidget *>(window.level3)})
        ENSURE(w->isVisible(), w->objectName() + " is not shown");
    for (QWidget *w :
         {static_cast<QWidget *>(window.depart), static_cast<QWidget *>(window.welcome),
          static_cast<QWidget *>(window.potard), static_cast<QWidget *>(window.valid),
          static_cast<QWidget *>(window.ok), static_cast<QWidget *>(window.jarre)})
        ENSURE(!w->isVisible(), w->objectName() + " is shown");
    for (LevelButton *button : levelButtons(window))
        ENSURE(!button->isChecked(), button->objectName() + " is checked");
    ENSURE_EQUAL(window.jarre->value(), 0);
    return {};
}

QString Pupil::screen() const
{
    QStringList lines;
    // Only named widgets directly under the canvas, in child order; a hidden one gives no
    // position.
    for (QObject *child : window.canvas()->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->objectName().isEmpty())
            continue;
        QString line = w->objectName();
        line += w->isVisible() ? QStringLiteral(" at %1").arg(w->x()) : " hidden";
        if (auto *label = qobject_cast<QLabel *>(w))
            line += " '" + label->text() + "'";
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->isChecked())
            line += " checked";
        lines << line;
    }
    lines << "disc " + window.preciz->colour().name();
    lines << QStringLiteral("gauge %1").arg(window.jarre->value());
    lines << QStringLiteral("slider %1").arg(window.potard->value());
    return lines.join('\n');
}

} // namespace volmik
