#pragma once

// A pupil at the real window, for the window tests and the tools that play it: reads only what
// the window shows, acts only with its hands.

#include "controls.h"
#include "expected.h"
#include "imagebox.h"
#include "reading.h"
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
#include <QString>
#include <QTest>

class QPointingDevice;
class QWidget;

namespace volmik
{

// Moves point A to `aim` as a pupil does: drags the thumb by the distance through the window,
// then steps with the arrow keys the rest of the way. What went wrong when the slider does not
// stand at `aim` then.
[[nodiscard]] QString dragThenStep(Tfm &window, int aim);

// How the pupil acts: the mouse (point A dragged by its thumb), the keyboard, a finger on a
// touch screen that takes point A by its picture or by the band below the slider, or an assistive
// technology that asks the controls' accessible interfaces for their actions and values.
enum class Hand { mouse, keys, fingerOnPointA, fingerBelowSlider, assistive };

// Where a finger takes hold of point A.
enum class Grip { pointA, belowSlider };

// The answer to give: R right, W wrong on a tick, I imprecise.
using Answer = QChar;

// The window's one fixture, with a pupil's hands: the mouse and the keyboard always, fingers when
// it is given a touch screen. A pupil with fingers leaves the window's activation to the system,
// as a touch screen gives no keyboard focus.
class Pupil : public WindowFixture
{
public:
    explicit Pupil(QPointingDevice *touchScreen = nullptr) : touchScreen_(touchScreen) {}

    void start();
    // The offscreen platform leaves no window active once a box has closed, where a window
    // manager gives the activation back to the main window.
    void comeBack();

    void click(QWidget *control);
    void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = {});
    // Presses Tab until the keyboard focus is on `control`.
    void tabTo(QWidget *control);
    // Taps a control of any window. Two taps in a row, even by two pupils, land apart, so that
    // they never make a double tap.
    void tap(QWidget *control);
    // One finger down at `at` (window pixels), moved by `dx` in `steps` moves, lifted.
    void drag(QPoint at, int dx, int steps = 4);
    // Where a finger goes down to move point A by `dx`: on A's picture, or on the band below the
    // slider at the end that leaves the finger room to move.
    QPoint grip(Grip g, int dx) const;
    // Where `local` of a control lies in its window.
    static QPoint inWindow(const QWidget *control, QPoint local);

    // Asks the control's accessible interface for its action (a level button's toggle, another
    // button's press) and waits until the button has acted.
    void assist(QWidget *control);
    // Presses a control with the hand: a click, Tab to it then Enter, a tap or an assistive action.
    void use(QWidget *control, Hand hand);
    void chooseLevel(int level, Hand hand);
    // Where the fraction on screen lies, in slider positions: read from the captions and
    // from the distance between the marks 0 and 1.
    void readQuestion(int &position);
    int answer() const { return readScreen(window).answer(); }
    QRect thumb() const { return sliderPart(window.potard, QStyle::SC_SliderHandle); }

    // Drags the thumb to where `target` lies, then corrects what the drag missed by keys.
    void dragThumbTo(int target);
    // From the nearer end of the slider, by two with the page keys, then by one.
    void keyTo(int target);
    // Drags point A onto `target` in one stroke, and checks that it landed there exactly.
    void placeBy(Grip g, int target);
    // Moves point A through the slider's accessible interface, as an assistive technology does:
    // by its value where it offers one, otherwise by its actions, one graduation at a time.
    void setByValue(int target);
    void moveTo(int target, Hand hand);
    void validate(Hand hand);
    void acknowledge(Hand hand);

    // Places the point as `answer` says and validates; a wrong answer's correction is
    // acknowledged, an imprecise one is then answered right.
    void play(Answer answer, Hand hand);
    // Plays a series whose answers are written as "RRWRIRRRRR".
    void playSeries(const QString &answers, Hand hand);

    void checkLevelChoiceIsBack();
    // What the window shows, control by control.
    QString screen() const;

private:
    QPointingDevice *touchScreen_;
};

} // namespace volmik
