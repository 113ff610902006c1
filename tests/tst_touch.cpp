// The game at a touch screen: real touch events from a touch-screen device, through Qt's own
// delivery, on the offscreen platform. Run by ctest at QT_SCALE_FACTOR 1 and 1.5.

#include "boxanswerer.h"
#include "colours.h"
#include "controls.h"
#include "expected.h"
#include "fingers.h"
#include "imagebox.h"
#include "jeu.h"
#include "messagebox.h"
#include "pupil.h"
#include "step.h"
#include "texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QPointingDevice>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace volmik;

namespace
{

// Below, above, left and right sit exactly reach pixels off the slider's edges and tooFarBelow one
// pixel further, so the rows test both sides of the limit.
constexpr int reach = expected::touchReach;

// A spot named in a table, in window pixels.
QPoint spot(const Pupil &pupil, const QString &name)
{
    // Spots other than A and thumb are built from the slider's geometry and passed to
    // Hands::inWindow as canvas coordinates; thumb is the centre of the handle's style rect. Any
    // other name is looked up among the canvas's children by object name, as with valid or
    // Button1. An unknown name records a failure and yields (0, 0).
    const Tfm &w = pupil.window;
    const QRect slider = w.potard->geometry();
    auto onCanvas = [&](QPoint p) { return Hands::inWindow(w.canvas(), p); };
    if (name == "A")
        return Hands::inWindow(w.pt, w.pt->rect().center());
    if (name == "thumb")
        return Hands::inWindow(w.potard, sliderPart(w.potard, QStyle::SC_SliderHandle).center());
    if (name == "channel")
        return onCanvas({slider.left() + 700, slider.center().y()});
    if (name == "below")
        return onCanvas({slider.left() + 300, slider.bottom() + reach});
    if (name == "above")
        return onCanvas({slider.left() + 600, slider.top() - reach});
    if (name == "line")
        return onCanvas({slider.left() + 500, w.pt->y()});
    if (name == "left")
        return onCanvas({slider.left() - reach, slider.center().y()});
    if (name == "right")
        return onCanvas({slider.right() + reach, slider.center().y()});
    if (name == "tooFarBelow")
        return onCanvas({slider.left() + 300, slider.bottom() + reach + 1});
    for (QWidget *control : w.canvas()->findChildren<QWidget *>()) {
        if (control->objectName() == name)
            return Hands::inWindow(control, control->rect().center());
    }
    QTest::qFail(qPrintable("no spot " + name), __FILE__, __LINE__);
    return {};
}

// Takes the first argument of each emission, in order; rows compare the whole list, so both extra
// and missing reports fail.
QList<int> reported(const QSignalSpy &spy)
{
    QList<int> got;
    for (const QList<QVariant> &report : spy)
        got << report.first().toInt();
    return got;
}

// Object names of the buttons under top that are still held down, joined by spaces; an empty
// string means no button was left pressed.
QString pressedButtons(const QWidget &top)
{
    QStringList down;
    for (const QAbstractButton *b : top.findChildren<QAbstractButton *>()) {
        if (b->isDown())
            down << b->objectName();
    }
    return down.join(' ');
}

} // namespace

class TestTouch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aWholeSeriesIsPlayedByTouchAlone_data();
    void aWholeSeriesIsPlayedByTouchAlone();
    void aFingerMovesPointAAsFarAsItMoves_data();
    void aFingerMovesPointAAsFarAsItMoves();
    void aTapActsAsAClick_data();
    void aTapActsAsAClick();
    void cancelledTouchesAndSecondFingersDoNoHarm_data();
    void cancelledTouchesAndSecondFingersDoNoHarm();
    void aTouchWhileAMessageIsUpOnlyReachesItsOk();
    void everyBoxOfASeriesClosesWithATapOnItsOk();
    void theMouseStillMovesPointAOnlyThroughTheSlider();

private:
    // Made once in initTestCase and handed to every Pupil, Fingers and BoxAnswerer, so all touches
    // come from this one device.
    QPointingDevice *device = nullptr;
};

void TestTouch::initTestCase()
{
    device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    QVERIFY(device);
}

// The test owns the device QTest made for it.
void TestTouch::cleanupTestCase()
{
    delete device;
    device = nullptr;
}

// One letter per question. The test scores R and I, and it expects one wrongText message per W and
// one imprecisionText message per I.
void TestTouch::aWholeSeriesIsPlayedByTouchAlone_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("answers");

    QTest::newRow("level 1, one answer imprecise, one wrong") << 1 << "RIRRWRRRRR";
    QTest::newRow("level 2, every answer right") << 2 << "RRRRRRRRRR";
    QTest::newRow("level 3, the last answer wrong") << 3 << "RRRRIRRRRW";
}

