#pragma once

// A pupil at the real window, for the window tests and the tools that play it: reads only what
// the window shows, acts only with its hands (hands.h).

#include "controls.h"
#include "expected.h"
#include "hands.h"
#include "imagebox.h"
#include "reading.h"
#include "screens.h"
#include "seriesplayer.h"
#include "step.h"
#include "texts.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChar>
#include <QGroupBox>
#include <QLabel>
#include <QPoint>
#include <QProgressBar>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>

#include <optional>

class QPointingDevice;
class QWidget;

namespace volmik
{

// Moves point A to `aim` as a pupil does: drags the thumb by the distance through the window,
// then steps with the arrow keys the rest of the way. Fails when the slider does not stand at
// `aim` then.
Outcome dragThenStep(Tfm &window, int aim);

// The window's one fixture, with a pupil who plays and checks what the window shows, acting only
// with its hands: the mouse and the keyboard always, fingers when it is given a touch screen. The
// window is sized `size` when the pupil starts (an empty size keeps the window's own).
class Pupil : public WindowFixture
{
public:
    explicit Pupil(QPointingDevice *touchScreen = nullptr, QSize size = roomForEveryControl,
                   std::optional<unsigned> seed = std::nullopt)
        : WindowFixture(size, seed), hands(window, touchScreen), size_(size)
    {
    }

    // Shows the window; a pupil with fingers leaves its activation to the system, as a touch
    // screen gives no keyboard focus.
    Outcome start();

    Outcome chooseLevel(int level, Hand hand);
    // Brings the started game to `screen` at `level` with `hand`: the level chosen; question
    // `question` answering, those before it answered right; that question's correction; the
    // level choice again after a series answered right.
    Outcome bringTo(Screen screen, int level, Hand hand, int question = 1);
    // Where the fraction on screen lies, in slider positions: read from the captions and
    // from the distance between the marks 0 and 1.
    Outcome readQuestion(int &position);
    int answer() const { return readScreen(window).answer(); }
    QRect thumb() const { return sliderPart(window.potard, QStyle::SC_SliderHandle); }

    // Drags the thumb to where `target` lies, then corrects what the drag missed by keys.
    Outcome dragThumbTo(int target);
    // Drags point A onto `target` in one stroke, and checks that it landed there exactly.
    Outcome placeBy(Grip g, int target);
    Outcome moveTo(int target, Hand hand);
    Outcome validate(Hand hand);
    Outcome acknowledge(Hand hand);

    // Places the point as `answer` says and validates; a wrong answer's correction is
    // acknowledged, an imprecise one is then answered right.
    Outcome play(Answer answer, Hand hand);
    // Plays a series whose answers are written as "RRWRIRRRRR"; `beforeQuestion`, when given,
    // runs before each question with its number.
    Outcome playSeries(const QString &answers, Hand hand,
                       const SeriesPlayer::Hook &beforeQuestion = {});

    Outcome checkLevelChoiceIsBack();
    // What the window shows, control by control.
    QString screen() const;

    Hands hands;

private:
    QSize size_;
};

} // namespace volmik
