#pragma once

#include <QObject>

namespace volmik
{

// One press, one answer: a press acts only on what the pupil saw when pressing.
//
// Keys that answer (Space, Enter, Esc) act once per time they go down. A key held down repeats,
// and on X11 each repeat is a release and a press that share one time; Qt flags the pair as a
// repeat only when the press is already queued as the release is read, which under load it
// often is not. So the key's real state is kept here: a press of a key that is down, a press at
// the very time of that key's release, or a press flagged as a repeat is not passed on. A key
// held across a new screen or a message box never acts on it: it must be let go and pressed
// again. A release the X server gives to the window a box has just blocked, before the box took
// the keyboard, is read from the X event, as Qt drops it: the box never waits for a release that
// has been. Keys that move point A are not concerned; their repeats move it steadily.
//
// Keys and clicks share one rule: a press that comes less than `reactionTime` after a press
// changed the screen was not aimed at the new screen. For a key it is not passed on, whichever
// key or button made the change, and an answering key that goes down while another is down is
// not passed on either: two keys at once answer once. A press of the mouse or of a finger is
// not passed on when it lands where the press that changed the screen went down, sooner than
// `reactionTime` after the change or as part of the burst under way then (presses within the
// desktop's double-click time and distance of the one before, the clicks the desktop itself
// counts as one gesture), which ends a double-click time after the change however many presses
// it had; a press elsewhere is aimed at what is there and acts. A refused press never makes the
// refusal last longer. A button held down when the screen changes is let go, so its release does
// not act on the new meaning.
//
// Presses whose time is unknown (zero, as Qt gives events made without one) are judged by the
// key's state and by place only.
class Presses : public QObject
{
    Q_OBJECT
public:
    // Milliseconds: of the order of a human reaction to something seen.
    static constexpr quint64 reactionTime = 250;

    // Starts judging every press of the program; once is enough, later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Presses(QObject *parent);
};

// The game has changed what a press means: a new screen, a message box shown or closed.
void screenChanged();

} // namespace volmik