// Every other answer is placed from point A, the others from the band below the slider.
void TestTouch::aWholeSeriesIsPlayedByTouchAlone()
{
    QFETCH(int, level);
    QFETCH(QString, answers);

    Pupil pupil(device);
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(level, Hand::fingerOnPointA));
    // The question number must rise by one per answer, so no touch skips or repeats a question.
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(w.game().current(), i + 1);
        STEP(pupil.play(answers[i], i % 2 == 0 ? Hand::fingerOnPointA : Hand::fingerBelowSlider));
    }

    const int score = int(answers.count('R') + answers.count('I'));
    QCOMPARE(pupil.messages.last(), finalText(score));
    QCOMPARE(pupil.messages.count(wrongText), answers.count('W'));
    QCOMPARE(pupil.messages.count(imprecisionText), answers.count('I'));
    // After the last answer the level choice must be back: level buttons shown, slider hidden,
    // jarre at 0 and no button held down.
    for (LevelButton *b : levelButtons(w))
        QVERIFY(b->isVisible());
    QVERIFY(!w.potard->isVisible());
    QCOMPARE(w.jarre->value(), 0);
    QCOMPARE(pressedButtons(w), QString());
}

// start is where point A is put first, moves are finger steps in pixels, and reports are the
// values the slider must emit, the last one on lifting. Traced past the end: 880 plus 30 is
// clamped to 900, 30 more is still 900 and emits nothing, and -50 brings the finger to 890, so the
// value follows the finger's whole travel, not each step.
void TestTouch::aFingerMovesPointAAsFarAsItMoves_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("where"); // where the finger goes down
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<QList<int>>("reports");

    QTest::newRow("on point A, it follows each move and reports once more at the end")
        << 100 << "A" << QList<int>{10, 10, 10} << QList<int>{110, 120, 130, 130};
    QTest::newRow("on the thumb") << 400 << "thumb" << QList<int>{-7} << QList<int>{393, 393};
    QTest::newRow("on the channel far from the thumb, it takes the thumb where it is")
        << 100 << "channel" << QList<int>{5} << QList<int>{105, 105};
    QTest::newRow("20 pixels below the slider")
        << 300 << "below" << QList<int>{1, 1} << QList<int>{301, 302, 302};
    QTest::newRow("20 pixels above the slider")
        << 300 << "above" << QList<int>{-40} << QList<int>{260, 260};
    QTest::newRow("on the line, at the height of point A's top")
        << 300 << "line" << QList<int>{80} << QList<int>{380, 380};
    QTest::newRow("20 pixels left of the slider")
        << 0 << "left" << QList<int>{33} << QList<int>{33, 33};
    QTest::newRow("20 pixels right of the slider")
        << 900 << "right" << QList<int>{-33} << QList<int>{867, 867};
    QTest::newRow("a finger that does not move reports once")
        << 250 << "A" << QList<int>{} << QList<int>{250};
    QTest::newRow("past the end it stops at 900 and comes back only with the finger")
        << 880 << "A" << QList<int>{30, 30, -50} << QList<int>{900, 890, 890};
    // 20 minus 50 clamps to 0, and the further -10 changes nothing, so only the lift reports
    // again.
    QTest::newRow("past the start it stops at 0")
        << 20 << "below" << QList<int>{-50, -10} << QList<int>{0, 0};
    QTest::newRow("21 pixels below the slider it moves nothing")
        << 300 << "tooFarBelow" << QList<int>{40} << QList<int>{};
}

void TestTouch::aFingerMovesPointAAsFarAsItMoves()
{
    QFETCH(int, start);
    QFETCH(QString, where);
    QFETCH(QList<int>, moves);
    QFETCH(QList<int>, reports);

    Pupil pupil(device);
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::fingerOnPointA));
    STEP(pupil.placeBy(Grip::pointA, start));
    // The spy starts after point A is placed, so it sees only this touch.
    QSignalSpy spy(w.potard, &TrackBar::reported);

    Fingers fingers(w.windowHandle(), device);
    // Each commit sends the frame built so far to the window; a row without moves goes straight
    // from down to up.
    fingers.down(0, spot(pupil, where)).commit();
    for (int dx : moves)
        fingers.moveBy(0, dx).commit();
    fingers.up(0).commit();

    QCOMPARE(reported(spy), reports);
    // With no report the value must still be start. Point A must sit pointOffset pixels right of
    // the value, and preciz is lime only on a multiple of ticks[1].
    const int end = reports.isEmpty() ? start : reports.last();
    QCOMPARE(w.potard->value(), end);
    QCOMPARE(w.pt->x(), end + expected::pointOffset);
    QCOMPARE(w.preciz->colour(), end % expected::ticks[1] == 0 ? expected::lime : expected::red);
    QVERIFY(!w.potard->isSliderDown());
    QVERIFY(pupil.messages.isEmpty());
}

