#include "controls.h"
#include "imagebox.h"
#include "jeu.h"
#include "messagebox.h"
#include "pupil.h"
#include "step.h"
#include "texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace volmik;

namespace
{

// Distance between two ticks of the line, by level.
constexpr int ticks[] = {0, 80, 40, 20};

const QColor lime(0, 255, 0);
const QColor red(255, 0, 0);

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
        const int tick = ticks[window.game().level()];
        const qsizetype before = messages.size();
        if (answer == 'I') {
            STEP(moveTo(expected + 1, hand));
            QCOMPARE(window.preciz->colour(), red);
            STEP(validate(hand));
            if (recording)
                QCOMPARE(messages.mid(before), QStringList{imprecisionText});
            QCOMPARE(window.game().current(), question);
            answer = 'R';
        }
        if (answer == 'W') {
            const int misplaced = expected + tick <= 900 ? expected + tick : expected - tick;
            STEP(moveTo(misplaced, hand));
            QCOMPARE(window.preciz->colour(), lime);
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
        QCOMPARE(window.preciz->colour(), lime);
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

// How a pupil closes a real message box.
enum class Close { enter, escape, click };

struct SeenBox {
    QString title;
    QStringList texts; // every text the box shows
    QStringList buttons;
    int pictures = 0; // labels that show a picture, such as an icon
    bool focusInside = false;
};

// Watches for modal boxes and answers each in the next way of `ways`; with no way left,
// it still records the box and closes it, so that an unexpected box fails instead of hanging.
class BoxWatcher
{
public:
    explicit BoxWatcher(QList<Close> ways = {}) : ways_(std::move(ways))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    QList<SeenBox> seen;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        auto *box = qobject_cast<QDialog *>(modal);
        if (QApplication::activeWindow() != modal && ++waited_ < 500)
            return;
        waited_ = 0;
        SeenBox s;
        s.title = modal->windowTitle();
        for (QLabel *label : modal->findChildren<QLabel *>()) {
            if (!label->isVisible())
                continue;
            if (!label->text().isEmpty())
                s.texts << label->text();
            if (!label->pixmap().isNull())
                ++s.pictures;
        }
        for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            if (button->isVisible())
                s.buttons << button->text();
        }
        QWidget *focus = QApplication::focusWidget();
        s.focusInside = focus && modal->isAncestorOf(focus);
        seen << s;
        const auto buttons = modal->findChildren<QAbstractButton *>();
        if (ways_.isEmpty() || !s.focusInside || buttons.size() != 1) {
            if (box)
                box->reject();
            else
                modal->close();
            return;
        }
        switch (ways_.takeFirst()) {
        case Close::enter:
            QTest::keyClick(focus, Qt::Key_Return);
            break;
        case Close::escape:
            QTest::keyClick(focus, Qt::Key_Escape);
            break;
        case Close::click:
            QTest::mouseClick(buttons.first(), Qt::LeftButton);
            break;
        }
    }

    QList<Close> ways_;
    QTimer timer_;
    int waited_ = 0;
};

} // namespace

class TestPlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPerfectSeriesEndsAtTenOutOfTen_data();
    void aPerfectSeriesEndsAtTenOutOfTen();
    void aWrongAnswerShowsTheRightPlaceUntilOk_data();
    void aWrongAnswerShowsTheRightPlaceUntilOk();
    void anImpreciseAnswerOnlyBringsItsMessage_data();
    void anImpreciseAnswerOnlyBringsItsMessage();
    void aWrongTenthAnswerIsCorrectedBeforeTheScore();
    void validatingBeforeTouchingTheSliderIsImprecise_data();
    void validatingBeforeTouchingTheSliderIsImprecise();
    void theRealMessageBoxIsClosedByEnterEscapeOrAClick();
    void theSliderReportsEachMoveAndOnceMoreAtTheEnd_data();
    void theSliderReportsEachMoveAndOnceMoreAtTheEnd();
    void theThumbIsGrabbedOnAnyOfItsRows_data();
    void theThumbIsGrabbedOnAnyOfItsRows();
    void aLevelIsChosenByClickSpaceOrEnterAndLeftUnchecked_data();
    void aLevelIsChosenByClickSpaceOrEnterAndLeftUnchecked();
    void aWholeSeriesIsPlayedWithTheKeyboardAlone();
    void closingTheWindowDuringASeriesEndsAtOnce_data();
    void closingTheWindowDuringASeriesEndsAtOnce();
    void aDoubleClickOnTheSharedPlaceActsOnce_data();
    void aDoubleClickOnTheSharedPlaceActsOnce();
    void holdingEnterDoesNotCloseAMessageUnread();
};

