/*
 * Checks that the window's controls repaint only the places a change touches. PaintLog catches
 * every paint event on the canvas and its child controls and gathers them into one region, in
 * canvas pixels. Each test drives a Pupil through start and a level, and builds the log only after
 * the setup's own painting is processed. Before each step it clears the region, then requires the
 * region to be non-empty and to lie within the rectangles that changed. It then grabs the screen,
 * forces a whole repaint and requires the same pixels, so the partial repaints leave what a full
 * one draws.
 */
#include "pupil.h"

#include <QCoreApplication>
#include <QDir>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

using namespace volmik;

namespace
{

// The two ways the tests move point A: the mouse holding the thumb, or the Right arrow pressed
// through the pupil's hands.
enum class Moving { dragging, arrowKeys };

// Every region the window's controls repaint, in the canvas's pixels.
class PaintLog : public QObject
{
public:
    explicit PaintLog(QWidget *canvas) : canvas_(canvas)
    {
        // The filter goes on the controls that exist now; a control made later is not logged.
        canvas->installEventFilter(this);
        for (QWidget *control : canvas->findChildren<QWidget *>())
            control->installEventFilter(this);
    }

    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *widget = static_cast<QWidget *>(watched);
            // A paint region is in the painted widget's own pixels, so it is shifted by the
            // widget's place in the canvas; a child at 10,20 painting 0,0 5x5 adds 10,20 5x5.
            painted |= static_cast<QPaintEvent *>(event)->region().translated(
                widget->mapTo(canvas_, QPoint(0, 0)));
        }
        // Returning false only watches: the paint still reaches the widget.
        return false;
    }

private:
    QWidget *canvas_;
};

// Lays a region out as "x,y wxh" rectangles joined by "; " for failure messages; an empty region
// gives an empty string.
QString describe(const QRegion &region)
{
    QStringList rects;
    for (const QRect &r : region)
        rects << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return rects.join(QStringLiteral("; "));
}

// What the window shows on its screen now, as it was last drawn there.
QImage onScreen(QWidget &window)
{
    // Both grabs are put in one format, so comparing two of them compares their pixels.
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

// A move of point A repaints the thumb's old and new places, the point's old and new places and
// the disc when it turns, nothing else; what then stands on screen is what a whole repaint draws.
class TestRepaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aMoveRepaintsOnlyWhatChanged_data();
    void aMoveRepaintsOnlyWhatChanged();
    void theKeyboardComingAndGoingRepaintsOnlyTheThumbAndTheButton();
    void theMousePassingOverTheSliderRepaintsNothing();
};

void TestRepaint::aMoveRepaintsOnlyWhatChanged_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Moving>("moving");
    QTest::addColumn<QSize>("window");

    // All rows but the last use a window with room for every control; the last checks the same
    // rules where the canvas scrolls.
    const QSize roomy = WindowFixture::roomForEveryControl;
    const QSize restored(694, 443); // the client area of the restored window, which scrolls
    QTest::newRow("level 1, the thumb dragged a pixel at a time") << 1 << Moving::dragging << roomy;
    QTest::newRow("level 2, the thumb dragged") << 2 << Moving::dragging << roomy;
    QTest::newRow("level 3, the thumb dragged") << 3 << Moving::dragging << roomy;
    QTest::newRow("level 3, the arrow keys") << 3 << Moving::arrowKeys << roomy;
    QTest::newRow("level 1, the thumb dragged in the restored window, which scrolls")
        << 1 << Moving::dragging << restored;
}