// How far the game is taken, with mouse and keys, before the tap under test.
enum class Scene { welcome, levelChosen, answering, correction };

void TestTouch::aTapActsAsAClick_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("after"); // what the window shows then

    QTest::newRow("a level button chooses its level") << Scene::welcome << "level1"
                                                      << "level 1 chosen";
    QTest::newRow("the second level button") << Scene::welcome << "level2"
                                             << "level 2 chosen";
    QTest::newRow("the third level button") << Scene::welcome << "level3"
                                            << "level 3 chosen";
    QTest::newRow("Nouvelle série starts the series") << Scene::levelChosen << "depart"
                                                      << "question 1";
    QTest::newRow("Valider checks the answer") << Scene::answering << "valid"
                                               << "question 1, imprecise";
    QTest::newRow("OK leads to the next question") << Scene::correction << "ok"
                                                   << "question 2";
    QTest::newRow("Quitter closes the window") << Scene::answering << "Button1"
                                               << "closed";
}

void TestTouch::aTapActsAsAClick()
{
    QFETCH(Scene, scene);
    QFETCH(QString, control);
    QFETCH(QString, after);

    Pupil pupil(device);
    Tfm &w = pupil.window;
    STEP(pupil.start());
    if (scene != Scene::welcome) {
        QTest::mouseClick(w.level1, Qt::LeftButton);
        QVERIFY(w.depart->isVisible());
    }
    // The answering row expects Valider to give the imprecision message after this Right key.
    if (scene == Scene::answering || scene == Scene::correction) {
        QTest::mouseClick(w.depart, Qt::LeftButton);
        QVERIFY(w.potard->isVisible());
        QTest::keyClick(w.potard, Qt::Key_Right);
    }
    if (scene == Scene::correction) {
        const int answer = pupil.answer();
        QTest::keyClick(w.potard, Qt::Key_End);
        // From the end, p counts down with each Left press and stops on the first multiple of
        // ticks[1] that is not the answer, so Valider leaves a correction with OK showing.
        // Messages so far are cleared so only the tap's own are checked.
        for (int p = 900; p % expected::ticks[1] != 0 || p == answer; --p)
            QTest::keyClick(w.potard, Qt::Key_Left);
        QTest::mouseClick(w.valid, Qt::LeftButton);
        QVERIFY(w.ok->isVisible());
        pupil.messages.clear();
    }

    QWidget *target = w.canvas()->findChild<QWidget *>(control);
    QVERIFY(target);
    STEP(pupil.hands.tap(target));

    // The state is read in order: closed, then level chosen while depart shows, then the question
    // while valid shows. The only message allowed is the imprecision one, which is appended.
    QString seen;
    if (!w.isVisible())
        seen = "closed";
    else if (w.depart->isVisible())
        seen = QStringLiteral("level %1 chosen").arg(w.game().level());
    else if (w.valid->isVisible())
        seen = QStringLiteral("question %1").arg(w.game().current());
    if (pupil.messages == QStringList{imprecisionText})
        seen += ", imprecise";
    else
        QCOMPARE(pupil.messages, QStringList{});
    QCOMPARE(seen, after);
    // A tap must leave no level button checked and no button held down.
    for (LevelButton *b : levelButtons(w))
        QVERIFY(!b->isChecked());
    QCOMPARE(pressedButtons(w), QString());
}