void TestPlay::aPerfectSeriesEndsAtTenOutOfTen_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Hand>("hand");

    QTest::newRow("level 1, every point dragged with the mouse") << 1 << Hand::mouse;
    QTest::newRow("level 2, every point moved with the keys") << 2 << Hand::keys;
    QTest::newRow("level 3, every point dragged with the mouse") << 3 << Hand::mouse;
}

void TestPlay::aPerfectSeriesEndsAtTenOutOfTen()
{
    QFETCH(int, level);
    QFETCH(Hand, hand);

    Pupil pupil;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(level, hand));
    for (int i = 1; i <= 9; ++i) {
        STEP(pupil.play('R', hand));
        QCOMPARE(pupil.window.jarre->value(), i);
    }
    QVERIFY(pupil.messages.isEmpty());
    STEP(pupil.play('R', hand));

    QCOMPARE(pupil.messages, QStringList{finalText(10)});
    QCOMPARE(pupil.gaugeWhileUp, QList<int>{10});
    STEP(pupil.checkLevelChoiceIsBack());
}

void TestPlay::aWrongAnswerShowsTheRightPlaceUntilOk_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("ticksAway");

    QTest::newRow("level 1, one tick short of the answer") << 1 << -1;
    QTest::newRow("level 2, two ticks beyond the answer") << 2 << 2;
    QTest::newRow("level 3, one tick beyond the answer") << 3 << 1;
}

void TestPlay::aWrongAnswerShowsTheRightPlaceUntilOk()
{
    QFETCH(int, level);
    QFETCH(int, ticksAway);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(level, Hand::mouse));
    int expected = 0;
    STEP(pupil.readQuestion(expected));
    int misplaced = expected + ticksAway * ticks[level];
    if (misplaced > 900)
        misplaced = expected - ticksAway * ticks[level];
    STEP(pupil.moveTo(misplaced, Hand::mouse));
    QCOMPARE(w.preciz->colour(), lime);
    const QString fraction = w.nume->text() + '/' + w.deno->text();

    STEP(pupil.click(w.valid));
    QCOMPARE(pupil.messages, QStringList{wrongText});
    QCOMPARE(pupil.correctionWhileUp, QList<bool>{false});
    QVERIFY(w.pt2->isVisible());
    QCOMPARE(w.pt2->x(), expected + 62);
    QCOMPARE(w.pt->x(), misplaced + 62);
    QVERIFY(w.ok->isVisible());
    QVERIFY(!w.valid->isVisible());
    QCOMPARE(w.jarre->value(), 0);
    QCOMPARE(w.nume->text() + '/' + w.deno->text(), fraction);
    QCOMPARE(w.game().current(), 1);

    // The outcome is settled: the black point and the disc still follow the slider.
    STEP(pupil.moveTo(expected + 1, Hand::mouse));
    QCOMPARE(w.preciz->colour(), red);
    QVERIFY(w.ok->isVisible());
    QCOMPARE(w.pt2->x(), expected + 62);
    STEP(pupil.moveTo(misplaced, Hand::keys));

    STEP(pupil.click(w.ok));
    QCOMPARE(w.game().current(), 2);
    QVERIFY(!w.pt2->isVisible());
    QVERIFY(!w.ok->isVisible());
    QVERIFY(w.valid->isVisible());
    QCOMPARE(w.jarre->value(), 0);
    QCOMPARE(pupil.messages, QStringList{wrongText});
    // The point stays where the pupil left it.
    QCOMPARE(w.potard->value(), misplaced);
    QCOMPARE(w.pt->x(), misplaced + 62);
}

void TestPlay::anImpreciseAnswerOnlyBringsItsMessage_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Hand>("hand");

    QTest::newRow("level 1, one pixel right of the answer, by mouse") << 1 << 1 << Hand::mouse;
    QTest::newRow("level 2, one pixel left of the answer, by keys") << 2 << -1 << Hand::keys;
    QTest::newRow("level 3, half a tick right of the answer, by mouse") << 3 << 10 << Hand::mouse;
}

