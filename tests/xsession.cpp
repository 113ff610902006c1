/*
 * Connects to the X display and does what a window manager would, for tests: finds a process's
 * top-level window, reads its title, on-screen rectangle and pixels, and moves, focuses or asks it
 * to close. Every call goes through the one connection opened in the constructor. The calls that
 * change something end with XSync, so the server has handled the request before the caller looks
 * again.
 */
#include "xsession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace volmik
{

namespace
{

// Windows come and go while they are looked at; a vanished one is skipped, not fatal.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Counts trailing zero bits, the shift that brings a colour mask's channel down to bit 0: 0xff00
// gives 8; a zero mask gives 0.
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

XSession::XSession() : display_(XOpenDisplay(nullptr))
{
    // Process-wide; without it, Xlib's default handler ends the program on the first error, such
    // as a request on a window that has just gone.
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

XSession::Window XSession::windowOf(qint64 pid) const
{
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    ::Window root = 0, parent = 0;
    ::Window *children = nullptr;
    unsigned int count = 0;
    // Only direct children of the root are searched; with no window manager these are the
    // programs' top-level windows.
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        // Offset 0 and length 1 ask for a single 32-bit item, enough for one process id.
        if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) != Success)
            continue;
        // Xlib hands back 32-bit property data as an array of C longs, hence the unsigned long
        // read.
        const bool ours = data && items == 1 && format == 32 &&
                          static_cast<qint64>(*reinterpret_cast<unsigned long *>(data)) == pid;
        if (data)
            XFree(data);
        // Qt also maps small helper windows; only the real one has a class.
        XClassHint hint{};
        // The class hint is fetched only for a window whose pid matched; its two strings are freed
        // here, and the loop stops at the first such window.
        if (ours && XGetClassHint(display_, children[i], &hint)) {
            found = children[i];
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    if (children)
        XFree(children);
    return found;
}

QString XSession::title(Window window) const
{
    const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    QString text;
    // The length is counted in 32-bit units, so up to 4096 bytes of the name are read.
    if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &data) == Success &&
        data) {
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(items));
        XFree(data);
    }
    return text;
}

QRect XSession::geometry(Window window) const
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes))
        return {};
    int x = 0, y = 0;
    ::Window child = 0;
    // Maps the window's own origin to root coordinates, which are screen coordinates.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

QImage XSession::grab(Window window) const
{
    const QRect area = geometry(window);
    // A window whose attributes cannot be read gives an empty rectangle, so no image is asked for.
    if (area.isEmpty())
        return {};
    XImage *shot = XGetImage(display_, window, 0, 0, unsigned(area.width()),
                             unsigned(area.height()), AllPlanes, ZPixmap);
    if (!shot)
        return {};
    // With a red mask of 0xff0000, red is 16, so a pixel 0x123456 yields red 0x12.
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
    XDestroyImage(shot);
    return image;
}

void XSession::moveResize(Window window, const QRect &geometry)
{
    XMoveResizeWindow(display_, window, geometry.x(), geometry.y(), unsigned(geometry.width()),
                      unsigned(geometry.height()));
    // XSync waits until the server has processed the request, so a following geometry or grab sees
    // the new place.
    XSync(display_, False);
}

void XSession::movePointer(const QPoint &to)
{
    XWarpPointer(display_, 0, DefaultRootWindow(display_), 0, 0, 0, 0, to.x(), to.y());
    XSync(display_, False);
}

void XSession::giveFocus(Window window)
{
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
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The protocol atom goes in the first data word, the timestamp in the second.
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

} // namespace volmik
