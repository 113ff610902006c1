#pragma once

#include "outcome.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

struct _XDisplay;

namespace volmik
{

// A connection to the X display the tests run on: it finds a program's windows, reads what a
// window manager says of them, and, where there is none, does to them what one would.
class XSession
{
public:
    using Window = unsigned long;

    // The display with that name, or the one $DISPLAY names.
    explicit XSession(const char *name = nullptr);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool isOpen() const { return display_ != nullptr; }
    // The screen's root window, which grab() reads whole.
    Window root() const;
    QSize screenSize() const;
    // What the window manager leaves to windows (_NET_WORKAREA), else the whole screen.
    QRect workArea() const;

    // A window manager has announced itself on the root window.
    bool hasWindowManager() const;

    // The shown top-level window of the process `pid`, with that title when one is given, or 0
    // while it has none. Framed windows are found inside their window manager's frame.
    Window windowOf(qint64 pid, const QString &title = {}) const;
    QString title(Window window) const;
    // WM_CLASS: the instance and the class name, by which desktops find the window's entry.
    QStringList windowClass(Window window) const;
    // A text property such as _KDE_NET_WM_DESKTOP_FILE; empty when the window has none.
    QString text(Window window, const char *property) const;
    // Some client on the display has named this atom: X programs intern every atom they use.
    bool hasAtom(const char *name) const;
    QRect geometry(Window window) const; // of the client area, on the screen
    // The window manager's frame around the window, from _NET_FRAME_EXTENTS; the client
    // area when it has none.
    QRect frameGeometry(Window window) const;
    // The names of the atoms in a property such as _NET_WM_STATE or _NET_WM_WINDOW_TYPE.
    QStringList atoms(Window window, const char *property) const;
    // A property of 32-bit items, such as _NET_FRAME_EXTENTS or _MOTIF_WM_HINTS.
    QList<unsigned long> cardinals(Window window, const char *property) const;
    Window transientFor(Window window) const;
    Window focused() const;
    // What the window shows now, as the screen has it.
    QImage grab(Window window) const;

    void moveResize(Window window, const QRect &geometry);
    void movePointer(const QPoint &to);
    // Presses or lets go of the left mouse button where the pointer is, as a hand does.
    Outcome holdLeftButton(bool down);
    void giveFocus(Window window);
    // Focus follows the pointer again, as when the display started.
    void resetFocus();
    // The client message a window manager sends when the close box is clicked.
    void askToClose(Window window);
    // What a pager or a click on the frame's close box asks the window manager.
    void askWindowManagerToClose(Window window);
    // Asks the window manager to add or remove states such as _NET_WM_STATE_MAXIMIZED_VERT.
    void changeState(Window window, bool add, const char *first, const char *second = nullptr);
    // Presses the keys (X key names such as "Alt_L", "F4") together, as a keyboard would,
    // to whatever window has the focus; the window manager sees them first.
    Outcome pressChord(const QStringList &keys);

private:
    Window findWindow(Window under, qint64 pid, const QString &title) const;

    _XDisplay *display_;
};

} // namespace volmik