void TestTouch::cancelledTouchesAndSecondFingersDoNoHarm_data()
{
    // One frame of touch events a line: "0+A" finger 0 goes down on a spot, "0>20" it moves
    // right by 20, "0-" it is lifted, "cancel" the window system takes the touch away.
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QList<int>>("reports");
    QTest::addColumn<QStringList>("messages");

    // From 100, 20 then 10 gives 120 and 130, and the cancel reports 130 once more, as a lift
    // would.
    QTest::newRow("a cancelled drag ends where point A stands, reporting once more")
        << QStringList{"0+A", "0>20", "0>10", "cancel"} << QList<int>{120, 130, 130}
        << QStringList{};
    QTest::newRow("a cancelled tap on Valider answers nothing")
        << QStringList{"0+valid", "cancel"} << QList<int>{} << QStringList{};
    QTest::newRow("a cancelled tap on Quitter closes nothing")
        << QStringList{"0+Button1", "cancel"} << QList<int>{} << QStringList{};
    // The new drag from A starts at 130, where the cancelled one left point A, so -5 gives 125.
    QTest::newRow("after a cancelled drag the next drag starts afresh")
        << QStringList{"0+below", "0>30", "cancel", "0+A", "0>-5", "0-"}
        << QList<int>{130, 130, 125, 125} << QStringList{};
    QTest::newRow("a second finger on Valider during a drag answers nothing")
        << QStringList{"0+A", "0>20", "1+valid", "1-", "0>20", "0-"} << QList<int>{120, 140, 140}
        << QStringList{};
    QTest::newRow("a second finger that moves during a drag moves nothing")
        << QStringList{"0+A", "1+below", "1>50", "0>10", "1>50", "0-", "1>50", "1-"}
        << QList<int>{110, 110} << QStringList{};
    QTest::newRow("a second finger on the band while the first taps Valider moves nothing")
        << QStringList{"0+valid", "1+A", "1>40", "1-", "0-"} << QList<int>{}
        << QStringList{imprecisionText};
    QTest::newRow("two fingers going down together on the band hold nothing")
        << QStringList{"0+A 1+below", "0>30 1>30", "0- 1-"} << QList<int>{} << QStringList{};
    QTest::newRow("a drag whose second finger is cancelled with it ends once")
        << QStringList{"0+below", "0>15", "1+valid", "cancel"} << QList<int>{115, 115}
        << QStringList{};
}

void TestTouch::cancelledTouchesAndSecondFingersDoNoHarm()
{
    QFETCH(QStringList, frames);
    QFETCH(QList<int>, reports);
    QFETCH(QStringList, messages);

    Pupil pupil(device);
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::fingerOnPointA));
    STEP(pupil.placeBy(Grip::pointA, 100));
    QSignalSpy spy(w.potard, &TrackBar::reported);

    // Held by pointer so that after each cancel a new Fingers takes over and later frames do not
    // go through the cancelled one.
    auto fingers = std::make_unique<Fingers>(w.windowHandle(), device);
    for (const QString &frame : frames) {
        if (frame == "cancel") {
            fingers->cancel();
            fingers = std::make_unique<Fingers>(w.windowHandle(), device);
            continue;
        }
        // A step is a finger id, an operator at index 1 and the rest from index 2: "0>-5" moves
        // finger 0 by -5, "1+valid" puts finger 1 down on the spot named valid, and "0-" lifts
        // finger 0. All steps of one frame are committed together.
        for (const QString &step : frame.split(' ')) {
            const int id = step.left(1).toInt();
            const QString rest = step.mid(2);
            if (step[1] == '+')
                fingers->down(id, spot(pupil, rest));
            else if (step[1] == '>')
                fingers->moveBy(id, rest.toInt());
            else
                fingers->up(id);
        }
        fingers->commit();
    }

    QCOMPARE(reported(spy), reports);
    const int end = reports.isEmpty() ? 100 : reports.last();
    QCOMPARE(w.potard->value(), end);
    QCOMPARE(w.pt->x(), end + expected::pointOffset);
    QCOMPARE(pupil.messages, messages);
    // Whatever the frames did, the window must still be open on question 1, with the slider
    // released and no button down.
    QVERIFY(w.isVisible());
    QCOMPARE(w.game().current(), 1);
    QVERIFY(!w.potard->isSliderDown());
    QCOMPARE(pressedButtons(w), QString());

    // Fingers still work afterwards, and a tap is still a click.
    STEP(pupil.placeBy(Grip::belowSlider, pupil.answer()));
    STEP(pupil.hands.tap(w.valid));
    QCOMPARE(w.game().current(), 2);
}

