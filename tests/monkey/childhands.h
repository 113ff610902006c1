#pragma once

#include "hands.h"
#include "hurry.h"
#include "referee.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <array>
#include <deque>
#include <map>

namespace volmik::monkey
{

// The monkey's hands on the window, a child's: the mouse, the keyboard held as the X server
// reports it, fingers on a touch screen, an assistive technology's actions, the window's frame;
// and the ways it closes the game's boxes. Each act goes through the referee; what a pupil's
// hands do alike, the drive's hands do.
class ChildHands
{
public:
    // Answers the referee's boxes, and lets go of all it held when a new window opens.
    explicit ChildHands(Referee &referee);

    // Every control, in the order they are created.
    std::array<QWidget *, controlCount> controls() const;

    // The part of the window through which the canvas is seen, in window coordinates.
    QRect viewport() const;

    QRect seenPart(const QWidget *w) const;

    QRect thumb() const;

    // Answers the box that is up as the seed says: Enter, Esc, a click or a tap on OK.
    void answerBox(MessageBox &box);

    // The window's controls the pupil acts on, for an assistive technology to try.
    QList<QWidget *> actionable() const;

    // One action an assistive technology offers on a control. A child tries controls that offer
    // none too: nothing comes of those, which the referee checks.
    void assistOn(QWidget *target, const QString &what);

    QString assistiveAction(const QWidget *target);

    // A second client acts on the window behind a box: nothing may come of it.
    void assistBehindBox();

    // An assistive technology acts on any control, shown or hidden; only a shown one answers.
    void assist();

    void clickAt(QPoint at, const QString &what, bool surely = false);

    // Children double-click buttons: the second click must not act on what the first showed.
    void doubleClickAt(QPoint at, const QString &what);

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {});

    // Presses the thumb, moves through `path` and releases at its end.
    void drag(const QList<QPoint> &path);

    bool thumbInSight() const;

    void pressedAt(QPoint at);

    // Where a finger takes hold of point A, as far as it shows: 20 pixels around the slider,
    // and point A's picture.
    QRect band() const;

    QPoint randomIn(const QRect &r);

    // A point on a control that shows, or a null point when none shows.
    QPoint onSomeControl();

    enum class Finger { down, move, up };

    struct Change {
        int id;
        Finger kind;
        QPoint at;
    };

    // One frame of touch events: the fingers in `changes` go down, move or lift, the others
    // that are down are reported where they are. Unless told, it may only move point A.
    void touchFrame(const QList<Change> &changes,
                    const Expect &expect = {nullptr, false, false, true});

    // The window system takes the touch away, as it does for a gesture of its own.
    void cancelTouch(const Expect &expect);

    QPoint inside(QPoint p) const;

    // The drive's hands on the window that is open, with the monkey's touch screen.
    volmik::Hands pupilsHands() const;

    // Taps a button with purpose, away from where the last click or tap went down so that the
    // two never make a double click.
    void tap(QWidget *button);

    // Drags point A by `distance` with one finger, from point A or from the band below the
    // slider; false when neither lets the finger stay in sight.
    bool touchDrag(int distance);

    void changeWindow();

    // The fingers down, where they are.
    std::map<int, QPoint> &fingers() { return fingers_; }

private:
    Referee &referee_;
    Chance &chance_;
    Qt::Key held_ = Qt::Key_unknown; // a key down whose release has not been sent yet
    Keyboard keyboard_;
    std::map<int, QPoint> fingers_; // the fingers down, where they are
    std::deque<QPoint> presses_;    // where the last clicks and fingers went down
};

} // namespace volmik::monkey
