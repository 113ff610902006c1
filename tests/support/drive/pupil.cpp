#include "pupil.h"

#include "assistive.h"
#include "colours.h"
#include "fingers.h"
#include "imagebox.h"
#include "numberline.h"
#include "texts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QWindow>

namespace volmik
{

QString dragThenStep(Tfm &window, int aim)
{
    QWindow *handle = window.windowHandle();
    TrackBar *slider = window.potard;
    const QPoint from =
        slider->mapTo(&window, sliderPart(slider, QStyle::SC_SliderHandle).center());
    const QPoint to = from + QPoint(aim - slider->value(), 0);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, (from + to) / 2);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    for (int n = 0; n < 20 && slider->value() != aim; ++n)
        QTest::keyClick(handle, slider->value() < aim ? Qt::Key_Right : Qt::Key_Left);
    if (slider->value() != aim)
        return QStringLiteral("point A did not reach %1").arg(aim);
    return {};
}

void Pupil::start()
{
    // Large enough for every control, as the maximized window is on a usual screen.
    window.resize(roomForEveryControl);
    STEP(open(/*active=*/touchScreen_ == nullptr));
}

void Pupil::comeBack()
{
    if (window.isActiveWindow())
        return;
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void Pupil::click(QWidget *control)
{
    STEP(comeBack());
    QVERIFY2(control->isVisible(), qPrintable(control->objectName() + " is not shown"));
    QTest::mouseClick(control, Qt::LeftButton);
}

void Pupil::press(Qt::Key key, int times, Qt::KeyboardModifiers modifiers)
{
    STEP(comeBack());
    for (int i = 0; i < times; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, "no control has the keyboard focus");
        QTest::keyClick(focus, key, modifiers);
    }
}

void Pupil::tabTo(QWidget *control)
{
    STEP(comeBack());
    for (int i = 0; i < 12 && QApplication::focusWidget() != control; ++i)
        STEP(press(Qt::Key_Tab));
    QVERIFY2(QApplication::focusWidget() == control,
             qPrintable("Tab never reaches " + control->objectName()));
}

QPoint Pupil::inWindow(const QWidget *control, QPoint local)
{
    return control->mapTo(control->window(), local);
}

void Pupil::tap(QWidget *control)
{
    static int taps = 0;
    QVERIFY2(touchScreen_, "this pupil has no touch screen");
    QVERIFY2(control->isVisible(), qPrintable(control->objectName() + " is not shown"));
    const int quarter = (taps++ % 2 == 0) ? 1 : 3;
    const QPoint at = inWindow(control, {control->width() * quarter / 4, control->height() / 2});
    Fingers fingers(control->window()->windowHandle(), touchScreen_);
    fingers.down(0, at).commit();
    fingers.up(0).commit();
}

void Pupil::drag(QPoint at, int dx, int steps)
{
    QVERIFY2(touchScreen_, "this pupil has no touch screen");
    Fingers fingers(window.windowHandle(), touchScreen_);
    fingers.down(0, at).commit();
    int done = 0;
    for (int i = 1; i <= steps; ++i) {
        fingers.moveBy(0, dx * i / steps - done);
        done = dx * i / steps;
        fingers.commit();
    }
    fingers.up(0).commit();
}

QPoint Pupil::grip(Grip g, int dx) const
{
    if (g == Grip::pointA)
        return inWindow(window.pt, window.pt->rect().center());
    const QRect slider = window.potard->geometry();
    const int x = dx >= 0 ? slider.left() : slider.right();
    return inWindow(window.canvas(), {x, slider.bottom() + expected::touchReach - 5});
}

void Pupil::assist(QWidget *control)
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

void Pupil::use(QWidget *control, Hand hand)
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

void Pupil::chooseLevel(int level, Hand hand)
{
    STEP(use(levelButton(window, level), hand));
    STEP(use(window.depart, hand));
    QVERIFY(window.potard->isVisible());
}

void Pupil::readQuestion(int &position)
{
    QVERIFY(window.nume->isVisible() && window.deno->isVisible());
    QVERIFY(window.l01->isVisible() && window.l02->isVisible());
    const Reading r = readScreen(window);
    QVERIFY(r.numerator > 0 && r.denominator > 0);
    QCOMPARE(r.numerator * r.unit % r.denominator, 0);
    position = r.answer();
    QVERIFY(position <= window.potard->maximum());
}

void Pupil::dragThumbTo(int target)
{
    STEP(comeBack());
    TrackBar *slider = window.potard;
    const QRect handle = thumb();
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
    const int miss = target - slider->value();
    QVERIFY2(
        qAbs(miss) <= 3,
        qPrintable(QStringLiteral("the drag to %1 landed at %2").arg(target).arg(slider->value())));
    QCOMPARE(QApplication::focusWidget(), slider);
    STEP(press(miss > 0 ? Qt::Key_Right : Qt::Key_Left, qAbs(miss)));
}