// While a box is up the window takes no touch; the box's OK takes a tap, and a cancelled one
// leaves the box up.
void TestTouch::aTouchWhileAMessageIsUpOnlyReachesItsOk()
{
    Pupil pupil(device);
    Tfm &w = pupil.window;
    pupil.useRealMessageBoxes();
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::fingerOnPointA));
    // Valider at 41 is expected to raise only the imprecision box, as checked below.
    STEP(pupil.placeBy(Grip::pointA, 41));

    QSignalSpy spy(w.potard, &TrackBar::reported);
    bool upAfterWindowTouches = false;
    bool upAfterCancelledTap = false;
    bool closedByTap = false;
    BoxAnswerer answerer({}, device);
    // The callback runs while a box is up and records what it finds in flags. They are checked
    // after the tap on Valider that raises the box has returned.
    answerer.whileEachBoxIsUp([&](MessageBox &box) {
        // The window under the box: a drag of point A, a tap on Valider and on Quitter.
        STEP(pupil.hands.drag(spot(pupil, "A"), 60));
        Fingers valid(w.windowHandle(), device);
        valid.down(0, spot(pupil, "valid")).commit();
        valid.up(0).commit();
        Fingers quit(w.windowHandle(), device);
        quit.down(0, spot(pupil, "Button1")).commit();
        quit.up(0).commit();
        upAfterWindowTouches = box.isVisible();

        QPushButton *ok = box.okButton();
        // A touch on OK that the window system cancels must leave the box up and OK not held down.
        Fingers cancelled(box.windowHandle(), device);
        cancelled.down(0, Hands::inWindow(ok, ok->rect().center())).commit();
        cancelled.cancel();
        upAfterCancelledTap = box.isVisible() && !ok->isDown();

        STEP(pupil.hands.tap(ok));
        closedByTap = !box.isVisible();
    });
    STEP(pupil.hands.tap(w.valid));

    QCOMPARE(answerer.texts(), QStringList{imprecisionText});
    QVERIFY(upAfterWindowTouches);
    QVERIFY(upAfterCancelledTap);
    QVERIFY(closedByTap);
    // The drag and the taps made under the box changed nothing: no report, the value still 41, the
    // window open on question 1.
    QCOMPARE(reported(spy), QList<int>{});
    QCOMPARE(w.potard->value(), 41);
    QVERIFY(w.isVisible());
    QCOMPARE(w.game().current(), 1);

    // The window takes fingers again once the box is gone.
    STEP(pupil.placeBy(Grip::belowSlider, 80));
}

// The real boxes of a whole series, the imprecise answer's, the wrong answer's and the final one,
// each closed by a tap on OK.
void TestTouch::everyBoxOfASeriesClosesWithATapOnItsOk()
{
    Pupil pupil(device);
    pupil.useRealMessageBoxes();
    BoxAnswerer boxes({}, device);
    boxes.answerEveryBoxWith(Close::tap);
    STEP(pupil.start());
    // Level 2 is chosen from below the slider and the series is played from point A, so both grips
    // meet real boxes.
    STEP(pupil.chooseLevel(2, Hand::fingerBelowSlider));
    STEP(pupil.playSeries(QStringLiteral("IRRRWRRRRR"), Hand::fingerOnPointA));

    QCOMPARE(boxes.texts(), (QStringList{imprecisionText, wrongText, finalText(9)}));
    // Each box must offer OK alone and must have been closed by a tap.
    for (const SeenBox &box : std::as_const(boxes.seen)) {
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(box.answeredWith, std::optional<Close>(Close::tap));
    }
    STEP(pupil.checkLevelChoiceIsBack());
    QCOMPARE(pressedButtons(pupil.window), QString());
}

void TestTouch::theMouseStillMovesPointAOnlyThroughTheSlider()
{
    Pupil pupil(device);
    Tfm &w = pupil.window;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::fingerOnPointA));
    STEP(pupil.placeBy(Grip::pointA, 200));
    QSignalSpy spy(w.potard, &TrackBar::reported);

    // Mouse drags of 50 pixels from point A, the band below and the line must not move point A;
    // only touch reaches those spots.
    for (const char *where : {"A", "below", "line"}) {
        const QPoint at = spot(pupil, where);
        QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseMove(w.windowHandle(), at + QPoint(50, 0));
        QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, at + QPoint(50, 0));
    }
    QCOMPARE(reported(spy), QList<int>{});
    QCOMPARE(w.potard->value(), 200);

    // The thumb itself still follows the mouse.
    const QPoint thumb = spot(pupil, "thumb");
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, thumb);
    QTest::mouseMove(w.windowHandle(), thumb + QPoint(40, 0));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, thumb + QPoint(40, 0));
    const int end = w.potard->value();
    // A 40-pixel drag of the thumb from 200 should end at 240, within one either way, and the move
    // and the release each report the end value.
    QVERIFY2(qAbs(end - 240) <= 1, qPrintable(QString::number(end)));
    QCOMPARE(reported(spy), (QList<int>{end, end}));
}

// QTEST_MAIN builds the QApplication that the widgets need.
QTEST_MAIN(TestTouch)
#include "tst_touch.moc"
