#pragma once

// What a child's hurried hands send: keys held down as the X server reports them, and bursts of
// clicks at one spot.

#include <QEvent>
#include <QList>
#include <QPoint>

class QWidget;
class QWindow;

namespace volmik
{

// How the repeats of a held key reach the program.
enum class Repeats {
    flagged,     // a release and a press at one time, both marked as repeats by Qt
    unflagged,   // the same pair, which Qt did not recognise: two ordinary events
    alternating, // under load, Qt recognises some pairs and not others
    pressesOnly, // presses with no release between (XKB's detectable repeat, Wayland)
};

// Where the X server sends a stroke.
enum class Reach {
    focus, // the window that has the keyboard, whose widgets get it from Qt
    // the main window while a box is on its way: the X server gives it the key before the box
    // has taken the keyboard, and Qt drops it, as it drops every key of a window a box blocks
    blockedWindow,
};

struct KeyStroke {
    QEvent::Type type = QEvent::KeyPress;
    bool autoRepeat = false;
    unsigned long time = 0;        // the X server's milliseconds
    Qt::Key key = Qt::Key_unknown; // unknown: the key the stroke is played with
    Reach reach = Reach::focus;
};

// A key pressed at `from` and let go at `until`: the X server repeats it after 500 ms, every
// 33 ms. from < until.
QList<KeyStroke> heldKey(unsigned long from, unsigned long until, Repeats repeats);

// A key pressed at `at` and let go 80 ms later.
QList<KeyStroke> tappedKey(unsigned long at);

// The window system's code of `key` on a PC keyboard, as Qt passes it on in a key event's scan
// code: X's key code, or Windows' scan code.
quint32 keyCode(Qt::Key key);

// Sends one stroke of `key` (or of the stroke's own key) as it reaches the program. To the widget
// that has the keyboard now, as Qt hands it on; when no window is active, to the one `window`
// last gave it to, as a window manager gives the keyboard back to the main window. A stroke
// for the blocked window goes to the program as an X event (on Windows, a key message) for
// `window`, then to Qt, which drops it.
void deliver(Qt::Key key, const KeyStroke &stroke, QWidget *window);

// `clicks` clicks of the left button at `at` in `window`, a press every `every` ms, each
// released 30 ms after its press; the window system makes the pairs it sees into double clicks.
void clickBurst(QWindow *window, QPoint at, int clicks, int every);

// Lets QTest's mouse clock run on by `ms`, as a pupil's pause.
void pause(int ms);

// Keys sent to a window as its window system sends them, each stamped with a clock of its own
// that runs `gap` ms a stroke. QTest stamps keys with the real clock, on which a release and
// the next press may share a millisecond: the way X11 reports a held key's repeat.
class Keyboard
{
public:
    explicit Keyboard(unsigned long gap = 100) : gap_(gap) {}

    void press(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void release(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // Lets the clock run on by `ms` before the next stroke, as a pupil looking at the screen.
    void pause(unsigned long ms) { clock_ += ms; }

private:
    void send(QWindow *window, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers);

    unsigned long gap_;
    unsigned long clock_ = 1'000'000;
};

} // namespace volmik