void TestRepaint::aMoveRepaintsOnlyWhatChanged()
{
    QFETCH(int, level);
    QFETCH(Moving, moving);
    QFETCH(QSize, window);

    Pupil pupil;
    STEP(pupil.start());
    pupil.window.resize(window);
    STEP(pupil.chooseLevel(level, Hand::mouse));
    QWidget *canvas = pupil.window.canvas();
    TrackBar *slider = pupil.window.potard;
    QTRY_VERIFY(slider->isVisible());
    // The setup's pending paints are handled before the log starts, so they are not counted as the
    // first move's.
    QCoreApplication::processEvents();

    PaintLog log(canvas);
    const QPoint grab = pupil.thumb().center();
    if (moving == Moving::dragging) {
        // Holding the thumb at its centre; move i then drags the mouse i pixels right of this
        // point.
        QTest::mousePress(slider, Qt::LeftButton, {}, grab);
        QVERIFY(slider->isSliderDown());
    }
    QCoreApplication::processEvents();
    const int start = slider->value();
    constexpr int moves = 100; // across a graduation of every level
    // Counts the moves on which the disc's verdict changed; at least one is needed, or the disc's
    // repaint goes untested.
    int turns = 0;
    for (int i = 1; i <= moves; ++i) {
        // The thumb's place, with the pixel round it that its edge may straddle on a screen
        // scaled by a fraction.
        const auto thumbInCanvas = [&] {
            return pupil.thumb()
                .adjusted(-1, -1, 1, 1)
                .translated(slider->mapTo(canvas, QPoint(0, 0)));
        };
        // Places are taken before the move and again after it, since a repaint must cover both
        // where a thing was and where it is now.
        const QRect thumbBefore = thumbInCanvas();
        const QRect pointBefore = pupil.window.pt->geometry();
        const DiscColour discBefore = pupil.window.preciz->verdict();
        // Cleared on each move, so each move is checked on its own paints only.
        log.painted = QRegion();
        if (moving == Moving::dragging)
            QTest::mouseMove(slider, grab + QPoint(i, 0));
        else
            STEP(pupil.hands.press(Qt::Key_Right));
        QCoreApplication::processEvents();

        // What a move may repaint: the thumb's and the point's old and new places, plus the disc's
        // whole rectangle only when its verdict changed.
        QRegion changed =
            QRegion(thumbBefore) | thumbInCanvas() | pointBefore | pupil.window.pt->geometry();
        if (pupil.window.preciz->verdict() != discBefore) {
            changed |= pupil.window.preciz->geometry();
            ++turns;
        }
        QVERIFY2(!log.painted.isEmpty(), "the move repainted nothing");
        // Taking the allowed region away leaves whatever was painted beyond it; the message names
        // those rectangles and the allowed ones.
        QVERIFY2((log.painted - changed).isEmpty(),
                 qPrintable(QStringLiteral("move %1 repainted %2 beyond %3")
                                .arg(i)
                                .arg(describe(log.painted - changed), describe(changed))));
    }
    // Up to 10 of the 100 moves may leave the value unchanged: from a start of 20, it must reach
    // at least 110.
    QVERIFY2(
        slider->value() >= start + moves - 10,
        qPrintable(
            QStringLiteral("point A went from %1 to %2 only").arg(start).arg(slider->value())));
    QVERIFY2(turns > 0, "the disc never turned: the moves crossed no graduation");

    // Compared while the thumb is still held, as the pupil sees it in the middle of a drag.
    const QImage drawnByMoves = onScreen(pupil.window);
    // Marking the canvas and every control dirty makes the next grab a whole repaint, so any pixel
    // the partial repaints left stale shows as a difference.
    for (QWidget *control : canvas->findChildren<QWidget *>())
        control->update();
    canvas->update();
    QCoreApplication::processEvents();
    const QImage drawnWhole = onScreen(pupil.window);
    QVERIFY(!drawnWhole.isNull());
    if (drawnByMoves != drawnWhole) {
        // On a difference, both images are saved in the temporary folder to be compared by eye.
        const QString byMoves = QDir::temp().filePath(QStringLiteral("volmik-drawn-by-moves.png"));
        const QString whole = QDir::temp().filePath(QStringLiteral("volmik-drawn-whole.png"));
        drawnByMoves.save(byMoves);
        drawnWhole.save(whole);
        QFAIL(qPrintable("the moves left other pixels than a whole repaint draws: compare " +
                         byMoves + " with " + whole));
    }
    // The release comes after the comparison, at the last move's place, so the drag ends where the
    // thumb was left.
    if (moving == Moving::dragging)
        QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(moves, 0));
}

void TestRepaint::theKeyboardComingAndGoingRepaintsOnlyTheThumbAndTheButton()
{
    Pupil pupil;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(2, Hand::keys));
    QWidget *canvas = pupil.window.canvas();
    TrackBar *slider = pupil.window.potard;
    STEP(pupil.hands.press(Qt::Key_Right, 30));
    QCoreApplication::processEvents();
    // The thumb's place is taken once, since a change of focus does not move the value; the extra
    // pixel round it covers a fractionally scaled edge.
    const QRect thumb =
        pupil.thumb().adjusted(-1, -1, 1, 1).translated(slider->mapTo(canvas, QPoint(0, 0)));

    PaintLog log(canvas);
    // Focus moves to valid and then back to the slider, so the slider both losing and gaining
    // focus is checked; only the thumb and valid's rectangle may repaint.
    for (QWidget *next :
         {static_cast<QWidget *>(pupil.window.valid), static_cast<QWidget *>(slider)}) {
        log.painted = QRegion();
        next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QRegion changed = QRegion(thumb) | pupil.window.valid->geometry();
        QVERIFY2(!log.painted.isEmpty(), "the keyboard's move repainted nothing");
        QVERIFY2((log.painted - changed).isEmpty(),
                 qPrintable(QStringLiteral("the keyboard's move to %1 repainted %2 beyond %3")
                                .arg(next->objectName(), describe(log.painted - changed),
                                     describe(changed))));
        // The same whole-repaint comparison as in the moves test, after each change of focus.
        const QImage drawn = onScreen(pupil.window);
        for (QWidget *control : canvas->findChildren<QWidget *>())
            control->update();
        canvas->update();
        QCoreApplication::processEvents();
        QVERIFY2(drawn == onScreen(pupil.window),
                 qPrintable("the keyboard's move to " + next->objectName() +
                            " left other pixels than a whole repaint draws"));
    }
}

void TestRepaint::theMousePassingOverTheSliderRepaintsNothing()
{
    Pupil pupil;
    STEP(pupil.start());
    STEP(pupil.chooseLevel(1, Hand::keys));
    TrackBar *slider = pupil.window.potard;
    if (slider->devicePixelRatioF() != 1)
        QSKIP("on a scaled offscreen screen, QTest's mouse never puts the slider under the mouse");
    // The mouse starts far from the slider, so the moves below bring it in from outside.
    QTest::mouseMove(&pupil.window, QPoint(1000, 650));
    QCoreApplication::processEvents();
    // The picture with the mouse away is what the window must show again once the mouse has left.
    const QImage away = onScreen(pupil.window);

    PaintLog log(pupil.window.canvas());
    // The mouse enters on the thumb, crosses to another point of the slider and comes back;
    // underMouse confirms each place really is over the slider.
    for (const QPoint at : {pupil.thumb().center(), QPoint(450, 4), pupil.thumb().center()}) {
        QTest::mouseMove(slider, at);
        QCoreApplication::processEvents();
        QVERIFY(slider->underMouse());
    }
    QTest::mouseMove(&pupil.window, QPoint(1000, 650));
    QCoreApplication::processEvents();
    QVERIFY2(log.painted.isEmpty(),
             qPrintable("the mouse's passing repainted " + describe(log.painted)));
    QVERIFY(onScreen(pupil.window) == away);
}

QTEST_MAIN(TestRepaint)
#include "tst_repaint.moc"
