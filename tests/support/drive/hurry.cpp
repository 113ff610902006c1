/*
 * Builds and sends synthetic key and mouse input shaped like what a window system reports. heldKey
 * and tappedKey produce timed stroke lists. deliver plays one stroke, either straight to a widget
 * or, for a blocked window, first through the program's native event filters as a platform key
 * event and then into Qt's window-system queue. clickBurst and pause steer QTest's shared mouse
 * timestamp, which decides which clicks Qt pairs into double clicks. Keyboard stamps keys with a
 * clock of its own that advances by a fixed gap per stroke.
 */
#include "hurry.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

#ifdef Q_OS_WIN
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <xcb/xproto.h>
#endif

namespace volmik
{

namespace
{

constexpr unsigned long repeatDelay = 500;
constexpr unsigned long repeatInterval = 33;

// Text carried by the key events that deliver and Keyboard send; keys outside this set carry none.
QString textOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QString(QChar(0x1b));
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    default:
        return {};
    }
}

} // namespace

QList<KeyStroke> heldKey(unsigned long from, unsigned long until, Repeats repeats)
{
    // The list always opens with an unflagged press at from and closes with an unflagged release
    // at until, and every repeat falls strictly before until. Example: from 0 and until 600 give
    // repeats at 500, 533, 566 and 599, so Repeats::flagged makes ten strokes in all.
    QList<KeyStroke> strokes{{QEvent::KeyPress, false, from}};
    int n = 0;
    for (unsigned long t = from + repeatDelay; t < until; t += repeatInterval, ++n) {
        // n counts repeats from zero, so alternating flags the first, third and fifth repeat and
        // so on, at 500 and 566 in the example above; unflagged and pressesOnly never flag.
        const bool flagged =
            repeats == Repeats::flagged || (repeats == Repeats::alternating && n % 2 == 0);
        // pressesOnly leaves out the release, so its repeats are lone presses.
        if (repeats != Repeats::pressesOnly)
            strokes.append({QEvent::KeyRelease, flagged, t});
        strokes.append({QEvent::KeyPress, flagged, t});
    }
    strokes.append({QEvent::KeyRelease, false, until});
    return strokes;
}

QList<KeyStroke> tappedKey(unsigned long at)
{
    return {{QEvent::KeyPress, false, at}, {QEvent::KeyRelease, false, at + 80}};
}

#ifdef Q_OS_WIN
// Qt's scan code on Windows: the key message's 8 bits, and above them the extended-key flag.
quint32 keyCode(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Escape:
        return 0x01;
    case Qt::Key_Tab:
        return 0x0f;
    case Qt::Key_Return:
        return 0x1c;
    case Qt::Key_Space:
        return 0x39;
    case Qt::Key_Enter:
        return 0x11c;
    default:
        return 0;
    }
}

namespace
{

UINT virtualKey(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Space:
        return VK_SPACE;
    default:
        return 0;
    }
}

// The message Windows posts to `window` for the stroke, as the program's native event filters
// see it before Qt.
bool filteredAsWindowsMessage(Qt::Key key, const KeyStroke &stroke, QWidget *window)
{
    const bool press = stroke.type == QEvent::KeyPress;
    const quint32 scan = keyCode(key);
    // Repeat count 1, the scan code and extended flag, and for a release the key's state before
    // (down) and its transition (up).
    LPARAM flags = 1 | LPARAM(scan & 0x1ff) << 16;
    if (!press)
        flags |= LPARAM(3) << 30;
    // The message only runs through the dispatcher's native filters; nothing posts it to the
    // Windows message queue.
    MSG msg{};
    msg.hwnd = reinterpret_cast<HWND>(window->winId());
    msg.message = press ? WM_KEYDOWN : WM_KEYUP;
    msg.wParam = virtualKey(key);
    msg.lParam = flags;
    msg.time = static_cast<DWORD>(stroke.time);
    qintptr result = 0;
    // True when a filter claimed the message, and deliver then stops there.
    return QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &msg,
                                                                   &result);
}

} // namespace
#else
quint32 keyCode(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Escape:
        return 9;
    case Qt::Key_Tab:
        return 23;
    case Qt::Key_Return:
        return 36;
    case Qt::Key_Space:
        return 65;
    case Qt::Key_Enter:
        return 104;
    default:
        return 0;
    }
}

