#pragma once

// A pupil's hands at the real window: they act, with the mouse, the keys, fingers on a touch
// screen or an assistive technology, and fail only when they cannot act; what follows an act is
// the pupil's to check.

#include "jeu.h"
#include "outcome.h"

#include <QPoint>
#include <QString>
#include <Qt>

class QPointingDevice;
class QSlider;
class QWidget;

namespace volmik
{

// How the pupil acts: the mouse (point A dragged by its thumb), the keyboard, a finger on a
// touch screen that takes point A by its picture or by the band below the slider, or an assistive
// technology that asks the controls' accessible interfaces for their actions and values.
enum class Hand { mouse, keys, fingerOnPointA, fingerBelowSlider, assistive };

// Where a finger takes hold of point A.
enum class Grip { pointA, belowSlider };

// The mouse and the keyboard always, fingers when given a touch screen. Hands with fingers leave
// the window's activation to the system, as a touch screen gives no keyboard focus.
class Hands
{
public:
    explicit Hands(Tfm &window, QPointingDevice *touchScreen = nullptr)
        : window_(window), touchScreen_(touchScreen)
    {
    }

    QPointingDevice *touchScreen() const { return touchScreen_; }

    // The offscreen platform leaves no window active once a box has closed, where a window
    // manager gives the activation back to the main window.
    Outcome comeBack();

    Outcome click(QWidget *control);
    Outcome press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = {});
    // Presses Tab until the keyboard focus is on `control`.
    Outcome tabTo(QWidget *control);
    // Taps a control of any window. Two taps in a row, even by two pupils, land apart, so that
    // they never make a double tap.
    Outcome tap(QWidget *control);
    // One finger down at `at` (window pixels), moved by `dx` in `steps` moves, lifted.
    Outcome drag(QPoint at, int dx, int steps = 4);
    // Where a finger goes down to move point A by `dx`: on A's picture, or on the band below the
    // slider at the end that leaves the finger room to move.
    QPoint grip(Grip g, int dx) const;
    // Where `local` of a control lies in its window.
    static QPoint inWindow(const QWidget *control, QPoint local);

    // Asks the control's accessible interface for its action (a level button's toggle, another
    // button's press) and waits until the button has acted.
    Outcome assist(QWidget *control);
    // Presses a control with the hand: a click, Tab to it then Enter, a tap or an assistive action.
    Outcome use(QWidget *control, Hand hand);

    // Presses the thumb, moves it in four moves to where `target` lies and lets it go.
    Outcome dragThumbTowards(int target);
    // From the nearer end of the slider, by two with the page keys, then by one.
    Outcome keyTo(int target);
    // Moves point A through the slider's accessible interface, as an assistive technology does:
    // by its value where it offers one, otherwise by its actions, one graduation at a time.
    Outcome setByValue(int target);

    // What another program, or the window system, can send a control whether it shows or not;
    // those that fail found no such way on the control at all.

    // The action named `action` (QAccessibleActionInterface's) of its accessible interface.
    static Outcome offerAction(QWidget *control, const QString &action);
    // Its accessible value set to `value`.
    static Outcome offerValue(QWidget *control, int value);
    // QAbstractButton::click(), as a program calls it.
    static Outcome callClick(QWidget *control);
    // A click of the left button in its middle, sent to it.
    static void sendClick(QWidget *control);
    // A key sent to it, whoever has the keyboard.
    static void sendKey(QWidget *control, Qt::Key key);
    // Its thumb pressed, moved by `dx` and let go, sent to the slider.
    static Outcome sendThumbDrag(QWidget *control, int dx);

private:
    Tfm &window_;
    QPointingDevice *touchScreen_;
};

} // namespace volmik
