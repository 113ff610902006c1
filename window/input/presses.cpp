#include "presses.h"

#include "controls.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

#include <algorithm>
#include <map>

#if __has_include(<xcb/xproto.h>) && QT_CONFIG(xcb)
#include <QGuiApplication>
#include <xcb/xproto.h>

#include <cstdlib>
#define VOLMIK_READS_XCB_KEYS
#elif defined(Q_OS_WIN)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h defines these as words of 16-bit Windows.
#undef near
#undef far
#define VOLMIK_READS_WINDOWS_KEYS
#endif

namespace volmik
{

// QT_LOGGING_RULES="volmik.presses.debug=true" tells every judgement, to read a real session.
Q_LOGGING_CATEGORY(lcPresses, "volmik.presses", QtWarningMsg)

namespace
{

struct KeyState {
    bool down = false;
    quint64 releasedAt = 0;
    quint32 scanCode = 0; // the window system's code for the key, 0: unknown
};

// The last pointer press, and the burst of presses at one spot it belongs to.
struct Burst {
    QPointF at{-1e6, -1e6};
    QPointF before{-1e6, -1e6}; // the press before it
    quint64 time = 0;           // 0: unknown
    quint64 began = 0;
};

// What the screen changed after.
struct Change {
    bool seen = false;
    quint64 time = 0; // 0: unknown
    QPointF at{-1e6, -1e6};
    quint64 burst = 0; // when the burst under way at the change began; 0: none
};

struct Judged {
    const QEvent *event = nullptr;
    QEvent::Type type = QEvent::None;
    quint64 time = 0;
    bool admitted = true;
};

Presses *installed = nullptr;
std::map<int, KeyState> keys;
Burst burst;
Change change;
quint64 latestInput = 0;
Judged judged;

bool answers(int key)
{
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// What a press after the change may not do: act sooner than the pupil can have seen it.
bool tooSoon(quint64 t, quint64 window)
{
    return change.seen && t != 0 && change.time != 0 && t >= change.time &&
           t - change.time < window;
}

quint64 doubleClickInterval()
{
    return static_cast<quint64>(qMax(0, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
}

bool near(QPointF a, QPointF b)
{
    return (a - b).manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance();
}

void forgetKeysDown()
{
    for (auto &[key, state] : keys)
        state.down = false;
}

bool anotherKeyDown(int key)
{
    for (const auto &[other, state] : keys) {
        if (other != key && state.down)
            return true;
    }
    return false;
}

void letGo(KeyState &key, quint64 t)
{
    key.down = false;
    key.releasedAt = t;
}

// Keys thought down whose release never reached the program: a release the X server sends while
// no window of the program has the keyboard (as a compositor hands it from the window to a box
// it has just shown) is lost. The X server says which keys are really down.
void askWhichKeysAreDown()
{
#if defined(VOLMIK_READS_XCB_KEYS)
    const auto known = [](const auto &entry) {
        return entry.second.down && entry.second.scanCode != 0 && entry.second.scanCode < 256;
    };
    if (std::none_of(keys.begin(), keys.end(), known))
        return;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    xcb_query_keymap_reply_t *keymap =
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!keymap)
        return;
    for (auto &entry : keys) {
        const quint32 code = entry.second.scanCode;
        if (known(entry) && !(keymap->keys[code / 8] & (1u << (code % 8)))) {
            qCDebug(lcPresses) << "key" << Qt::hex << entry.first << Qt::dec
                               << "up, as the X server says";
            letGo(entry.second, 0);
        }
    }
    std::free(keymap);
#elif defined(VOLMIK_READS_WINDOWS_KEYS)
    for (auto &[code, key] : keys) {
        if (!key.down || key.scanCode == 0)
            continue;
        // Qt's scan code on Windows: the message's 8 bits, and above them the extended-key flag.
        const UINT scan = (key.scanCode & 0x100) ? (0xE000 | (key.scanCode & 0xff)) : key.scanCode;
        const UINT virtualKey = MapVirtualKeyW(scan, MAPVK_VSC_TO_VK_EX);
        if (virtualKey != 0 && !(GetAsyncKeyState(int(virtualKey)) & 0x8000)) {
            qCDebug(lcPresses) << "key" << Qt::hex << code << Qt::dec << "up, as Windows says";
            letGo(key, 0);
        }
    }
#endif
}

bool admitKey(const QKeyEvent &event)
{
    KeyState &key = keys[event.key()];
    const quint64 t = event.timestamp();
    if (event.type() == QEvent::KeyRelease) {
        if (event.isAutoRepeat())
            return false;
        letGo(key, t);
        return true;
    }
    const bool repeat = event.isAutoRepeat() || key.down || (t != 0 && t == key.releasedAt);
    key.down = true;
    if (event.nativeScanCode() != 0)
        key.scanCode = event.nativeScanCode();
    bool together = anotherKeyDown(event.key());
    if (together && !repeat) {
        askWhichKeysAreDown();
        together = anotherKeyDown(event.key());
    }
    const bool soon = tooSoon(t, Presses::reactionTime);
    qCDebug(lcPresses) << "key" << Qt::hex << event.key() << Qt::dec << "down at" << t << "repeat"
                       << repeat << "another key down" << together << "within a reaction time"
                       << soon;
    return !repeat && !together && !soon;
}

// The X server sends a key's release to the window that has the keyboard. When a box has just
// opened over it and not yet taken the keyboard, Qt drops that release, as it drops every key of
// a window a box blocks; it is read here, from the X server's own event, so that the box does
// not wait for a release that has been.
void keyLetGo(quint32 scanCode, quint64 t)
{
    for (auto &[code, key] : keys) {
        if (key.scanCode == scanCode && key.down) {
            qCDebug(lcPresses) << "key" << Qt::hex << code << Qt::dec << "let go at" << t
                               << "as the window system says";
            letGo(key, t);
        }
    }
}

bool admitPointer(const QMouseEvent &event)
{
    const QPointF at = event.globalPosition();
    const quint64 t = event.timestamp();
    const bool continues = t != 0 && burst.time != 0 && t >= burst.time &&
                           t - burst.time < doubleClickInterval() && near(at, burst.at);
    burst.began = continues ? burst.began : t;
    burst.before = burst.at;
    burst.at = at;
    burst.time = t;
    if (!change.seen || t == 0)
        return true;
    // The burst under way at the change ends a double-click time after it, however many
    // presses it refused: a pupil who keeps clicking is answered at the first click after.
    if (continues && change.burst != 0 && change.burst == burst.began &&
        tooSoon(t, doubleClickInterval()))
        return false;
    return !(tooSoon(t, Presses::reactionTime) && near(at, change.at));
}

#ifdef VOLMIK_READS_XCB_KEYS
class XcbKeyReleases : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_KEY_RELEASE) {
            const auto *key = static_cast<const xcb_key_release_event_t *>(message);
            keyLetGo(key->detail, key->time);
        }
        return false;
    }
};
#elif defined(VOLMIK_READS_WINDOWS_KEYS)
// Windows sends a key's release to the window that has the keyboard, which Qt drops as X's when
// a box has just blocked that window.
class WindowsKeyReleases : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const auto *msg = static_cast<const MSG *>(message);
        // The message's time counts from the system's start, Qt's from the program's: unknown.
        if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)
            keyLetGo(quint32((msg->lParam >> 16) & 0x1ff), 0);
        return false;
    }
};
#endif

} // namespace

