/*
 * Checks pixel by pixel that the answering window draws its crosses, ticks and mark bars where the
 * game's positions say. Each test sets the slider and grabs the canvas as an RGB32 image, so
 * pixels compare directly with the colours below. Each test builds its own Pupil in init and uses
 * startSeries to reach the answering screen of a level. It keeps the one visible line, whose left
 * edge turns a position into a tick column. The helpers check marker pictures, black tick columns
 * and the six bar-and-label pairs against the shot.
 */
#include "controls.h"
#include "expected.h"
#include "imagebox.h"
#include "jeu.h"
#include "pictures.h"
#include "pupil.h"
#include "screens.h"
#include "step.h"
#include "texts.h"

#include <QtTest>

#include <memory>

using namespace volmik;

namespace
{

constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb red = qRgb(255, 0, 0);

// Top row of both marker pictures on the canvas; pt and pt2 must stand at this y, and the marker
// checks count rows from it.
constexpr int markerTop = 343;

QImage shoot(const Tfm &window)
{
    // RGB32 makes pixel() return plain qRgb values that compare directly with black, white and
    // red.
    return window.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString at(int x, int y)
{
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

// Every pixel the marker picture sets shows in `ink` with the picture's corner at (left, 343).
void expectMarker(const QImage &shot, const QImage &marker, QRgb ink, int left)
{
    // Pixels the picture leaves white are not checked, so the line or a tick may show through
    // there.
    for (int r = 0; r < marker.height(); ++r)
        for (int c = 0; c < marker.width(); ++c)
            if (marker.pixel(c, r) != white)
                QVERIFY2(shot.pixel(left + c, markerTop + r) == ink,
                         qPrintable(QStringLiteral("marker pixel missing at ") +
                                    at(left + c, markerTop + r)));
}

void expectBlackColumn(const QImage &shot, int x, int firstRow, int lastRow)
{
    // Both ends are inclusive: rows 344 to 363 check 20 pixels.
    for (int y = firstRow; y <= lastRow; ++y)
        QVERIFY2(shot.pixel(x, y) == black, qPrintable(QStringLiteral("not black at ") + at(x, y)));
}

QList<ImageBox *> bars(const Tfm &window)
{
    return {window.g01, window.g02, window.g03, window.g04, window.g05, window.g06};
}

// Both edges of a visible bar count, since geometry().right() is x + width - 1; hidden bars never
// cover a column.
bool underABar(const Tfm &window, int x)
{
    for (ImageBox *bar : bars(window))
        if (bar->isVisible() && x >= bar->x() && x <= bar->geometry().right())
            return true;
    return false;
}

// Each shown mark pair stands on the tick of its whole number, its bar covering that tick
// from row 328 to row 368 and its label above it.
void expectMarksOnTicks(const Tfm &window, const QImage &shot, int lineLeft)
{
    const int unit = readScreen(window).unit;
    // Only these three spacings are accepted; any other unit fails with its value as the message.
    QVERIFY2(unit == 160 || unit == 200 || unit == 240, qPrintable(QString::number(unit)));
    const QList<Label *> labels{window.l01, window.l02, window.l03,
                                window.l04, window.l05, window.l06};
    int shown = 0;
    for (int n = 0; n < 6; ++n) {
        ImageBox *bar = bars(window)[n];
        QCOMPARE(labels[n]->isVisible(), bar->isVisible());
        if (!bar->isVisible())
            continue;
        ++shown;
        // Bar n stands n units right of 70; with unit 200, bar 3 is at 670 and its tick must fall
        // at 671 or 672.
        QCOMPARE(bar->x(), 70 + n * unit);
        QCOMPARE(labels[n]->x(), bar->x());
        QVERIFY(labels[n]->geometry().bottom() < bar->y());
        const int tick = lineLeft + n * unit;
        QVERIFY(tick == bar->x() + 1 || tick == bar->x() + 2);
        expectBlackColumn(shot, tick, 328, 368);
    }
    // Integer division counts the whole numbers that fit in 900 pixels, plus the one at 0: unit
    // 160 gives 5 + 1 = 6 marks, 200 gives 5, 240 gives 4.
    QCOMPARE(shown, 900 / unit + 1);
}

} // namespace

// Each slot works on a fresh Pupil that init builds and starts and cleanup destroys, so no test
// sees another's answers or screen.
class TestAlignment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void theCrossIsCentredOnTheTickOfItsPosition_data();
    void theCrossIsCentredOnTheTickOfItsPosition();
    void everyAnswerOfASeriesStandsOnATickBetweenItsMarks_data();
    void everyAnswerOfASeriesStandsOnATickBetweenItsMarks();
    void theCorrectionCrossStandsOnTheExpectedTickAndOverThePoint_data();
    void theCorrectionCrossStandsOnTheExpectedTickAndOverThePoint();
    void theLetterAStandsBetweenTheLineAndTheSlider_data();
    void theLetterAStandsBetweenTheLineAndTheSlider();

private:
    // Chooses the level and starts a series with the mouse; gives the line shown.
    void startSeries(int level, ImageBox *&line);

    std::unique_ptr<Pupil> pupil_;
    Tfm *window = nullptr;
};

void TestAlignment::init()
{
    // Large enough that nothing scrolls.
    pupil_ = std::make_unique<Pupil>(nullptr, QSize(1100, 720));
    // The window is a member of the Pupil, so this pointer is valid only until cleanup resets
    // pupil_.
    window = &pupil_->window;
    STEP(pupil_->start());
}

void TestAlignment::cleanup()
{
    pupil_.reset();
    window = nullptr;
}

void TestAlignment::startSeries(int level, ImageBox *&line)
{
    STEP(pupil_->bringTo(Screen::answering, level, Hand::mouse));
    ImageBox *lines[] = {window->dg1, window->dg2, window->dg3};
    // Exactly one of dg1 to dg3 may be visible, the one matching the level; level 2 needs dg1 and
    // dg3 hidden.
    for (int l = 1; l <= 3; ++l)
        QVERIFY2(
            lines[l - 1]->isVisible() == (l == level),
            qPrintable(QStringLiteral("the line of level %1 is not the one shown").arg(level)));
    // Level must be 1 to 3 to index lines; the caller gets the shown line through the reference.
    line = lines[level - 1];
}

void TestAlignment::theCrossIsCentredOnTheTickOfItsPosition_data()
{
    // lineLeft is the line's left edge, 71 for levels 1 and 2 and 72 for level 3, so the tick of a
    // position p lies at p + 71 or p + 72.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("lineLeft");
    QTest::newRow("level 1, position 0 on the tick of 0") << 1 << 0 << 71;
    QTest::newRow("level 1, one step from 0") << 1 << 80 << 71;
    QTest::newRow("level 1, the last tick") << 1 << 880 << 71;
    QTest::newRow("level 2, position 0 on the tick of 0") << 2 << 0 << 71;
    QTest::newRow("level 2, one step from 0") << 2 << 40 << 71;
    QTest::newRow("level 2, where seven fifths lie") << 2 << 280 << 71;
    QTest::newRow("level 2, the last tick") << 2 << 880 << 71;
    QTest::newRow("level 3, position 0 on the tick of 0") << 3 << 0 << 72;
    QTest::newRow("level 3, one step from 0") << 3 << 20 << 72;
    QTest::newRow("level 3, where five quarters lie") << 3 << 300 << 72;
    QTest::newRow("level 3, the last tick") << 3 << 880 << 72;
}

void TestAlignment::theCrossIsCentredOnTheTickOfItsPosition()
{
    QFETCH(int, level);
    QFETCH(int, position);
    QFETCH(int, lineLeft);
    ImageBox *line = nullptr;
    STEP(startSeries(level, line));
    // The line's top at 344 is where every tick column checked below begins.
    QCOMPARE(line->pos(), QPoint(lineLeft, 344));

    window->potard->setValue(position);
    QCOMPARE(window->pt->pos(), QPoint(position + expected::pointOffset, markerTop));
    const QPixmap grabbed = window->canvas()->grab();
    // A ratio of 1 keeps image pixels equal to widget coordinates; on a scaled grab every offset
    // below would miss.
    QCOMPARE(grabbed.devicePixelRatio(), 1.0);
    const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);

