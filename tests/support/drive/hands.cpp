/*
 * Acts on the main window the way a pupil would: mouse and key events through QTest, touch frames
 * through Fingers, and actions and values through accessible interfaces. click, press, tabTo and
 * dragThumbTowards first call comeBack(), so keys and clicks that follow a closed box reach an
 * active window. Each act returns an empty Outcome once done. The static methods reach a control
 * directly, with no check that it is shown and no activation of its window.
 */
#include "hands.h"

#include "assistive.h"
#include "controls.h"
#include "expected.h"
#include "fingers.h"
#include "imagebox.h"
#include "numberline.h"
#include "reading.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QSlider>
#include <QTest>

namespace volmik
{

namespace
{

// A control's name for a failure's message; another program may offer a way to no control.
QString nameOf(const QWidget *control)
{
    return control ? control->objectName() : QStringLiteral("no control");
}

} // namespace

Outcome Hands::comeBack()
{
    if (window_.isActiveWindow())
        return {};
    window_.activateWindow();
    ENSURE(QTest::qWaitForWindowActive(&window_),
           QStringLiteral("the window did not become active again"));
    return {};
}

Outcome Hands::click(QWidget *control)
{
    ENSURE_DONE(comeBack());
    ENSURE(control->isVisible(), control->objectName() + " is not shown");
    QTest::mouseClick(control, Qt::LeftButton);
    return {};
}

Outcome Hands::press(Qt::Key key, int times, Qt::KeyboardModifiers modifiers)
{
    ENSURE_DONE(comeBack());
    // The focus is read again before each press, as a Tab or Enter may move it.
    for (int i = 0; i < times; ++i) {
        QWidget *focus = QApplication::focusWidget();
        ENSURE(focus, QStringLiteral("no control has the keyboard focus"));
        QTest::keyClick(focus, key, modifiers);
    }
    return {};
}

Outcome Hands::tabTo(QWidget *control)
{
    ENSURE_DONE(comeBack());
    // At most 12 Tabs are pressed; a control further along the Tab chain, or out of it, fails.
    for (int i = 0; i < 12 && QApplication::focusWidget() != control; ++i)
        ENSURE_DONE(press(Qt::Key_Tab));
    ENSURE(QApplication::focusWidget() == control, "Tab never reaches " + control->objectName());
    return {};
}

QPoint Hands::inWindow(const QWidget *control, QPoint local)
{
    return control->mapTo(control->window(), local);
}

Outcome Hands::tap(QWidget *control)
{
    static int taps = 0;
    ENSURE(touchScreen_, QStringLiteral("these hands have no touch screen"));
    ENSURE(control->isVisible(), control->objectName() + " is not shown");
    // The counter is shared by all Hands and alternates between a quarter and three quarters of
    // the width: on a 100-pixel control the taps land at x 25, then 75, then 25, and so on.
    const int quarter = (taps++ % 2 == 0) ? 1 : 3;
    const QPoint at = inWindow(control, {control->width() * quarter / 4, control->height() / 2});
    // The control's own window is used, so the controls of a box can be tapped too.
    Fingers fingers(control->window()->windowHandle(), touchScreen_);
    fingers.down(0, at).commit();
    fingers.up(0).commit();
    return {};
}

Outcome Hands::drag(QPoint at, int dx, int steps)
{
    ENSURE(touchScreen_, QStringLiteral("these hands have no touch screen"));
    Fingers fingers(window_.windowHandle(), touchScreen_);
    fingers.down(0, at).commit();
    int done = 0;
    for (int i = 1; i <= steps; ++i) {
        // Each move goes to the rounded-down share of dx, so the moves add up to dx exactly: dx 10
        // in 4 steps moves by 2, 3, 2, 3.
        fingers.moveBy(0, dx * i / steps - done);
        done = dx * i / steps;
        fingers.commit();
    }
    fingers.up(0).commit();
    return {};
}

QPoint Hands::grip(Grip g, int dx) const
{
    if (g == Grip::pointA)
        return inWindow(window_.pt, window_.pt->rect().center());
    const QRect slider = window_.potard->geometry();
    // Moving right, the finger starts at the slider's left end; moving left, at its right end.
    // Either way it goes down touchReach less 5 pixels below the slider's bottom edge.
    const int x = dx >= 0 ? slider.left() : slider.right();
    return inWindow(window_.canvas(), {x, slider.bottom() + expected::touchReach - 5});
}

Outcome Hands::assist(QWidget *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    ENSURE(isShown(iface), control->objectName() + " is not shown");
    const QString action = qobject_cast<LevelButton *>(control)
                               ? QAccessibleActionInterface::toggleAction()
                               : QAccessibleActionInterface::pressAction();
    ENSURE_DONE(act(iface, action));
    // Qt presses a button for an assistive technology a moment later.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        ENSURE_DONE(waitUntil([button] { return !button->isDown(); }, 5000,
                              button->objectName() + " stayed down"));
    return {};
}

