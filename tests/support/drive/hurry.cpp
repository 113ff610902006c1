#include "hurry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

namespace volmik
{

namespace
{

constexpr unsigned long repeatDelay = 500;
constexpr unsigned long repeatInterval = 33;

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
    QList<KeyStroke> strokes{{QEvent::KeyPress, false, from}};
    int n = 0;
    for (unsigned long t = from + repeatDelay; t < until; t += repeatInterval, ++n) {
        const bool flagged =
            repeats == Repeats::flagged || (repeats == Repeats::alternating && n % 2 == 0);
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

void deliver(Qt::Key key, const KeyStroke &stroke, QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus && !QApplication::activeModalWidget())
        focus = window->focusWidget();
    if (!focus)
        return;
    QKeyEvent event(stroke.type, key, Qt::NoModifier, textOf(key), stroke.autoRepeat);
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
    clock_ += gap_;
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, clock_, type, key, modifiers, textOf(key));
}

} // namespace volmik