    expectMarker(shot, pointMarker(), black, position + expected::pointOffset);
    // Returning here keeps a misplaced cross from also failing every centre and tick check after
    // it.
    if (QTest::currentTestFailed())
        return;
    // The cross's centre is a 2×2 block at rows 352 and 353; at position 280 that is columns 351
    // and 352.
    for (int y : {352, 353})
        for (int x : {position + 71, position + 72})
            QCOMPARE(shot.pixel(x, y), black);

    // Level 3 at position 300 gives 72 + 300 = 372.
    const int tick = line->x() + position;
    QVERIFY(tick == position + 71 || tick == position + 72);
    expectBlackColumn(shot, tick, 344, 363);
    // The tick is one column wide where the cross leaves it bare.
    for (int x : {tick - 1, tick + 1})
        if (!underABar(*window, x))
            QVERIFY2(shot.pixel(x, 345) != black, qPrintable(at(x, 345)));

    expectMarksOnTicks(*window, shot, lineLeft);
}

void TestAlignment::everyAnswerOfASeriesStandsOnATickBetweenItsMarks_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("a series of level 1") << 1;
    QTest::newRow("a series of level 2") << 2;
    QTest::newRow("a series of level 3") << 3;
}

void TestAlignment::everyAnswerOfASeriesStandsOnATickBetweenItsMarks()
{
    QFETCH(int, level);
    ImageBox *line = nullptr;
    STEP(startSeries(level, line));
    // Every answer must be a multiple of this step, at least one step and at most 880.
    const int step = expected::ticks[level];
    // Before each answer, point A is put where it lies and the picture looked at.
    STEP(pupil_->playSeries(QStringLiteral("RRRRRRRRRR"), Hand::mouse, [&](int) {
        const int answer = readScreen(*window).answer();
        QVERIFY2(answer % step == 0 && answer >= step && answer <= 880,
                 qPrintable(QString::number(answer)));
        // The slider moves before the grab, so the shot shows the cross where the answer lies.
        window->potard->setValue(answer);
        const QImage shot = shoot(*window);
        expectMarker(shot, pointMarker(), black, answer + expected::pointOffset);
        const int tick = line->x() + answer;
        QVERIFY(tick == answer + 71 || tick == answer + 72);
        expectBlackColumn(shot, tick, 344, 363);
        expectMarksOnTicks(*window, shot, line->x());
    }));
    // Ten right answers leave the closing text for ten as the only message.
    QCOMPARE(pupil_->messages, QStringList{finalText(10)});
}