void TestPlay::anImpreciseAnswerOnlyBringsItsMessage()
{
    QFETCH(int, level);
    QFETCH(int, offset);
    QFETCH(Hand, hand);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(level, hand));
    STEP(pupil.play('R', hand));
    int expected = 0;
    STEP(pupil.readQuestion(expected));
    STEP(pupil.moveTo(expected + offset, hand));
    QCOMPARE(w.preciz->colour(), red);
    const QString before = pupil.screen();

    STEP(pupil.validate(hand));
    QCOMPARE(pupil.messages, QStringList{imprecisionText});
    QCOMPARE(pupil.screen(), before);
    QCOMPARE(w.game().current(), 2);

    // The same question can then be answered.
    STEP(pupil.play('R', hand));
    QCOMPARE(w.game().current(), 3);
    QCOMPARE(w.jarre->value(), 2);
}

void TestPlay::aWrongTenthAnswerIsCorrectedBeforeTheScore()
{
    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(2, Hand::mouse));
    for (int i = 0; i < 9; ++i)
        STEP(pupil.play('R', Hand::mouse));
    int expected = 0;
    STEP(pupil.readQuestion(expected));
    STEP(pupil.moveTo(expected - ticks[2], Hand::mouse));

    STEP(pupil.click(w.valid));
    QCOMPARE(pupil.messages, QStringList{wrongText});
    QVERIFY(w.ok->isVisible());
    QVERIFY(w.pt2->isVisible());
    QCOMPARE(w.pt2->x(), expected + 62);
    QCOMPARE(w.jarre->value(), 9);

    STEP(pupil.click(w.ok));
    QCOMPARE(pupil.messages, (QStringList{wrongText, finalText(9)}));
    QCOMPARE(pupil.gaugeWhileUp, (QList<int>{9, 9}));
    QCOMPARE(pupil.correctionWhileUp, (QList<bool>{false, false}));
    QVERIFY(!w.pt2->isVisible());
    STEP(pupil.checkLevelChoiceIsBack());
}

void TestPlay::validatingBeforeTouchingTheSliderIsImprecise_data()
{
    QTest::addColumn<int>("level");

    QTest::newRow("level 1") << 1;
    QTest::newRow("level 3") << 3;
}

void TestPlay::validatingBeforeTouchingTheSliderIsImprecise()
{
    QFETCH(int, level);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(level, Hand::mouse));
    QCOMPARE(w.potard->value(), 0);
    QCOMPARE(w.pt->x(), 62);
    QCOMPARE(w.preciz->colour(), red);

    STEP(pupil.click(w.valid));
    QCOMPARE(pupil.messages, QStringList{imprecisionText});
    QCOMPARE(w.preciz->colour(), red);
    QCOMPARE(w.game().current(), 1);
    QVERIFY(w.valid->isVisible());
    QVERIFY(!w.ok->isVisible());
}

void TestPlay::theRealMessageBoxIsClosedByEnterEscapeOrAClick()
{
    Pupil pupil;
    Tfm &w = pupil.window;
    pupil.useRealMessageBoxes();
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::mouse));
    BoxWatcher watcher({Close::enter, Close::escape, Close::click});

    STEP(pupil.click(w.valid));
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(w.game().current(), 1);
    STEP(pupil.play('W', Hand::mouse));
    QCOMPARE(watcher.seen.size(), 2);
    QCOMPARE(w.game().current(), 2);
    for (int i = 0; i < 9; ++i)
        STEP(pupil.play('R', Hand::mouse));

    QVERIFY(pupil.messages.isEmpty());
    const QStringList texts[] = {{imprecisionText}, {wrongText}, {finalText(9)}};
    QCOMPARE(watcher.seen.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const SeenBox &box = watcher.seen[i];
        QCOMPARE(box.texts, texts[i]);
        QVERIFY(!box.title.isEmpty());
        QCOMPARE(box.title, applicationTitle());
        QCOMPARE(box.buttons, QStringList{"OK"});
        QCOMPARE(box.pictures, 0);
        QVERIFY(box.focusInside);
    }
    QVERIFY(!QApplication::activeModalWidget());
    STEP(pupil.checkLevelChoiceIsBack());
}

