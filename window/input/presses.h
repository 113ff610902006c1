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
// again. Keys that move point A are not concerned; their repeats move it steadily.
//
// A press of the mouse or of a finger that lands where the press that changed the screen went
// down is not passed on when it belongs to the same burst (each press within the desktop's
// double-click time and distance of the one before: the clicks the desktop itself counts as one
// gesture) or comes less than `reactionTime` after the change: sooner than anyone can see the
// new screen. A press elsewhere is aimed at what is there and acts. A button held down when the
// screen changes is let go, so its release does not act on the new meaning.
//
// Presses whose time is unknown (zero, as Qt gives events made without one) are judged by the
// key's state and by place only.
class Presses : public QObject
{
    Q_OBJECT
public:
    // Milliseconds: of the order of a human reaction to something seen.
    static constexpr unsigned long reactionTime = 250;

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