Outcome Hands::use(QWidget *control, Hand hand)
{
    if (hand == Hand::mouse) {
        ENSURE_DONE(click(control));
    } else if (hand == Hand::keys) {
        ENSURE_DONE(tabTo(control));
        ENSURE_DONE(press(Qt::Key_Return));
    } else if (hand == Hand::assistive) {
        ENSURE_DONE(assist(control));
    } else {
        ENSURE_DONE(tap(control));
    }
    return {};
}

Outcome Hands::dragThumbTowards(int target)
{
    ENSURE_DONE(comeBack());
    TrackBar *slider = window_.potard;
    const QRect handle = sliderPart(slider, QStyle::SC_SliderHandle);
    const QRect groove = sliderPart(slider, QStyle::SC_SliderGroove);
    ENSURE(slider->rect().contains(handle), QStringLiteral("the thumb lies outside the slider"));
    // This is the left edge the handle must reach: the target's pixel position along the groove,
    // less the handle's width. With a groove at x 0 that is 200 wide, a 20-pixel handle, a range
    // of 0 to 900 and a target of 450, that edge is 90.
    const int left =
        groove.x() + QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), target,
                                                     groove.width() - handle.width());
    const QPoint grab = handle.center();
    // The drop keeps the grab's offset inside the handle, so the handle's left edge ends at
    // `left`.
    const QPoint drop(grab.x() + left - handle.x(), grab.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, grab);
    ENSURE(slider->isSliderDown(), QStringLiteral("the pressed thumb is not down"));
    // Four moves, the last one onto the drop point.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(slider, grab + (drop - grab) * i / 4);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, drop);
    ENSURE(!slider->isSliderDown(), QStringLiteral("the released thumb is still down"));
    return {};
}

Outcome Hands::keyTo(int target)
{
    ENSURE_DONE(tabTo(window_.potard));
    // Targets up to 450 start from Home and the rest from End, with page keys pressed for half the
    // distance and an arrow for an odd remainder: 601 is End, 149 Page Down, then 1 Left.
    if (target <= 450) {
        ENSURE_DONE(press(Qt::Key_Home));
        ENSURE_DONE(press(Qt::Key_PageUp, target / 2));
        ENSURE_DONE(press(Qt::Key_Right, target % 2));
    } else {
        ENSURE_DONE(press(Qt::Key_End));
        ENSURE_DONE(press(Qt::Key_PageDown, (900 - target) / 2));
        ENSURE_DONE(press(Qt::Key_Left, (900 - target) % 2));
    }
    return {};
}

Outcome Hands::setByValue(int target)
{
    QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(window_.potard);
    ENSURE(isShown(slider), QStringLiteral("the slider is not shown"));
    // A value interface sets the value at once, without steps.
    if (QAccessibleValueInterface *value = slider->valueInterface()) {
        value->setCurrentValue(target);
        return {};
    }
    QAccessibleActionInterface *actions = slider->actionInterface();
    ENSURE(actions && actions->actionNames().contains(QAccessibleActionInterface::increaseAction()),
           QStringLiteral("the slider offers neither a value nor a way to step"));
    // As many steps as there are graduations on the line, at most, each way.
    for (int k = 0; k <= sliderMax && window_.potard->value() > target; ++k)
        actions->doAction(QAccessibleActionInterface::decreaseAction());
    for (int k = 0; k <= sliderMax && window_.potard->value() < target; ++k)
        actions->doAction(QAccessibleActionInterface::increaseAction());
    return {};
}

Outcome Hands::offerAction(QWidget *control, const QString &action)
{
    ENSURE_DONE(act(QAccessible::queryAccessibleInterface(control), action));
    return {};
}

Outcome Hands::offerValue(QWidget *control, int value)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    // A null control fails here too, named through nameOf.
    ENSURE(iface && iface->valueInterface(), nameOf(control) + " offers no value");
    iface->valueInterface()->setCurrentValue(value);
    return {};
}

Outcome Hands::callClick(QWidget *control)
{
    auto *button = qobject_cast<QAbstractButton *>(control);
    ENSURE(button, nameOf(control) + " is no button to click");
    button->click();
    return {};
}

void Hands::sendClick(QWidget *control)
{
    // There is no check and no activation: the click goes to the control whatever its state.
    QTest::mouseClick(control, Qt::LeftButton);
}

void Hands::sendKey(QWidget *control, Qt::Key key)
{
    QTest::keyClick(control, key);
}

Outcome Hands::sendThumbDrag(QWidget *control, int dx)
{
    auto *slider = qobject_cast<QSlider *>(control);
    ENSURE(slider, nameOf(control) + " has no thumb to drag");
    // One move by dx from the handle's centre, then a release there.
    const QPoint grab = sliderPart(slider, QStyle::SC_SliderHandle).center();
    QTest::mousePress(slider, Qt::LeftButton, {}, grab);
    QTest::mouseMove(slider, grab + QPoint(dx, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(dx, 0));
    return {};
}

} // namespace volmik