enum class Gesture { key, ctrlKey, channelClick, drag };

void TestPlay::theSliderReportsEachMoveAndOnceMoreAtTheEnd_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("how"); // the key, or the pixels of a click or a drag from the thumb
    QTest::addColumn<QList<int>>("reports");

    QTest::newRow("Right moves by one")
        << 100 << Gesture::key << int(Qt::Key_Right) << QList<int>{101, 101};
    QTest::newRow("Left moves back by one")
        << 100 << Gesture::key << int(Qt::Key_Left) << QList<int>{99, 99};
    QTest::newRow("Up moves by one")
        << 100 << Gesture::key << int(Qt::Key_Up) << QList<int>{101, 101};
    QTest::newRow("Down moves back by one")
        << 100 << Gesture::key << int(Qt::Key_Down) << QList<int>{99, 99};
    QTest::newRow("Page Up moves by two")
        << 100 << Gesture::key << int(Qt::Key_PageUp) << QList<int>{102, 102};
    QTest::newRow("Page Down moves back by two")
        << 100 << Gesture::key << int(Qt::Key_PageDown) << QList<int>{98, 98};
    // The slider's tool tip tells the pupil to use Ctrl and the arrows.
    QTest::newRow("Ctrl+Right moves by one")
        << 100 << Gesture::ctrlKey << int(Qt::Key_Right) << QList<int>{101, 101};
    QTest::newRow("Ctrl+Left moves back by one")
        << 100 << Gesture::ctrlKey << int(Qt::Key_Left) << QList<int>{99, 99};
    QTest::newRow("Home goes to 0") << 100 << Gesture::key << int(Qt::Key_Home) << QList<int>{0, 0};
    QTest::newRow("End goes to 900")
        << 100 << Gesture::key << int(Qt::Key_End) << QList<int>{900, 900};
    QTest::newRow("Left at 0 moves nothing and reports once")
        << 0 << Gesture::key << int(Qt::Key_Left) << QList<int>{0};
    QTest::newRow("End at 900 moves nothing and reports once")
        << 900 << Gesture::key << int(Qt::Key_End) << QList<int>{900};
    QTest::newRow("a click on the channel right of the thumb moves by two")
        << 100 << Gesture::channelClick << 200 << QList<int>{102, 102};
    QTest::newRow("a click on the channel left of the thumb moves back by two")
        << 100 << Gesture::channelClick << -50 << QList<int>{98, 98};
    QTest::newRow("a drag of the thumb reports each step and the end")
        << 100 << Gesture::drag << 30 << QList<int>{110, 120, 130, 130};
    QTest::newRow("a drag past the end of the slider stops at 900")
        << 880 << Gesture::drag << 60 << QList<int>{890, 900, 900};
}

void TestPlay::theSliderReportsEachMoveAndOnceMoreAtTheEnd()
{
    QFETCH(int, start);
    QFETCH(Gesture, gesture);
    QFETCH(int, how);
    QFETCH(QList<int>, reports);

    Pupil pupil;
    Tfm &w = pupil.window;
    TrackBar *slider = w.potard;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::mouse));
    STEP(pupil.moveTo(start, Hand::keys));
    QSignalSpy spy(slider, &TrackBar::reported);

    switch (gesture) {
    case Gesture::key:
        STEP(pupil.press(Qt::Key(how)));
        break;
    case Gesture::ctrlKey:
        STEP(pupil.press(Qt::Key(how), 1, Qt::ControlModifier));
        break;
    case Gesture::channelClick:
        QTest::mouseClick(slider, Qt::LeftButton, {}, pupil.thumb().center() + QPoint(how, 0));
        break;
    case Gesture::drag: {
        const QPoint grab = pupil.thumb().center();
        QTest::mousePress(slider, Qt::LeftButton, {}, grab);
        for (int dx = 10; dx <= how; dx += 10)
            QTest::mouseMove(slider, grab + QPoint(dx, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(how, 0));
        break;
    }
    }

    QList<int> got;
    for (const QList<QVariant> &report : spy)
        got << report.first().toInt();
    QCOMPARE(got, reports);
    QCOMPARE(slider->value(), reports.last());
    QCOMPARE(w.pt->x(), reports.last() + 62);
    QCOMPARE(w.preciz->colour(), reports.last() % 80 == 0 ? lime : red);
}