void Pupil::keyTo(int target)
{
    STEP(tabTo(window.potard));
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

void Pupil::setByValue(int target)
{
    QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(window.potard);
    QVERIFY2(isShown(slider), "the slider is not shown");
    if (QAccessibleValueInterface *value = slider->valueInterface()) {
        value->setCurrentValue(target);
        QCOMPARE(value->currentValue().toInt(), target);
        return;
    }
    QAccessibleActionInterface *actions = slider->actionInterface();
    QVERIFY2(actions &&
                 actions->actionNames().contains(QAccessibleActionInterface::increaseAction()),
             "the slider offers neither a value nor a way to step");
    // As many steps as there are graduations on the line, at most, each way.
    for (int k = 0; k <= sliderMax && window.potard->value() > target; ++k)
        actions->doAction(QAccessibleActionInterface::decreaseAction());
    for (int k = 0; k <= sliderMax && window.potard->value() < target; ++k)
        actions->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(window.potard->value(), target);
}

void Pupil::placeBy(Grip g, int target)
{
    const int dx = target - window.potard->value();
    STEP(drag(grip(g, dx), dx));
    QCOMPARE(window.potard->value(), target);
    QCOMPARE(window.pt->x(), target + expected::pointOffset);
    QVERIFY(!window.potard->isSliderDown());
}

void Pupil::moveTo(int target, Hand hand)
{
    if (hand == Hand::mouse)
        STEP(dragThumbTo(target));
    else if (hand == Hand::keys)
        STEP(keyTo(target));
    else if (hand == Hand::assistive)
        STEP(setByValue(target));
    else
        STEP(placeBy(hand == Hand::fingerOnPointA ? Grip::pointA : Grip::belowSlider, target));
    QCOMPARE(window.potard->value(), target);
    QCOMPARE(window.pt->x(), target + expected::pointOffset);
}

void Pupil::validate(Hand hand)
{
    STEP(use(window.valid, hand));
}

void Pupil::acknowledge(Hand hand)
{
    if (hand == Hand::keys) {
        QCOMPARE(QApplication::focusWidget(), window.ok);
        STEP(press(Qt::Key_Return));
    } else {
        STEP(use(window.ok, hand));
    }
}

void Pupil::play(Answer answer, Hand hand)
{
    int right = 0;
    STEP(readQuestion(right));
    const int question = window.game().current();
    const int tick = expected::ticks[window.game().level()];
    const qsizetype before = messages.size();
    if (answer == 'I') {
        STEP(moveTo(right + 1, hand));
        QCOMPARE(window.preciz->colour(), expected::red);
        STEP(validate(hand));
        if (recording())
            QCOMPARE(messages.mid(before), QStringList{imprecisionText});
        QCOMPARE(window.game().current(), question);
        answer = 'R';
    }
    if (answer == 'W') {
        const int misplaced = right + tick <= 900 ? right + tick : right - tick;
        STEP(moveTo(misplaced, hand));
        QCOMPARE(window.preciz->colour(), expected::lime);
        STEP(validate(hand));
        if (recording())
            QCOMPARE(messages.mid(before), QStringList{wrongText});
        QVERIFY(window.ok->isVisible() && window.pt2->isVisible());
        QVERIFY(!window.valid->isVisible());
        QCOMPARE(window.pt2->x(), right + expected::pointOffset);
        QCOMPARE(window.pt->x(), misplaced + expected::pointOffset);
        STEP(acknowledge(hand));
        return;
    }
    STEP(moveTo(right, hand));
    QCOMPARE(window.preciz->colour(), expected::lime);
    const int gauge = window.jarre->value();
    const int score = window.game().score();
    STEP(validate(hand));
    if (question < expected::questionsInASeries) {
        QCOMPARE(window.game().current(), question + 1);
        QCOMPARE(window.jarre->value(), gauge + 1);
        QCOMPARE(window.game().score(), score + 1);
    }
}

void Pupil::playSeries(const QString &answers, Hand hand)
{
    QCOMPARE(answers.size(), expected::questionsInASeries);
    for (int i = 0; i < answers.size(); ++i) {
        QCOMPARE(window.game().current(), i + 1);
        STEP(play(answers[i], hand));
    }
}

void Pupil::checkLevelChoiceIsBack()
{
    for (QWidget *w :
         {static_cast<QWidget *>(window.asklevel), static_cast<QWidget *>(window.level1),
          static_cast<QWidget *>(window.level2), static_cast<QWidget *>(window.level3)})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    for (QWidget *w :
         {static_cast<QWidget *>(window.depart), static_cast<QWidget *>(window.welcome),
          static_cast<QWidget *>(window.potard), static_cast<QWidget *>(window.valid),
          static_cast<QWidget *>(window.ok), static_cast<QWidget *>(window.jarre)})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    for (LevelButton *button : levelButtons(window))
        QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
    QCOMPARE(window.jarre->value(), 0);
}

QString Pupil::screen() const
{
    QStringList lines;
    for (QObject *child : window.canvas()->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->objectName().isEmpty())
            continue;
        QString line = w->objectName();
        line += w->isVisible() ? QStringLiteral(" at %1").arg(w->x()) : " hidden";
        if (auto *label = qobject_cast<QLabel *>(w))
            line += " '" + label->text() + "'";
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->isChecked())
            line += " checked";
        lines << line;
    }
    lines << "disc " + window.preciz->colour().name();
    lines << QStringLiteral("gauge %1").arg(window.jarre->value());
    lines << QStringLiteral("slider %1").arg(window.potard->value());
    return lines.join('\n');
}

} // namespace volmik
