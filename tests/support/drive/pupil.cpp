#include "pupil.h"

#include "colours.h"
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
    // By default large enough for every control, as the maximized window is on a usual screen.
    if (!size_.isEmpty())
        window.resize(size_);
    STEP(open(/*active=*/hands.touchScreen() == nullptr));
}

void Pupil::chooseLevel(int level, Hand hand)
{
    STEP(hands.use(levelButton(window, level), hand));
    STEP(hands.use(window.depart, hand));
    QVERIFY(window.potard->isVisible());
}

void Pupil::bringTo(Screen screen, int level, Hand hand, int question)
{
    if (screen == Screen::welcome)
        return;
    if (screen == Screen::levelChosen) {
        STEP(hands.use(levelButton(window, level), hand));
        QVERIFY(window.depart->isVisible());
        return;
    }
    STEP(chooseLevel(level, hand));
    if (screen == Screen::levelChoiceAgain) {
        STEP(playSeries(QStringLiteral("RRRRRRRRRR"), hand));
        return;
    }
    for (int i = 1; i < question; ++i)
        STEP(play('R', hand));
    QCOMPARE(window.game().current(), question);
    if (screen == Screen::answering)
        return;
    int right = 0;
    STEP(readQuestion(right));
    const int tick = expected::ticks[window.game().level()];
    STEP(moveTo(right + tick <= 900 ? right + tick : right - tick, hand));
    const qsizetype before = messages.size();
    STEP(validate(hand));
    if (recording())
        QCOMPARE(messages.mid(before), QStringList{wrongText});
    QVERIFY(window.ok->isVisible());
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
    TrackBar *slider = window.potard;
    STEP(hands.dragThumbTowards(target));
    const int miss = target - slider->value();
    QVERIFY2(
        qAbs(miss) <= 3,
        qPrintable(QStringLiteral("the drag to %1 landed at %2").arg(target).arg(slider->value())));
    QCOMPARE(QApplication::focusWidget(), slider);
    STEP(hands.press(miss > 0 ? Qt::Key_Right : Qt::Key_Left, qAbs(miss)));
}

void Pupil::placeBy(Grip g, int target)
{
    const int dx = target - window.potard->value();
    STEP(hands.drag(hands.grip(g, dx), dx));
    QCOMPARE(window.potard->value(), target);
    QCOMPARE(window.pt->x(), target + expected::pointOffset);
    QVERIFY(!window.potard->isSliderDown());
}

void Pupil::moveTo(int target, Hand hand)
{
    if (hand == Hand::mouse) {
        STEP(dragThumbTo(target));
    } else if (hand == Hand::keys) {
        STEP(hands.keyTo(target));
    } else if (hand == Hand::assistive) {
        STEP(hands.setByValue(target));
        QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(window.potard);
        if (QAccessibleValueInterface *value = slider->valueInterface())
            QCOMPARE(value->currentValue().toInt(), target);
    } else {
        STEP(placeBy(hand == Hand::fingerOnPointA ? Grip::pointA : Grip::belowSlider, target));
    }
    QCOMPARE(window.potard->value(), target);
    QCOMPARE(window.pt->x(), target + expected::pointOffset);
}

void Pupil::validate(Hand hand)
{
    STEP(hands.use(window.valid, hand));
}

void Pupil::acknowledge(Hand hand)
{
    if (hand == Hand::keys) {
        QCOMPARE(QApplication::focusWidget(), window.ok);
        STEP(hands.press(Qt::Key_Return));
    } else {
        STEP(hands.use(window.ok, hand));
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

void Pupil::playSeries(const QString &answers, Hand hand, const SeriesPlayer::Hook &beforeQuestion)
{
    SeriesPlayer series([this, hand](int, Answer answer) { STEP(play(answer, hand)); },
                        [this, &beforeQuestion](int question) {
                            QCOMPARE(window.game().current(), question);
                            if (beforeQuestion)
                                STEP(beforeQuestion(question));
                        });
    STEP(series.play(answers));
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