namespace
{

// The event the X server sends `window` for the stroke, as the program's native event filters
// see it before Qt.
bool filteredAsXEvent(Qt::Key key, const KeyStroke &stroke, QWidget *window)
{
    // Only the fields set below are filled; the rest stay zero, including the root and child
    // windows and the pointer coordinates.
    xcb_key_press_event_t x{};
    x.response_type = stroke.type == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    x.detail = static_cast<xcb_keycode_t>(keyCode(key));
    x.time = static_cast<xcb_timestamp_t>(stroke.time);
    x.event = static_cast<xcb_window_t>(window->winId());
    x.same_screen = 1;
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &x,
                                                                   &result);
}

} // namespace
#endif

void deliver(Qt::Key key, const KeyStroke &stroke, QWidget *window)
{
    // A stroke that names its own key overrides the key the list is played with.
    if (stroke.key != Qt::Key_unknown)
        key = stroke.key;
    // A blocked-window stroke goes to the native filters first, and a filter that claims it ends
    // delivery. Otherwise it enters Qt synchronously at the window's QWindow and is handled before
    // this returns.
    if (stroke.reach == Reach::blockedWindow) {
#ifdef Q_OS_WIN
        if (filteredAsWindowsMessage(key, stroke, window))
            return;
#else
        if (filteredAsXEvent(key, stroke, window))
            return;
#endif
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window->windowHandle(), stroke.time, stroke.type, key, Qt::NoModifier, textOf(key),
            stroke.autoRepeat);
        return;
    }
    // Every other stroke goes straight to a widget: the application's focus widget or, when none
    // has focus and no modal box is up, the widget `window` last focused. With neither, the stroke
    // is dropped.
    QWidget *focus = QApplication::focusWidget();
    if (!focus && !QApplication::activeModalWidget())
        focus = window->focusWidget();
    if (!focus)
        return;
    // keyCode goes into the native scan code, so handlers that read nativeScanCode see the
    // platform's code; the virtual key and the native modifiers stay 0.
    QKeyEvent event(stroke.type, key, Qt::NoModifier, keyCode(key), 0, 0, textOf(key),
                    stroke.autoRepeat);
    event.setTimestamp(stroke.time);
    QApplication::sendEvent(focus, &event);
}

void clickBurst(QWindow *window, QPoint at, int clicks, int every)
{
    // QTest stamps each mouse event with its own clock, which it pushes past the double-click
    // time after every release; the burst sets it to the times wanted.
    const int start = QTest::lastMouseTimestamp + 1000;
    for (int i = 0; i < clicks; ++i) {
        QTest::lastMouseTimestamp = start + i * every - 1;
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::lastMouseTimestamp = start + i * every + 30 - 1;
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    }
}

void pause(int ms)
{
    // Advances the shared clock by ms, on top of the 1000 ms jump the next clickBurst adds itself.
    QTest::lastMouseTimestamp += ms;
}

void Keyboard::press(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    send(window, QEvent::KeyPress, key, modifiers);
}

void Keyboard::release(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    send(window, QEvent::KeyRelease, key, modifiers);
}

void Keyboard::send(QWindow *window, QEvent::Type type, Qt::Key key,
                    Qt::KeyboardModifiers modifiers)
{
    // The clock moves before stamping. With the default gap of 100, the first stroke is stamped
    // 1,000,100 and each later one 100 ms on, plus any pause.
    clock_ += gap_;
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, clock_, type, key, modifiers, textOf(key));
}

} // namespace volmik