void TestPlay::theThumbIsGrabbedOnAnyOfItsRows_data()
{
    QTest::addColumn<int>("row"); // counted from the thumb's top

    QTest::newRow("the top row") << 0;
    QTest::newRow("the middle row") << 4;
    QTest::newRow("the bottom row") << 8;
}

void TestPlay::theThumbIsGrabbedOnAnyOfItsRows()
{
    QFETCH(int, row);

    Pupil pupil;
    TrackBar *slider = pupil.window.potard;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(2, Hand::mouse));
    QCOMPARE(slider->height(), 9);
    const QRect thumb = pupil.thumb();
    QVERIFY2(slider->rect().contains(thumb), qPrintable(QStringLiteral("thumb at %1,%2 %3x%4")
                                                            .arg(thumb.x())
                                                            .arg(thumb.y())
                                                            .arg(thumb.width())
                                                            .arg(thumb.height())));
    QVERIFY(thumb.height() >= 9);
    QVERIFY(thumb.width() >= 9);

    const QPoint grab(thumb.center().x(), thumb.top() + row);
    QTest::mousePress(slider, Qt::LeftButton, {}, grab);
    QVERIFY(slider->isSliderDown());
    QTest::mouseMove(slider, grab + QPoint(40, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(40, 0));
    QVERIFY(qAbs(slider->value() - 40) <= 1);
    QCOMPARE(pupil.window.pt->x(), slider->value() + 62);
}

void TestPlay::aLevelIsChosenByClickSpaceOrEnterAndLeftUnchecked_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("how"); // a key, 0 for a click at the middle, -1 at the right end

    QTest::newRow("level 1 by a click") << 1 << 0;
    QTest::newRow("level 1 by Enter, where the focus starts") << 1 << int(Qt::Key_Return);
    QTest::newRow("level 2 by Space") << 2 << int(Qt::Key_Space);
    QTest::newRow("level 3 by a click") << 3 << 0;
    QTest::newRow("level 3 by Enter") << 3 << int(Qt::Key_Enter);
    QTest::newRow("level 2 by a click past the end of its text") << 2 << -1;
}

void TestPlay::aLevelIsChosenByClickSpaceOrEnterAndLeftUnchecked()
{
    QFETCH(int, level);
    QFETCH(int, how);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    QCOMPARE(QApplication::focusWidget(), w.level1);
    LevelButton *buttons[] = {w.level1, w.level2, w.level3};
    ImageBox *lines[] = {w.dg1, w.dg2, w.dg3};
    LevelButton *chosen = buttons[level - 1];

    // Twice: at the start, and again when the first series is over.
    for (int round = 0; round < 2; ++round) {
        if (how > 0) {
            STEP(pupil.tabTo(chosen));
            STEP(pupil.press(Qt::Key(how)));
        } else if (how == 0) {
            STEP(pupil.click(chosen));
        } else {
            STEP(pupil.comeBack());
            QTest::mouseClick(chosen, Qt::LeftButton, {},
                              QPoint(chosen->width() - 2, chosen->height() / 2));
        }
        QCOMPARE(w.game().level(), level);
        QVERIFY(lines[level - 1]->isVisible());
        QVERIFY(w.depart->isVisible());
        QVERIFY(!w.asklevel->isVisible());
        for (LevelButton *b : buttons) {
            QVERIFY(!b->isVisible());
            QVERIFY(!b->isChecked());
        }
        if (round == 1)
            break;
        STEP(pupil.click(w.depart));
        for (int i = 0; i < 10; ++i)
            STEP(pupil.play('R', Hand::mouse));
        STEP(pupil.checkLevelChoiceIsBack());
    }
}

void TestPlay::aWholeSeriesIsPlayedWithTheKeyboardAlone()
{
    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    QCOMPARE(QApplication::focusWidget(), w.level1);
    STEP(pupil.press(Qt::Key_Return));
    QCOMPARE(w.game().level(), 1);
    QVERIFY(!w.level1->isChecked());
    STEP(pupil.tabTo(w.depart));
    STEP(pupil.press(Qt::Key_Return));
    QVERIFY(w.potard->isVisible());

    STEP(pupil.playSeries("IRWRRRRRWR", Hand::keys));

    QCOMPARE(pupil.messages, (QStringList{imprecisionText, wrongText, wrongText, finalText(8)}));
    QCOMPARE(pupil.gaugeWhileUp.last(), 8);
    STEP(pupil.checkLevelChoiceIsBack());
    // The next series starts from the keyboard too.
    QCOMPARE(QApplication::focusWidget(), w.level1);
}

