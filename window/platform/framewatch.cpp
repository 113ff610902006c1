/*
 * Reports the frame a window manager draws around one window, and signals when it may have
 * changed. On X11 builds it filters native events application-wide and picks out configure and
 * property notices for its own window id. margins reads _NET_FRAME_EXTENTS through xcb, and the
 * atom is looked up once and cached in a mutable field. Without X11, the margins come from Qt's
 * geometry and frameGeometry, and windowManagerRuns answers true.
 */
#include "framewatch.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <memory>

#if defined(VOLMIK_HAS_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
// Defined only when the build asks for xcb and Qt was built with it; every X11 path below depends
// on it.
#define VOLMIK_XCB 1
#endif

namespace volmik
{

FrameWatch::FrameWatch(QWidget *window) : QObject(window), window_(window)
{
    // The filter sees native events of every window in the program, so nativeEventFilter compares
    // window ids.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameWatch::~FrameWatch()
{
    // The application may already be gone when the window and its children are destroyed.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QMargins FrameWatch::margins() const
{
#ifdef VOLMIK_XCB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection()) {
        xcb_connection_t *connection = x11->connection();
        const WId id = window_->internalWinId();
        // Without a native window there is no frame to read yet.
        if (!id)
            return {};
        const unsigned int extentsAtom = frameExtentsAtom();
        if (!extentsAtom)
            return {};
        // xcb replies are malloc'ed, so freeing them through unique_ptr covers every return; the
        // request asks for four CARDINAL values from offset 0 without deleting the property.
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, xcb_window_t(id), extentsAtom,
                                                    XCB_ATOM_CARDINAL, 0, 4),
                                   nullptr),
            &std::free);
        // Exactly four 32-bit values, 16 bytes in all, are required; anything else yields empty
        // margins.
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
            return {}; // not framed, or no window manager
        // The property orders the values left, right, top, bottom, but QMargins takes left, top,
        // right, bottom; hence index 2 comes before index 1.
        const auto *extents =
            static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
        // left, right, top, bottom
        return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    }
#endif
    const QRect inner = window_->geometry();
    const QRect outer = window_->frameGeometry();
    // For example, an inner rectangle at (8, 31) within a frame at (0, 0) gives a left margin of 8
    // and a top margin of 31.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

bool windowManagerRuns()
{
#ifdef VOLMIK_XCB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection()) {
        xcb_connection_t *connection = x11->connection();
        static const char name[] = "_NET_SUPPORTING_WM_CHECK";
        // only_if_exists is 1: if the atom was never interned, no window manager announced itself,
        // and NONE comes back.
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name),
                                  nullptr),
            &std::free);
        if (!atom || atom->atom == XCB_ATOM_NONE)
            return false;
        // Only the first screen's root window is checked.
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                nullptr),
            &std::free);
        // A window manager announces itself by setting this property on the root to one window id,
        // which is 4 bytes.
        return reply && xcb_get_property_value_length(reply.get()) == 4;
    }
#endif
    // On other platforms the system always places and frames windows.
    return true;
}

unsigned int FrameWatch::frameExtentsAtom() const
{
#ifdef VOLMIK_XCB
    // Once found, the atom is cached; 0 means not looked up yet, or no X server, so the lookup is
    // tried again on the next call.
    if (extentsAtom_)
        return extentsAtom_;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return 0;
    xcb_connection_t *connection = x11->connection();
    static const char name[] = "_NET_FRAME_EXTENTS";
    // only_if_exists is 0, so the atom is created if needed, and its changes can be watched before
    // a window manager first sets it.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                              nullptr),
        &std::free);
    if (atom)
        extentsAtom_ = atom->atom;
#endif
    return extentsAtom_;
}

bool FrameWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef VOLMIK_XCB
    // Only xcb events carry X window ids; any other native event type passes through untouched.
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const WId id = window_->internalWinId();
    if (!id)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    bool ours = false;
    switch (event->response_type & 0x7f) { // the top bit marks an event another client sent
    case XCB_CONFIGURE_NOTIFY:
        ours = reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == id;
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        // Among property changes, only the frame extents of this window count.
        ours = change->window == id && change->atom == frameExtentsAtom();
        break;
    }
    default:
        break;
    }
    // Qt handles the event after this filter: report once it has.
    if (ours)
        QMetaObject::invokeMethod(this, &FrameWatch::changed, Qt::QueuedConnection);
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    // The filter never consumes an event, so Qt still handles each one itself.
    return false;
}

} // namespace volmik