void TestAlignment::theCorrectionCrossStandsOnTheExpectedTickAndOverThePoint_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("offset");
    QTest::newRow("level 1, the point brought right onto the correction") << 1 << 0;
    QTest::newRow("level 2, the point one pixel right of the correction") << 2 << 1;
    QTest::newRow("level 3, the point half a cross left of the correction") << 3 << -10;
}

void TestAlignment::theCorrectionCrossStandsOnTheExpectedTickAndOverThePoint()
{
    QFETCH(int, level);
    QFETCH(int, offset);
    ImageBox *line = nullptr;
    STEP(startSeries(level, line));
    const int step = expected::ticks[level];
    const int expected = readScreen(*window).answer();
    // A neighbouring tick, one step right unless that passes 880: expected 880 with step 40 gives
    // 840.
    const int wrong = expected + step <= 880 ? expected + step : expected - step;

    window->potard->setValue(wrong);
    // The disc must already be green with the point exactly on a tick, before the answer is
    // validated.
    QCOMPARE(window->preciz->colour(), QColor(0, 255, 0));
    QTest::mouseClick(window->valid, Qt::LeftButton);
    QCOMPARE(pupil_->messages, QStringList{wrongText});
    QVERIFY(window->pt2->isVisible());
    // The wrong tick brings only the wrong-answer message and shows pt2 at the expected position,
    // on the marker row.
    QCOMPARE(window->pt2->pos(), QPoint(expected + expected::pointOffset, markerTop));

    QImage shot = shoot(*window);
    expectMarker(shot, correctionMarker(), red, expected + expected::pointOffset);
    expectMarker(shot, pointMarker(), black, wrong + expected::pointOffset);
    if (QTest::currentTestFailed())
        return;
    for (int y : {352, 353})
        for (int x : {expected + 71, expected + 72})
            QCOMPARE(shot.pixel(x, y), red);
    const int tick = line->x() + expected;
    QVERIFY(tick == expected + 71 || tick == expected + 72);
    // Above and below the red centre, where the strokes leave the tick bare.
    expectBlackColumn(shot, tick, 344, 350);
    expectBlackColumn(shot, tick, 355, 363);

    // Moved during the correction, the point passes under the correction marker.
    const int moved = expected + offset;
    window->potard->setValue(moved);
    QCOMPARE(window->pt->pos(), QPoint(moved + expected::pointOffset, markerTop));
    shot = shoot(*window);
    const QImage point = pointMarker();
    const QImage correction = correctionMarker();
    const QRect picture = point.rect();
    // Counts pixels set in both pictures; at least one is required, so the markers really overlap
    // and the precedence below is exercised.
    int shared = 0;
    for (int y = markerTop; y < markerTop + picture.height(); ++y)
        for (int x = qMin(expected, moved) + expected::pointOffset; x < qMax(expected, moved) + 82;
             ++x) {
            const QPoint inCorrection(x - expected - expected::pointOffset, y - markerTop);
            const QPoint inPoint(x - moved - expected::pointOffset, y - markerTop);
            // Both pictures are tested against the point picture's rect, which takes them to be
            // the same size.
            const bool redHere =
                picture.contains(inCorrection) && correction.pixel(inCorrection) != white;
            const bool blackHere = picture.contains(inPoint) && point.pixel(inPoint) != white;
            if (redHere && blackHere)
                ++shared;
            // Red takes precedence where both are set, so the correction marker must be drawn over
            // the point.
            if (redHere)
                QVERIFY2(shot.pixel(x, y) == red, qPrintable(at(x, y)));
            else if (blackHere)
                QVERIFY2(shot.pixel(x, y) == black, qPrintable(at(x, y)));
        }
    QVERIFY(shared > 0);
}

void TestAlignment::theLetterAStandsBetweenTheLineAndTheSlider_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("at position 0") << 0;
    QTest::newRow("at position 900") << 900;
}

void TestAlignment::theLetterAStandsBetweenTheLineAndTheSlider()
{
    QFETCH(int, position);
    ImageBox *line = nullptr;
    STEP(startSeries(3, line));
    window->potard->setValue(position);
    // The slider's top at 400 bounds the scan: rows 369 to 399 lie between the bars' last row and
    // it.
    QCOMPARE(window->potard->y(), 400);
    const QImage shot = shoot(*window);

    // Below the mark bars' last row (368) and above the slider, only the letter is drawn.
    QList<int> rows;
    for (int y = 369; y < 400; ++y)
        for (int x = position + expected::pointOffset; x < position + 82; ++x)
            if (shot.pixel(x, y) == black) {
                rows << y;
                break;
            }
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.first(), 374);
    QCOMPARE(rows.last(), 392);
    // Nineteen recorded rows between 374 and 392 mean none in between is empty, at both ends of
    // the slider.
    QCOMPARE(rows.size(), 392 - 374 + 1);
}

QTEST_MAIN(TestAlignment)
#include "tst_alignment.moc"