void TestPlay::closingTheWindowDuringASeriesEndsAtOnce_data()
{
    QTest::addColumn<bool>("byQuitter");
    QTest::addColumn<bool>("duringCorrection");

    QTest::newRow("closed while a question waits") << false << false;
    QTest::newRow("closed while a correction is shown") << false << true;
    QTest::newRow("Quitter clicked while a question waits") << true << false;
}

void TestPlay::closingTheWindowDuringASeriesEndsAtOnce()
{
    QFETCH(bool, byQuitter);
    QFETCH(bool, duringCorrection);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(2, Hand::mouse));
    STEP(pupil.play('R', Hand::mouse));
    if (duringCorrection) {
        int expected = 0;
        STEP(pupil.readQuestion(expected));
        STEP(pupil.moveTo(expected - ticks[2], Hand::mouse));
        STEP(pupil.click(w.valid));
        QVERIFY(w.ok->isVisible());
    }
    const qsizetype messages = pupil.messages.size();
    BoxWatcher watcher;

    // As in the program: the event loop runs until the last window closes.
    QTimer::singleShot(0, &w, [&] {
        if (byQuitter)
            pupil.click(w.Button1);
        else
            w.close();
    });
    QTimer::singleShot(30000, qApp, [] { QApplication::exit(1); }); // instead of hanging
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(!w.isVisible());
    QCOMPARE(pupil.messages.size(), messages);
    QCOMPARE(watcher.seen.size(), 0);
}

QTEST_MAIN(TestPlay)
#include "tst_play.moc"

void TestPlay::aDoubleClickOnTheSharedPlaceActsOnce_data()
{
    QTest::addColumn<bool>("right"); // the answer before the double click

    QTest::newRow("on Valider after a right answer") << true;
    QTest::newRow("on OK during a correction") << false;
}

// "Valider" and "OK" stand in one place: the second click of a double click must not answer
// the next question with the point left where the last one was.
void TestPlay::aDoubleClickOnTheSharedPlaceActsOnce()
{
    QFETCH(bool, right);

    Pupil pupil;
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::mouse));
    int expected = 0;
    STEP(pupil.readQuestion(expected));
    const int wrong = expected + 80 <= 900 ? expected + 80 : expected - 80;
    STEP(pupil.moveTo(right ? expected : wrong, Hand::mouse));
    if (!right) {
        STEP(pupil.click(w.valid));
        QVERIFY(w.ok->isVisible());
    }
    QWidget *place = right ? static_cast<QWidget *>(w.valid) : w.ok;
    STEP(pupil.comeBack());
    QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {},
                       place->mapTo(&w, place->rect().center()));

    QCOMPARE(w.game().current(), 2);
    QCOMPARE(w.game().score(), right ? 1 : 0);
    QCOMPARE(pupil.messages, right ? QStringList{} : QStringList{wrongText});
    QVERIFY(w.valid->isVisible());
    QVERIFY(!w.ok->isVisible());
}

void TestPlay::holdingEnterDoesNotCloseAMessageUnread()
{
    Pupil pupil;
    Tfm &w = pupil.window;
    pupil.useRealMessageBoxes();
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::keys));

    // While the box is up: the key held down repeats, then the pupil presses it again.
    bool shownAfterRepeats = false;
    bool closedByAPress = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<MessageBox *>(QApplication::activeModalWidget());
        QWidget *focus = QApplication::focusWidget();
        if (!box || !box->isVisible() || !focus || !box->isAncestorOf(focus))
            return;
        timer.stop();
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(focus, &repeat);
        }
        shownAfterRepeats = box->isVisible();
        QTest::keyClick(focus, Qt::Key_Return);
        closedByAPress = !box->isVisible();
        if (box->isVisible())
            box->reject();
    });
    timer.start();

    STEP(pupil.tabTo(w.valid));
    STEP(pupil.press(Qt::Key_Return));
    QVERIFY(shownAfterRepeats);
    QVERIFY(closedByAPress);
    QCOMPARE(w.game().current(), 1);
}
