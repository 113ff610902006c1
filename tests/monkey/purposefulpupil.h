#pragma once

#include "childhands.h"

class QWidget;

namespace volmik::monkey
{

// The monkey's purposeful pupil: now and then it plays as a pupil does, reading the answer off the
// screen, so that series come to their end; with care for a whole series now and then.
class PurposefulPupil
{
public:
    PurposefulPupil(Referee &referee, ChildHands &hands)
        : referee_(referee), hands_(hands), chance_(referee.chance)
    {
    }

    void playWithPurpose();

private:
    // Clicks a button where it reacts, or reaches it with Tab and presses Space or Enter.
    void press(QWidget *button);

    bool focusOn(const QWidget *target);

    // Reads the fraction and the unit off the screen, moves the point there (or, now and
    // then, to a wrong graduation or off the graduations) and validates.
    void answer();

    void moveTo(int aim);

    Referee &referee_;
    ChildHands &hands_;
    Chance &chance_;
};

} // namespace volmik::monkey
