/*
 * Wraps one Xlib connection, opened by the constructor and closed by the destructor, behind
 * queries and actions for the tests. Reads go through cardinals, title and text, which fetch
 * window properties, while windowOf walks the window tree recursively by _NET_WM_PID and WM_CLASS.
 * Every action except askToClose ends with XSync, so the server has handled it before the call
 * returns. The methods use display_ without checking it, so callers test isOpen() first. The error
 * handler installed at construction swallows every X error, so failures show up only as false
 * returns or empty results.
 */
#include "xsession.h"

#include "closerequest.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace volmik
{

namespace
{

// Windows come and go while they are looked at; a vanished one is skipped, not fatal.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Counts the zero bits below a colour mask's lowest set bit, the shift that moves that channel
// down to bit 0: 0x00ff00 gives 8. A zero mask gives 0.
int lowestBit(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

XSession::XSession(const char *name) : display_(XOpenDisplay(name))
{
    // Xlib keeps one handler for the whole process, set here even when the display did not open.
    XSetErrorHandler(ignoreErrors);
}

XSession::~XSession()
{
    if (display_)
        XCloseDisplay(display_);
}

QSize XSession::screenSize() const
{
    const int screen = DefaultScreen(display_);
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

QRect XSession::workArea() const
{
    // _NET_WORKAREA holds x, y, width and height for each desktop; only the first desktop's four
    // values are used.
    const QList<unsigned long> area = cardinals(DefaultRootWindow(display_), "_NET_WORKAREA");
    if (area.size() < 4)
        return QRect(QPoint(0, 0), screenSize());
    return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

bool XSession::hasWindowManager() const
{
    // The root names a check window, which must name itself in the same property: root says
    // 0x400001 and 0x400001 says 0x400001. A property left by a window manager that has exited
    // points to a destroyed window, whose read comes back empty and differs.
    const QList<unsigned long> check =
        cardinals(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK");
    return !check.isEmpty() && cardinals(check.first(), "_NET_SUPPORTING_WM_CHECK") == check;
}

XSession::Window XSession::windowOf(qint64 pid, const QString &title) const
{
    return findWindow(DefaultRootWindow(display_), pid, title);
}

// Depth-first search below `under` that stops at the first match. A viewable child with exactly
// this pid and a WM_CLASS is a candidate, and matches when no title was asked or its _NET_WM_NAME
// equals it. Otherwise the root's children are always searched, as frames carry no pid, and deeper
// children only when they have no pid property.
XSession::Window XSession::findWindow(Window under, qint64 pid, const QString &wanted) const
{
    ::Window root = 0, parent = 0;
    ::Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, under, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    // The loop also ends when a recursive call has found the window.
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        // With errors ignored, a window destroyed meanwhile makes XGetWindowAttributes fail and is
        // skipped like an unmapped one.
        if (!XGetWindowAttributes(display_, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        const QList<unsigned long> owner = cardinals(children[i], "_NET_WM_PID");
        // Qt also maps small helper windows; only the real one has a class.
        XClassHint hint{};
        // A pid-matching window without a class hint falls through to the branches below, so it is
        // still searched when it is a child of the root.
        if (owner.size() == 1 && qint64(owner.first()) == pid &&
            XGetClassHint(display_, children[i], &hint)) {
            // The hint is only a test; its strings are freed at once.
            XFree(hint.res_name);
            XFree(hint.res_class);
            if (wanted.isNull() || title(children[i]) == wanted)
                found = children[i];
        } else if (under == DefaultRootWindow(display_)) {
            // A window manager's frame holds the client, one or two levels down.
            found = findWindow(children[i], pid, wanted);
        } else if (owner.isEmpty()) {
            // Below the top level, windows carrying their own pid are not descended into.
            found = findWindow(children[i], pid, wanted);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Reads up to 1024 32-bit items of any type; a missing property, a failed read or an 8- or 16-bit
// format gives an empty list.
QList<unsigned long> XSession::cardinals(Window window, const char *property) const
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    QList<unsigned long> values;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto *longs = reinterpret_cast<const unsigned long *>(data);
        values = QList<unsigned long>(longs, longs + items);
    }
    if (data)
        XFree(data);
    return values;
}

// Each item is taken as an atom id; an id the server cannot name gives an empty string, so there
// is still one entry per item.
QStringList XSession::atoms(Window window, const char *property) const
{
    QStringList names;
    for (unsigned long atom : cardinals(window, property)) {
        char *name = XGetAtomName(display_, Atom(atom));
        names << QString::fromLatin1(name ? name : "");
        if (name)
            XFree(name);
    }
    return names;
}

XSession::Window XSession::transientFor(Window window) const
{
    ::Window owner = 0;
    // 0 when the window has no WM_TRANSIENT_FOR.
    return XGetTransientForHint(display_, window, &owner) ? owner : 0;
}

XSession::Window XSession::focused() const
{
    ::Window focus = 0;
    int revert = 0;
    // The focus may be None or PointerRoot rather than a real window.
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

QString XSession::title(Window window) const
{
    // Only a UTF8_STRING _NET_WM_NAME is read; a window with just WM_NAME gives an empty title.
    const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    QString text;
    if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &data) == Success &&
        data) {
        // For 8-bit data, items counts bytes.
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(items));
        XFree(data);
    }
    return text;
}

QStringList XSession::windowClass(Window window) const
{
    XClassHint hint{};
    if (!XGetClassHint(display_, window, &hint))
        return {};
    const QStringList names{QString::fromLocal8Bit(hint.res_name),
                            QString::fromLocal8Bit(hint.res_class)};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return names;
}

QString XSession::text(Window window, const char *property) const
{
    const Atom name = XInternAtom(display_, property, False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    QString text;
    if (XGetWindowProperty(display_, window, name, 0, 1024, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
        // Only 8-bit properties are decoded, as UTF-8; 16- or 32-bit ones give empty text.
        if (format == 8)
            text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(items));
        XFree(data);
    }
    return text;
}

bool XSession::hasAtom(const char *name) const
{
    // With only_if_exists True the atom is looked up, not created, so this check cannot make its
    // own answer true.
    return XInternAtom(display_, name, True) != None;
}

XSession::Window XSession::root() const
{
    return DefaultRootWindow(display_);
}

// The origin is translated to root coordinates, giving the client's place on screen; the size
// comes from its attributes. An empty rect means the window is gone.
QRect XSession::geometry(Window window) const
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes))
        return {};
    int x = 0, y = 0;
    ::Window child = 0;
    // False when the window is on another screen than the root: no place on this one.
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return {};
    return {x, y, attributes.width, attributes.height};
}

QRect XSession::frameGeometry(Window window) const
{
    const QRect client = geometry(window);
    const QList<unsigned long> extents = cardinals(window, "_NET_FRAME_EXTENTS");
    // A null client or anything but four extents returns the client area unchanged. Otherwise each
    // edge is pushed out: extents 2, 2, 30, 2 around client 100,100 400x300 give 98,70 404x332.
    if (client.isNull() || extents.size() != 4)
        return client;
    // left, right, top, bottom
    return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
}

// Reads the window's pixels at its client size in one XGetImage and converts them to RGB32 through
// the image's masks; an empty geometry or a failed read gives a null image.
QImage XSession::grab(Window window) const
{
    const QRect area = geometry(window);
    if (area.isEmpty())
        return {};
    XImage *shot = XGetImage(display_, window, 0, 0, unsigned(area.width()),
                             unsigned(area.height()), AllPlanes, ZPixmap);
    if (!shot)
        return {};
    // Each channel is masked and shifted to bit 0: with masks 0xff0000, 0xff00 and 0xff, pixel
    // 0x336699 gives red 0x33, green 0x66, blue 0x99.
    const int red = lowestBit(shot->red_mask), green = lowestBit(shot->green_mask),
              blue = lowestBit(shot->blue_mask);
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const unsigned long p = XGetPixel(shot, x, y);
            image.setPixel(x, y,
                           qRgb(int((p & shot->red_mask) >> red),
                                int((p & shot->green_mask) >> green),
                                int((p & shot->blue_mask) >> blue)));
        }
    }
    // Frees the XImage; the QImage was filled pixel by pixel and keeps its own data.
    XDestroyImage(shot);
    return image;
}

void XSession::moveResize(Window window, const QRect &geometry)
{
    XMoveResizeWindow(display_, window, geometry.x(), geometry.y(), unsigned(geometry.width()),
                      unsigned(geometry.height()));
    // XSync returns once the server has handled the request; with a window manager running, the
    // request may be redirected to it rather than applied directly.
    XSync(display_, False);
}

void XSession::movePointer(const QPoint &to)
{
    // With no source window, the pointer goes to `to` in root coordinates wherever it was.
    XWarpPointer(display_, 0, DefaultRootWindow(display_), 0, 0, 0, 0, to.x(), to.y());
    XSync(display_, False);
}

Outcome XSession::holdLeftButton(bool down)
{
    int event = 0, error = 0, major = 0, minor = 0;
    ENSURE(XTestQueryExtension(display_, &event, &error, &major, &minor),
           QStringLiteral("the display has no XTest to press the mouse button with"));
    // Button 1 is the left button, pressed or released wherever the pointer is, so callers place
    // it with movePointer first.
    ENSURE(XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime),
           QStringLiteral("XTest did not %1 the left button").arg(down ? "press" : "release"));
    XSync(display_, False);
    return {};
}

void XSession::giveFocus(Window window)
{
    // RevertToPointerRoot: if the window goes away, focus falls back to following the pointer.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XSession::resetFocus()
{
    XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XSession::askToClose(Window window)
{
    sendCloseRequest(display_, window);
}

void XSession::askWindowManagerToClose(Window window)
{
    // The request goes to the root with the substructure masks, where only a window manager
    // listens; without one nothing closes.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; // from a pager, on the user's behalf
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
}

void XSession::changeState(Window window, bool add, const char *first, const char *second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    // 1 adds the states, 0 removes them.
    event.xclient.data.l[0] = add ? 1 : 0;
    event.xclient.data.l[1] = long(XInternAtom(display_, first, False));
    event.xclient.data.l[2] = second ? long(XInternAtom(display_, second, False)) : 0;
    // A second atom of 0 means one state only; 2 marks the request as coming from a pager, as in
    // askWindowManagerToClose.
    event.xclient.data.l[3] = 2;
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
}

Outcome XSession::pressChord(const QStringList &keys)
{
    int event = 0, error = 0, major = 0, minor = 0;
    ENSURE(XTestQueryExtension(display_, &event, &error, &major, &minor),
           QStringLiteral("the display has no XTest to press %1 with").arg(keys.join('+')));
    // Every name is turned into a keycode first, so an unknown one fails before any key goes down.
    QList<unsigned int> codes;
    for (const QString &key : keys) {
        // A name that is no keysym, or a keysym the keyboard map lacks, gives code 0.
        const KeySym symbol = XStringToKeysym(key.toLatin1().constData());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
        ENSURE(code, QStringLiteral("the display's keyboard has no key %1").arg(key));
        codes << code;
    }
    // Every key let go again, even after a press that failed, so that none stays held.
    bool sent = true;
    // Keys go down in the given order and up in reverse: Alt_L, F4 down, then F4, Alt_L up.
    for (unsigned int code : codes)
        sent = XTestFakeKeyEvent(display_, code, True, CurrentTime) && sent;
    for (auto code = codes.crbegin(); code != codes.crend(); ++code)
        sent = XTestFakeKeyEvent(display_, *code, False, CurrentTime) && sent;
    XSync(display_, False);
    ENSURE(sent, QStringLiteral("XTest did not press %1").arg(keys.join('+')));
    return {};
}

} // namespace volmik