Presses::Presses(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
#ifdef VOLMIK_READS_XCB_KEYS
    static XcbKeyReleases xcbKeyReleases;
    QAbstractEventDispatcher::instance()->installNativeEventFilter(&xcbKeyReleases);
#elif defined(VOLMIK_READS_WINDOWS_KEYS)
    static WindowsKeyReleases windowsKeyReleases;
    QAbstractEventDispatcher::instance()->installNativeEventFilter(&windowsKeyReleases);
#endif
}

void Presses::install()
{
    if (!installed)
        installed = new Presses(qApp);
}

bool Presses::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        break;
    case QEvent::ApplicationDeactivate:
        // Keys let go of in another program's window never come back released.
        forgetKeysDown();
        return false;
    case QEvent::WindowActivate:
        // A window that takes the keyboard, a box above all, must not wait for the release of a
        // key let go of on its way.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            askWhichKeysAreDown();
        return false;
    case QEvent::Hide:
        // Nor do keys let go of as a box they closed went away, before the X server gave the
        // keyboard back to the game. A key still held then repeats as pairs or flagged presses,
        // which are known for what they are without its state.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            forgetKeysDown();
        return false;
    default:
        return false;
    }
    // An event handed on to a parent, or from the window to its widget, is judged once.
    const auto &input = static_cast<const QInputEvent &>(*event);
    if (event == judged.event && event->type() == judged.type && input.timestamp() == judged.time)
        return !judged.admitted;
    bool admitted = true;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (!answers(key.key()))
            return false;
        admitted = admitKey(key);
    } else if (event->type() != QEvent::MouseButtonRelease) {
        // The window hands a press on to its widget as a new event: only the widget's counts.
        if (!watched->isWidgetType())
            return false;
        admitted = admitPointer(static_cast<const QMouseEvent &>(*event));
        // A double click at the spot of the press before it is one click: "OK" and "Valider"
        // share a place, and the second press would land on the button that has just replaced
        // the first, answering the next question unasked. Farther away it is a press of its
        // own, which some systems report as the second of a pair (two quick taps on two buttons
        // of a touch screen).
        if (admitted && event->type() == QEvent::MouseButtonDblClick &&
            qobject_cast<const Button *>(watched) && near(burst.at, burst.before))
            admitted = false;
    }
    if (input.timestamp() != 0)
        latestInput = input.timestamp();
    judged = {event, event->type(), input.timestamp(), admitted};
    qCDebug(lcPresses) << event->type() << "at" << input.timestamp()
                       << (admitted ? "passed on" : "refused") << "to" << watched;
    return !admitted;
}

void screenChanged()
{
    change = {true, latestInput, burst.at, burst.time != 0 ? burst.began : 0};
    qCDebug(lcPresses) << "the screen changed after the input at" << latestInput;
    // A button held down now was pressed on what was there before.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
            if (button->isDown())
                button->setDown(false);
        }
    }
}

} // namespace volmik
