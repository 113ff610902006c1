#pragma once

#include <QImage>
#include <QRect>
#include <QString>

struct _XDisplay;

namespace volmik
{

// A connection to the X display the tests run on, which has no window manager: it finds a
// program's window and does to it what a window manager would.
class XSession
{
public:
    using Window = unsigned long;

    XSession(); // the display named by $DISPLAY
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool isOpen() const { return display_ != nullptr; }
    QSize screenSize() const;

    // The shown top-level window of the process `pid`, or 0 while it has none.
    Window windowOf(qint64 pid) const;
    QString title(Window window) const;
    QRect geometry(Window window) const; // on the screen
    // What the window shows now, as the screen has it.
    QImage grab(Window window) const;

    void moveResize(Window window, const QRect &geometry);
    void movePointer(const QPoint &to);
    void giveFocus(Window window);
    // Focus follows the pointer again, as when the display started.
    void resetFocus();
    // The client message a window manager sends when the close box is clicked.
    void askToClose(Window window);

private:
    _XDisplay *display_;
};

} // namespace volmik
