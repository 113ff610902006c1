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
    const Tfm &w = *window_;
    switch (state_.seen.screen) {
    case Screen::welcome:
    case Screen::levelChoiceAgain: {
        return press(levelButton(w, 1 + below(3)));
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
    const QRect part = seenPart(button);
    // The level buttons react on their circle and their text, at the left.
    const QPoint spot = qobject_cast<QRadioButton *>(button) ? QPoint(8, button->height() / 2)
                                                             : button->rect().center();
    const QPoint at = button->mapTo(window_, spot);
    if (below(4) == 0 && !part.isEmpty())
        return tap(button);
    if (below(3) != 0 && part.contains(at))
        return clickAt(at, nameOf(button), true);
    if (!focusOn(button))
        return;
    key(below(2) == 0 ? Qt::Key_Space : Qt::Key_Return);
}

bool PurposefulPupil::focusOn(const QWidget *target)
{
    const bool back = below(2) == 0;
    for (int n = 0; n < 12 && failure_.isEmpty(); ++n) {
        if (window_->focusWidget() == target)
            return true;
        key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::KeyboardModifiers());
        if (state_.seen.screen != Screen::answering && target == window_->potard)
            return false;
    }
    return window_->focusWidget() == target;
}

void PurposefulPupil::answer()
{
    const Tfm &w = *window_;
    const Seen question = state_.seen;
    const Reading r = readScreen(w);
    const int right = r.numerator * r.unit / qMax(1, r.denominator);
    const int tick = expected::ticks[state_.level];
    int aim = right;
    const int roll = careful_ ? 100 : below(100);
    if (roll < 10)
        aim = right + tick <= 900 && (right < tick || below(2) == 0) ? right + tick : right - tick;
    else if (roll < 18)
        aim = right < 900 ? right + 1 : right - 1;
    moveTo(aim);
    if (state_.seen == question && w.potard->value() == aim)
        press(w.valid);
}

void PurposefulPupil::moveTo(int aim)
{
    const Tfm &w = *window_;
    for (int tries = 0; tries < 2 && failure_.isEmpty() && w.potard->value() != aim; ++tries) {
        if (state_.seen.screen != Screen::answering)
            return;
        const int distance = aim - w.potard->value();
        const QPoint from = thumb().center();
        const QPoint to = from + QPoint(distance, 0);
        if (below(3) == 0 && touchDrag(distance))
            continue;
        if (thumbInSight() && viewport().contains(to) && !to.isNull()) {
            drag({from + QPoint(distance / 2, 0), to});
        } else if (window_->isMaximized()) {
            ++stats_.windowChanges;
            send(QStringLiteral("restore"), [this] { window_->showNormal(); });
        } else {
            ++stats_.windowChanges;
            send(QStringLiteral("resize to 1040x680"), [this] { window_->resize(1040, 680); });
        }
    }
    if (w.potard->value() == aim || !focusOn(w.potard))
        return;
    for (int n = 0; n < 40 && failure_.isEmpty() && w.potard->value() != aim; ++n) {
        const int distance = aim - w.potard->value();
        if (distance >= 2)
            key(Qt::Key_PageUp);
        else if (distance <= -2)
            key(Qt::Key_PageDown);
        else
            key(distance > 0 ? Qt::Key_Right : Qt::Key_Left);
    }
}

} // namespace volmik::monkey
