#pragma once

// What a pupil reads off the real window, for the window tests and the tools that play it.

#include "controls.h"
#include "expected.h"
#include "imagebox.h"
#include "jeu.h"
#include "step.h"
#include "texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRect>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace volmik
{

// The fraction on screen and the unit of the line.
struct Reading {
    int numerator = 0;
    int denominator = 0;
    int unit = 0; // the distance between the marks of 0 and 1

    // Where the answer lies, in slider positions; the denominator must be positive.
    int answer() const { return numerator * unit / denominator; }
};

inline Reading readScreen(const Tfm &window)
{
    return {window.nume->text().toInt(), window.deno->text().toInt(),
            window.l02->x() - window.l01->x()};
}

struct SliderAccess : QSlider {
    using QSlider::initStyleOption;
};

// Where the style draws a part of the slider (its thumb, its groove), in the slider's
// coordinates.
inline QRect sliderPart(const QSlider *slider, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    (slider->*(&SliderAccess::initStyleOption))(&option);
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}

// Moves point A to `aim` as a pupil does: drags the thumb by the distance through the window,
// then steps with the arrow keys the rest of the way. True when the slider stands at `aim`.
bool dragThenStep(Tfm &window, int aim);

enum class Hand { mouse, keys };

// The answer to give: R right, W wrong on a tick, I imprecise.
using Answer = QChar;

// A pupil at the window: reads only what it shows, acts only with the mouse and the keyboard.
class Pupil
{
public:
    Pupil()
    {
        window.setMessageAnswerer([this](const QString &text) {
            messages << text;
            gaugeWhileUp << window.jarre->value();
            correctionWhileUp << (window.ok->isVisible() || window.pt2->isVisible());
        });
    }

    // Answers with the real boxes instead of recording.
    void useRealMessageBoxes()
    {
        window.setMessageAnswerer({});
        recording = false;
    }

    void start()
    {
        // Large enough for every control, as the maximized window is on a usual screen.
        window.resize(1100, 700);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // The offscreen platform leaves no window active once a box has closed, where a window
    // manager gives the activation back to the main window.
    void comeBack()
    {
        if (window.isActiveWindow())
            return;
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void click(QWidget *control)
    {
        STEP(comeBack());
        QVERIFY2(control->isVisible(), qPrintable(control->objectName() + " is not shown"));
        QTest::mouseClick(control, Qt::LeftButton);
    }

    void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = {})
    {
        STEP(comeBack());
        for (int i = 0; i < times; ++i) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus, "no control has the keyboard focus");
            QTest::keyClick(focus, key, modifiers);
        }
    }

    // Presses Tab until the keyboard focus is on `control`.
    void tabTo(QWidget *control)
    {
        STEP(comeBack());
        for (int i = 0; i < 12 && QApplication::focusWidget() != control; ++i)
            STEP(press(Qt::Key_Tab));
        QVERIFY2(QApplication::focusWidget() == control,
                 qPrintable("Tab never reaches " + control->objectName()));
    }

    void chooseLevel(int level, Hand hand)
    {
        LevelButton *buttons[] = {window.level1, window.level2, window.level3};
        if (hand == Hand::mouse) {
            STEP(click(buttons[level - 1]));
            STEP(click(window.depart));
        } else {
            STEP(tabTo(buttons[level - 1]));
            STEP(press(Qt::Key_Return));
            STEP(tabTo(window.depart));
            STEP(press(Qt::Key_Return));
        }
        QVERIFY(window.potard->isVisible());
    }

    // Where the fraction on screen lies, in slider positions: read from the captions and
    // from the distance between the marks 0 and 1.
    void readQuestion(int &position)
    {
        QVERIFY(window.nume->isVisible() && window.deno->isVisible());
        QVERIFY(window.l01->isVisible() && window.l02->isVisible());
        const Reading r = readScreen(window);
        QVERIFY(r.numerator > 0 && r.denominator > 0);
        QCOMPARE(r.numerator * r.unit % r.denominator, 0);
        position = r.answer();
        QVERIFY(position <= window.potard->maximum());
    }

    QRect thumb() const { return sliderPart(window.potard, QStyle::SC_SliderHandle); }

    // Drags the thumb to where `target` lies, then corrects what the drag missed by keys.
    void dragThumbTo(int target)
    {
        STEP(comeBack());
        TrackBar *slider = window.potard;
        const QRect handle = thumb();
        const QRect groove = sliderPart(slider, QStyle::SC_SliderGroove);
        QVERIFY(slider->rect().contains(handle));
        const int left =
            groove.x() + QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(),
                                                         target, groove.width() - handle.width());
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
            qPrintable(
                QStringLiteral("the drag to %1 landed at %2").arg(target).arg(slider->value())));
        QCOMPARE(QApplication::focusWidget(), slider);
        STEP(press(miss > 0 ? Qt::Key_Right : Qt::Key_Left, qAbs(miss)));
    }

    // From the nearer end of the slider, by two with the page keys, then by one.
    void keyTo(int target)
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

    void moveTo(int target, Hand hand)
    {
        if (hand == Hand::mouse)
            STEP(dragThumbTo(target));
        else
            STEP(keyTo(target));
        QCOMPARE(window.potard->value(), target);
        QCOMPARE(window.pt->x(), target + 62);
    }

    void validate(Hand hand)
    {
        if (hand == Hand::mouse) {
            STEP(click(window.valid));
        } else {
            STEP(tabTo(window.valid));
            STEP(press(Qt::Key_Return));
        }
    }

    void acknowledge(Hand hand)
    {
        if (hand == Hand::mouse) {
            STEP(click(window.ok));
        } else {
            QCOMPARE(QApplication::focusWidget(), window.ok);
            STEP(press(Qt::Key_Return));
        }
    }

    // Places the point as `answer` says and validates; a wrong answer's correction is
    // acknowledged, an imprecise one is then answered right.
    void play(Answer answer, Hand hand)
    {
        int expected = 0;
        STEP(readQuestion(expected));
        const int question = window.game().current();
        const int tick = expected::ticks[window.game().level()];
        const qsizetype before = messages.size();
        if (answer == 'I') {
            STEP(moveTo(expected + 1, hand));
            QCOMPARE(window.preciz->colour(), expected::red);
            STEP(validate(hand));
            if (recording)
                QCOMPARE(messages.mid(before), QStringList{imprecisionText});
            QCOMPARE(window.game().current(), question);
            answer = 'R';
        }
        if (answer == 'W') {
            const int misplaced = expected + tick <= 900 ? expected + tick : expected - tick;
            STEP(moveTo(misplaced, hand));
            QCOMPARE(window.preciz->colour(), expected::lime);
            STEP(validate(hand));
            if (recording)
                QCOMPARE(messages.mid(before), QStringList{wrongText});
            QVERIFY(window.ok->isVisible() && window.pt2->isVisible());
            QVERIFY(!window.valid->isVisible());
            QCOMPARE(window.pt2->x(), expected + 62);
            QCOMPARE(window.pt->x(), misplaced + 62);
            STEP(acknowledge(hand));
            return;
        }
        STEP(moveTo(expected, hand));
        QCOMPARE(window.preciz->colour(), expected::lime);
        const int gauge = window.jarre->value();
        STEP(validate(hand));
        if (question < 10) {
            QCOMPARE(window.game().current(), question + 1);
            QCOMPARE(window.jarre->value(), gauge + 1);
        }
    }

    // Plays a series whose answers are written as "RRWRIRRRRR".
    void playSeries(const QString &answers, Hand hand)
    {
        QCOMPARE(answers.size(), 10);
        for (int i = 0; i < answers.size(); ++i) {
            QCOMPARE(window.game().current(), i + 1);
            STEP(play(answers[i], hand));
        }
    }

    void checkLevelChoiceIsBack()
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
        QVERIFY(!window.level1->isChecked());
        QVERIFY(!window.level2->isChecked());
        QVERIFY(!window.level3->isChecked());
        QCOMPARE(window.jarre->value(), 0);
    }

    // What the window shows, control by control.
    QString screen() const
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

    Tfm window;
    QStringList messages;
    QList<int> gaugeWhileUp;
    QList<bool> correctionWhileUp;
    bool recording = true;
};

} // namespace volmik
