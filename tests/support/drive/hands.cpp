#include "hands.h"

#include "assistive.h"
#include "controls.h"
#include "expected.h"
#include "fingers.h"
#include "imagebox.h"
#include "numberline.h"
#include "reading.h"
#include "step.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QSlider>
#include <QTest>

namespace volmik
{

void Hands::comeBack()
{
    if (window_.isActiveWindow())
        return;
    window_.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window_));
}

void Hands::click(QWidget *control)
{
    STEP(comeBack());
    QVERIFY2(control->isVisible(), qPrintable(control->objectName() + " is not shown"));
    QTest::mouseClick(control, Qt::LeftButton);
}

void Hands::press(Qt::Key key, int times, Qt::KeyboardModifiers modifiers)
{
    STEP(comeBack());
    for (int i = 0; i < times; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, "no control has the keyboard focus");
        QTest::keyClick(focus, key, modifiers);
    }
}

void Hands::tabTo(QWidget *control)
{
    STEP(comeBack());
    for (int i = 0; i < 12 && QApplication::focusWidget() != control; ++i)
        STEP(press(Qt::Key_Tab));
    QVERIFY2(QApplication::focusWidget() == control,
             qPrintable("Tab never reaches " + control->objectName()));
}

QPoint Hands::inWindow(const QWidget *control, QPoint local)
{
    return control->mapTo(control->window(), local);
}

void Hands::tap(QWidget *control)
{
    static int taps = 0;
    QVERIFY2(touchScreen_, "these hands have no touch screen");
    QVERIFY2(control->isVisible(), qPrintable(control->objectName() + " is not shown"));
    const int quarter = (taps++ % 2 == 0) ? 1 : 3;
    const QPoint at = inWindow(control, {control->width() * quarter / 4, control->height() / 2});
    Fingers fingers(control->window()->windowHandle(), touchScreen_);
    fingers.down(0, at).commit();
    fingers.up(0).commit();
}

void Hands::drag(QPoint at, int dx, int steps)
{
    QVERIFY2(touchScreen_, "these hands have no touch screen");
    Fingers fingers(window_.windowHandle(), touchScreen_);
    fingers.down(0, at).commit();
    int done = 0;
    for (int i = 1; i <= steps; ++i) {
        fingers.moveBy(0, dx * i / steps - done);
        done = dx * i / steps;
        fingers.commit();
    }
    fingers.up(0).commit();
}

QPoint Hands::grip(Grip g, int dx) const
{
    if (g == Grip::pointA)
        return inWindow(window_.pt, window_.pt->rect().center());
    const QRect slider = window_.potard->geometry();
    const int x = dx >= 0 ? slider.left() : slider.right();
    return inWindow(window_.canvas(), {x, slider.bottom() + expected::touchReach - 5});
}

void Hands::assist(QWidget *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    QVERIFY2(isShown(iface), qPrintable(control->objectName() + " is not shown"));
    const QString action = qobject_cast<LevelButton *>(control)
                               ? QAccessibleActionInterface::toggleAction()
                               : QAccessibleActionInterface::pressAction();
    QVERIFY2(act(iface, action), qPrintable(control->objectName() + " offers no action " + action));
    // Qt presses a button for an assistive technology a moment later.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        QTRY_VERIFY(!button->isDown());
}

void Hands::use(QWidget *control, Hand hand)
{
    if (hand == Hand::mouse) {
        STEP(click(control));
    } else if (hand == Hand::keys) {
        STEP(tabTo(control));
        STEP(press(Qt::Key_Return));
    } else if (hand == Hand::assistive) {
        STEP(assist(control));
    } else {
        STEP(tap(control));
    }
}

void Hands::dragThumbTowards(int target)
{
    STEP(comeBack());
    TrackBar *slider = window_.potard;
    const QRect handle = sliderPart(slider, QStyle::SC_SliderHandle);
    const QRect groove = sliderPart(slider, QStyle::SC_SliderGroove);
    QVERIFY(slider->rect().contains(handle));
    const int left =
        groove.x() + QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), target,
                                                     groove.width() - handle.width());
    const QPoint grab = handle.center();
    const QPoint drop(grab.x() + left - handle.x(), grab.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, grab);
    QVERIFY(slider->isSliderDown());
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(slider, grab + (drop - grab) * i / 4);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, drop);
    QVERIFY(!slider->isSliderDown());
}

void Hands::keyTo(int target)
{
    STEP(tabTo(window_.potard));
    if (target <= 450) {
        STEP(press(Qt::Key_Home));
        STEP(press(Qt::Key_PageUp, target / 2));
        STEP(press(Qt::Key_Right, target % 2));
    } else {
        STEP(press(Qt::Key_End));
        STEP(press(Qt::Key_PageDown, (900 - target) / 2));
        STEP(press(Qt::Key_Left, (900 - target) % 2));
    }
}

void Hands::setByValue(int target)
{
    QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(window_.potard);
    QVERIFY2(isShown(slider), "the slider is not shown");
    if (QAccessibleValueInterface *value = slider->valueInterface()) {
        value->setCurrentValue(target);
        return;
    }
    QAccessibleActionInterface *actions = slider->actionInterface();
    QVERIFY2(actions &&
                 actions->actionNames().contains(QAccessibleActionInterface::increaseAction()),
             "the slider offers neither a value nor a way to step");
    // As many steps as there are graduations on the line, at most, each way.
    for (int k = 0; k <= sliderMax && window_.potard->value() > target; ++k)
        actions->doAction(QAccessibleActionInterface::decreaseAction());
    for (int k = 0; k <= sliderMax && window_.potard->value() < target; ++k)
        actions->doAction(QAccessibleActionInterface::increaseAction());
}

bool Hands::offerAction(QWidget *control, const QString &action)
{
    return act(QAccessible::queryAccessibleInterface(control), action);
}

bool Hands::offerValue(QWidget *control, int value)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    if (!iface || !iface->valueInterface())
        return false;
    iface->valueInterface()->setCurrentValue(value);
    return true;
}

bool Hands::callClick(QWidget *control)
{
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!button)
        return false;
    button->click();
    return true;
}

void Hands::sendClick(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

void Hands::sendKey(QWidget *control, Qt::Key key)
{
    QTest::keyClick(control, key);
}

bool Hands::sendThumbDrag(QWidget *control, int dx)
{
    auto *slider = qobject_cast<QSlider *>(control);
    if (!slider)
        return false;
    const QPoint grab = sliderPart(slider, QStyle::SC_SliderHandle).center();
    QTest::mousePress(slider, Qt::LeftButton, {}, grab);
    QTest::mouseMove(slider, grab + QPoint(dx, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(dx, 0));
    return true;
}

} // namespace volmik
