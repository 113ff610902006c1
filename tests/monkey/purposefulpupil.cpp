/*
 * Plays one purposeful move per call: playWithPurpose looks at the screen the referee last
 * observed and either presses the button that moves the game on or answers the question. Every
 * press goes through the shared hands in one of three ways: a tap, a click where the button
 * reacts, or focus by Tab followed by Space or Enter. focusOn and moveTo loop only while the
 * referee has not failed, since each hand action is an event the referee checks. answer reads the
 * fraction off the screen, sometimes shifts the aim, moves the point and validates only if nothing
 * else changed meanwhile.
 */
#include "purposefulpupil.h"

#include "controls.h"
#include "expected.h"
#include "reading.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>

namespace volmik::monkey
{

void PurposefulPupil::playWithPurpose()
{
    const Tfm &w = *referee_.window();
    switch (referee_.state().seen.screen) {
    case Screen::welcome:
    case Screen::levelChoiceAgain: {
        // chance_.below(3) gives 0 to 2, so the level pressed is 1 to 3.
        return press(levelButton(w, 1 + chance_.below(3)));
    }
    case Screen::levelChosen:
        return press(w.depart);
    case Screen::answering:
        return answer();
    case Screen::correction:
        return press(w.ok);
    case Screen::none:
        return; // observe() has failed the run already
    }
}

void PurposefulPupil::press(QWidget *button)
{
    // The part of the button in sight; when it is empty the tap route is skipped.
    const QRect part = hands_.seenPart(button);
    // The level buttons react on their circle and their text, at the left.
    const QPoint spot = qobject_cast<QRadioButton *>(button) ? QPoint(8, button->height() / 2)
                                                             : button->rect().center();
    // Clicks are given in window coordinates, so the reacting spot is mapped from the button to
    // the window.
    const QPoint at = button->mapTo(referee_.window(), spot);
    // One time in four, a tap when any part of the button is in sight; otherwise, two times in
    // three, a click, but only if the reacting spot itself is in sight; else the keyboard route,
    // which gives up when focus cannot reach the button.
    if (chance_.below(4) == 0 && !part.isEmpty())
        return hands_.tap(button);
    if (chance_.below(3) != 0 && part.contains(at))
        return hands_.clickAt(at, nameOf(button), true);
    if (!focusOn(button))
        return;
    hands_.key(chance_.below(2) == 0 ? Qt::Key_Space : Qt::Key_Return);
}

bool PurposefulPupil::focusOn(const QWidget *target)
{
    // The direction is drawn once, so every Tab of one call goes the same way, forward or backward
    // with Shift.
    const bool back = chance_.below(2) == 0;
    for (int n = 0; n < 12 && !referee_.failed(); ++n) {
        if (referee_.window()->focusWidget() == target)
            return true;
        hands_.key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::KeyboardModifiers());
        // The slider takes focus only while answering, so once a Tab has led off that screen,
        // tabbing to it is abandoned.
        if (referee_.state().seen.screen != Screen::answering &&
            target == referee_.window()->potard)
            return false;
    }
    return referee_.window()->focusWidget() == target;
}

void PurposefulPupil::answer()
{
    const Tfm &w = *referee_.window();
    const Seen question = referee_.state().seen;
    const Reading r = readScreen(w);
    // The slider position of the right answer: 3/4 with a unit of 240 gives 3 * 240 / 4 = 180.
    // qMax keeps a zero denominator read off the screen from dividing by zero.
    const int right = r.numerator * r.unit / qMax(1, r.denominator);
    const int tick = expected::ticks[referee_.state().level];
    int aim = right;
    // A careful series always rolls 100, so it always aims at the right answer.
    const int roll = referee_.careful() ? 100 : chance_.below(100);
    // Rolls 0 to 9 aim one graduation off: up when right + tick stays within 900 and either right
    // is below one tick or a coin says so, else down. Rolls 10 to 17 aim one off any graduation:
    // right 900 gives 899, right 180 gives 181.
    if (roll < 10)
        aim = right + tick <= 900 && (right < tick || chance_.below(2) == 0) ? right + tick
                                                                             : right - tick;
    else if (roll < 18)
        aim = right < 900 ? right + 1 : right - 1;
    moveTo(aim);
    // Validates only if moving left the same question on screen and the slider exactly at the aim.
    if (referee_.state().seen == question && w.potard->value() == aim)
        press(w.valid);
}

void PurposefulPupil::moveTo(int aim)
{
    const Tfm &w = *referee_.window();
    // At most two pointer attempts, stopping at the aim, at a failure, or when the screen is no
    // longer answering.
    for (int tries = 0; tries < 2 && !referee_.failed() && w.potard->value() != aim; ++tries) {
        if (referee_.state().seen.screen != Screen::answering)
            return;
        const int distance = aim - w.potard->value();
        const QPoint from = hands_.thumb().center();
        const QPoint to = from + QPoint(distance, 0);
        // One time in three a touch drag; when it was made, the next try checks the slider again,
        // and when it was not, the mouse is used.
        if (chance_.below(3) == 0 && hands_.touchDrag(distance))
            continue;
        // A mouse drag needs the thumb and its target inside the viewport and passes through the
        // halfway point. Otherwise the window is restored or resized, so that the next try may see
        // the thumb.
        if (hands_.thumbInSight() && hands_.viewport().contains(to) && !to.isNull()) {
            hands_.drag({from + QPoint(distance / 2, 0), to});
        } else if (referee_.window()->isMaximized()) {
            ++referee_.stats().windowChanges;
            referee_.send(QStringLiteral("restore"), [this] { referee_.window()->showNormal(); });
        } else {
            ++referee_.stats().windowChanges;
            referee_.send(QStringLiteral("resize to 1040x680"),
                          [this] { referee_.window()->resize(1040, 680); });
        }
    }
    if (w.potard->value() == aim || !focusOn(w.potard))
        return;
    // At most 40 keys toward the aim: Page Up or Page Down while two or more away, then an arrow
    // key for the last step of one.
    for (int n = 0; n < 40 && !referee_.failed() && w.potard->value() != aim; ++n) {
        const int distance = aim - w.potard->value();
        if (distance >= 2)
            hands_.key(Qt::Key_PageUp);
        else if (distance <= -2)
            hands_.key(Qt::Key_PageDown);
        else
            hands_.key(distance > 0 ? Qt::Key_Right : Qt::Key_Left);
    }
}

} // namespace volmik::monkey
