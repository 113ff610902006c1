/*
 * Checks that the game window drawn at a fractional or doubled device-pixel ratio keeps its
 * geometry. Each marker's cross must centre on the tick and axis of every answer within half a
 * logical pixel, and each whole-number tick must fall inside its bar. Every picture pixel must be
 * black, red or the background, and visible labels must keep their text inside and not overlap.
 * Shot grabs the window once and maps between the grab's device pixels and canvas logical
 * coordinates; the helpers below scan it for runs and ink boxes. init gives each test a freshly
 * opened WindowFixture, and initTestCase first checks that the grab's ratio equals
 * QT_SCALE_FACTOR.
 */
#include "controls.h"
#include "imagebox.h"
#include "jeu.h"
#include "numberline.h"
#include "screens.h"
#include "windowfixture.h"

#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <memory>
#include <optional>

using namespace volmik;

// Run by ctest at QT_SCALE_FACTOR 1, 1.5 and 2. Every measure is taken on device pixels of a
// grab of the whole window and compared in window (logical) pixels.

namespace
{

// Pixels are compared with exact values, so any blended pixel counts as neither colour.
constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb red = qRgb(255, 0, 0);

// Device pixels [first, last], both included.
struct Span {
    int first = 0;
    // A default Span has last < first and so is empty; tickAt and axisNear return it when nothing
    // is found.
    int last = -1;

    bool isEmpty() const { return last < first; }
    // The span's extent runs to the far edge of its last pixel: [4, 7] covers 4 to 8, so the
    // centre is 6.0.
    double centre() const { return (first + last + 1) / 2.0; }
    bool contains(const Span &other) const { return first <= other.first && other.last <= last; }
};

QString describe(const Span &span)
{
    return QStringLiteral("[%1, %2]").arg(span.first).arg(span.last);
}

// A grab of the window, read in the canvas's logical coordinates.
class Shot
{
public:
    // origin_ is the canvas's top-left in window coordinates. The grab covers the whole window, so
    // origin_ is added to every canvas coordinate before scaling.
    explicit Shot(Tfm &window)
        : image_(window.grab().toImage().convertToFormat(QImage::Format_RGB32)),
          ratio_(image_.devicePixelRatio()), origin_(window.canvas()->mapTo(&window, QPoint()))
    {
    }

    qreal ratio() const { return ratio_; }
    const QImage &image() const { return image_; }

    // The device pixels wholly inside the logical range [from, to) along one axis.
    Span inside(double from, double to, bool vertical) const
    {
        const double o = vertical ? origin_.y() : origin_.x();
        // Both ends are rounded inward, so only pixels wholly in range are kept, and the 1e-9
        // stops exact boundaries from tipping over. At ratio 1.5 with origin 0, [1, 3) gives
        // ceil(1.5) = 2 and floor(4.5) - 1 = 3, that is [2, 3].
        return {int(std::ceil((from + o) * ratio_ - 1e-9)),
                int(std::floor((to + o) * ratio_ + 1e-9)) - 1};
    }
    // The device pixel under the centre of a logical pixel.
    QPoint under(int x, int y) const
    {
        // The scaled centre is truncated: at ratio 1.5 with origin 0, logical 10 maps to
        // int(15.75) = 15.
        return QPoint(int((x + origin_.x() + 0.5) * ratio_), int((y + origin_.y() + 0.5) * ratio_));
    }
    double logical(double device, bool vertical) const
    {
        // This inverts the mapping without rounding, so a span centre can come back at a
        // fractional logical coordinate.
        return device / ratio_ - (vertical ? origin_.y() : origin_.x());
    }

    // Runs of pixels of the colour along device row y, within the device columns of `within`.
    QList<Span> runsInRow(int y, const Span &within, QRgb colour) const
    {
        QList<Span> runs;
        for (int x = within.first; x <= within.last; ++x) {
            if (image_.pixel(x, y) != colour)
                continue;
            // A pixel joins the last run only when it is adjacent to it; otherwise it opens a new
            // run, so runs come out in increasing order.
            if (!runs.isEmpty() && runs.last().last == x - 1)
                runs.last().last = x;
            else
                runs.append({x, x});
        }
        return runs;
    }
    QList<Span> runsInColumn(int x, const Span &within, QRgb colour) const
    {
        QList<Span> runs;
        for (int y = within.first; y <= within.last; ++y) {
            if (image_.pixel(x, y) != colour)
                continue;
            if (!runs.isEmpty() && runs.last().last == y - 1)
                runs.last().last = y;
            else
                runs.append({y, y});
        }
        return runs;
    }
    // The smallest device rectangle holding every pixel of the colour in the device area.
    std::optional<QRect> inkBox(const Span &columns, const Span &rows, QRgb colour) const
    {
        // Uniting a null QRect with a one-pixel rectangle yields that rectangle, so the box grows
        // from the first match.
        QRect box;
        for (int y = rows.first; y <= rows.last; ++y)
            for (int x = columns.first; x <= columns.last; ++x)
                if (image_.pixel(x, y) == colour)
                    box |= QRect(x, y, 1, 1);
        // A box that is still null means no pixel of the colour was found.
        if (box.isNull())
            return std::nullopt;
        return box;
    }

private:
    QImage image_;
    qreal ratio_;
    QPoint origin_;
};

ImageBox *lineOf(Tfm &window, int level)
{
    ImageBox *lines[] = {window.dg1, window.dg2, window.dg3};
    // Level 1, 2 or 3 selects dg1, dg2 or dg3.
    return lines[level - 1];
}

Control lineControl(int level)
{
    const Control lines[] = {Control::dg1, Control::dg2, Control::dg3};
    return lines[level - 1];
}

// Where the picture's row 0 to 3 stand: only ticks are drawn there.
constexpr int tickRow = 345;

// The tick of slider position p on the grabbed line: the run of black device pixels that meets
// the window column line.x + p in a row where only ticks are drawn.
Span tickAt(const Shot &shot, const ImageBox &line, int p)
{
    const int column = line.x() + p;
    const int y = shot.under(column, tickRow).y();
    // The 17-pixel window leaves room for a tick widened by scaling. The run kept is the first one
    // that overlaps, or touches within one pixel, the device pixels of the exact column.
    const Span near = shot.inside(column - 8, column + 9, false);
    const Span exact = shot.inside(column, column + 1, false);
    for (const Span &run : shot.runsInRow(y, near, black))
        if (run.first <= exact.last + 1 && exact.first - 1 <= run.last)
            return run;
    return {};
}

// The axis of the grabbed line, in device rows, between the tick of p and the next one.
Span axisNear(const Shot &shot, const ImageBox &line, int p, int step)
{
    // The axis is sampled halfway to the next tick, or halfway back when the next tick would pass
    // 880, so the column holds no tick ink. With step 80 at p = 880 it reads line.x + 840.
    const int column = line.x() + (p + step <= 880 ? p + step / 2 : p - step / 2);
    // Exactly one black run must cross the first 20 logical rows of the line; otherwise an empty
    // span reports failure.
    const QList<Span> runs = shot.runsInColumn(shot.under(column, 0).x(),
                                               shot.inside(line.y(), line.y() + 20, true), black);
    return runs.size() == 1 ? runs.first() : Span{};
}

// The centre of a marker's cross, in window pixels: the middle of the box of its ink in the
// picture's rows 0 to 19 and columns 0 to 19 (rows 0 to 19 read in columns 1 to 18, which
// row 20 leaves alone).
std::optional<QPointF> crossCentre(const Shot &shot, const ImageBox &marker, QRgb colour)
{
    const int x = marker.x();
    const int y = marker.y();
    const auto across =
        shot.inkBox(shot.inside(x, x + 20, false), shot.inside(y, y + 21, true), colour);
    const auto down =
        shot.inkBox(shot.inside(x + 1, x + 19, false), shot.inside(y, y + 21, true), colour);
    if (!across || !down)
        return std::nullopt;
    // Like Span::centre, the +1 reaches the far edge of the last pixel before the value is mapped
    // back to canvas logical coordinates.
    return QPointF(shot.logical((across->left() + across->right() + 1) / 2.0, false),
                   shot.logical((down->top() + down->bottom() + 1) / 2.0, true));
}

// Puts the window in a screen of the game through its window operations, with the widest
// fraction the game asks (44 twelfths) and every mark of a line in twelfths.
void showScreen(Tfm &window, Screen screen)
{
    // Each screen builds on the one before, and the early returns stop at the requested stage.
    if (screen == Screen::welcome)
        return;
    window.setShown(Control::dg3, true);
    window.showLevelChoice(false);
    if (screen == Screen::levelChosen)
        return;
    window.setShown(Control::welcome, false);
    window.showQuestionPanel(true);
    window.showPlacementPanel(true);
    window.setShown(Control::depart, false);
    // A unit of 240 is the twelfths line, on which 44/12 lies at 44 * 240 / 12 = 880.
    const auto places = markPlaces(240);
    for (int k = 1; k <= markCount; ++k)
        window.showMark(k, places[std::size_t(k - 1)].left, places[std::size_t(k - 1)].shown);
    window.setCaption(Caption::deno, 12);
    window.setCaption(Caption::nume, 44);
    window.moveMarker(Marker::pt, markerLeft(880));
    if (screen == Screen::answering)
        return;
    window.setShown(Control::ok, true);
    window.setShown(Control::valid, false);
    window.setShown(Control::pt2, true);
    // 300 is a multiple of 20, so this position sits on a level 3 tick away from 880.
    window.moveMarker(Marker::pt2, markerLeft(300));
}

// Ink the text would leave outside the label if nothing clipped it, at the screen's ratio.
int inkOutside(const QLabel &label, qreal ratio, const QColor &ground)
{
    // Labels without word wrap get 40 extra logical pixels to the right, and every label gets 40
    // below, so text that spills over shows as ink beyond the label's size. Wrapped labels keep
    // their width so the text breaks the same way.
    const QSize room(label.width() + (label.wordWrap() ? 0 : 40), label.height() + 40);
    QImage free((QSizeF(room) * ratio).toSize(), QImage::Format_RGB32);
    // With the ratio set, painting in logical coordinates produces device pixels at the screen's
    // density.
    free.setDevicePixelRatio(ratio);
    free.fill(ground);
    {
        QPainter painter(&free);
        painter.setFont(label.font());
        painter.setPen(label.palette().color(QPalette::WindowText));
        // The text is drawn with the label's own alignment and wrap flag.
        const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
        painter.drawText(QRect(QPoint(), room), flags, label.text());
    }
    // A pixel counts as outside when its centre falls beyond the label's area in device pixels.
    const QRectF inside(QPointF(), QSizeF(label.size()) * ratio);
    int outside = 0;
    for (int y = 0; y < free.height(); ++y)
        for (int x = 0; x < free.width(); ++x)
            if (free.pixel(x, y) != ground.rgb() && !inside.contains(x + 0.5, y + 0.5))
                ++outside;
    return outside;
}

} // namespace

class TestHighDensity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theCrossIsCentredOnTheTickOfEveryAnswer_data();
    void theCrossIsCentredOnTheTickOfEveryAnswer();
    void everyWholeNumberTickLiesInsideItsBar_data();
    void everyWholeNumberTickLiesInsideItsBar();
    void everyDevicePixelOfAPictureIsInkOrBackground_data();
    void everyDevicePixelOfAPictureIsInkOrBackground();
    void textsNeitherOverlapNorLeaveTheirLabels_data();
    void textsNeitherOverlapNorLeaveTheirLabels();

private:
    // Each test function and data row gets a new window from init, destroyed again in cleanup.
    std::unique_ptr<WindowFixture> fixture_;
    Tfm *window = nullptr;
    // The canvas background, the only colour besides black and red that a picture may show.
    QColor ground;
};

void TestHighDensity::initTestCase()
{
    // The ratio ctest asks for must be the one the window is drawn at.
    const double asked = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    WindowFixture probe{QSize()};
    STEP(probe.open());
    // The comparison is exact, so the window must be drawn at precisely the requested factor.
    QCOMPARE(probe.window.grab().devicePixelRatio(), asked);
}

void TestHighDensity::init()
{
    fixture_ = std::make_unique<WindowFixture>();
    window = &fixture_->window;
    STEP(fixture_->open());
    ground = window->canvas()->palette().color(QPalette::Window);
}

void TestHighDensity::cleanup()
{
    // The window is destroyed before the next init builds another.
    fixture_.reset();
    window = nullptr;
}

void TestHighDensity::theCrossIsCentredOnTheTickOfEveryAnswer_data()
{
    // Every answer lies on a tick from 0 to 880; each tick is tried.
    QTest::addColumn<int>("level");
    QTest::newRow("on the line of level 1, ticks every 80") << 1;
    QTest::newRow("on the line of level 2, ticks every 40") << 2;
    QTest::newRow("on the line of level 3, ticks every 20") << 3;
}

void TestHighDensity::theCrossIsCentredOnTheTickOfEveryAnswer()
{
    QFETCH(int, level);
    Tfm &w = *window;
    // Rows use levels 1 to 3 only, so the step holds a value.
    const int stride = step(level).value();
    ImageBox &line = *lineOf(w, level);
    w.setShown(lineControl(level), true);
    // The line is grabbed alone and hidden again before the markers appear, so no cross covers its
    // ticks or axis.
    const Shot lineShot(w);
    w.setShown(lineControl(level), false);
    w.showPlacementPanel(true);
    w.setShown(Control::pt2, true);

    // At level 1 this visits 0, 80 and so on up to 880, twelve positions in all.
    for (int p = 0; p <= 880; p += stride) {
        const QString where = QStringLiteral("position %1").arg(p);
        const Span tick = tickAt(lineShot, line, p);
        QVERIFY2(!tick.isEmpty(), qPrintable(where));
        const Span axis = axisNear(lineShot, line, p, stride);
        QVERIFY2(!axis.isEmpty(), qPrintable(where));
        // Tick and axis centres are mapped to canvas logical coordinates so they compare directly
        // with the cross centres.
        const double tickX = lineShot.logical(tick.centre(), false);
        const double axisY = lineShot.logical(axis.centre(), true);

        w.moveMarker(Marker::pt, markerLeft(p));
        w.moveMarker(Marker::pt2, markerLeft(p));
        const Shot markers(w);
        // pt2 covers pt: read the black cross where pt2 is not, by putting pt2 aside.
        const auto red_ = crossCentre(markers, *w.pt2, red);
        // The other end of the line is at least 430 pixels from p: 880 when p < 450, otherwise 0.
        w.moveMarker(Marker::pt2, markerLeft(p < 450 ? 880 : 0));
        const auto black_ = crossCentre(Shot(w), *w.pt, black);
        QVERIFY2(red_ && black_, qPrintable(where));
        for (const QPointF &centre : {*black_, *red_}) {
            const QString seen = QStringLiteral("%1: cross at %2, %3; tick at %4, axis at %5")
                                     .arg(where)
                                     .arg(centre.x())
                                     .arg(centre.y())
                                     .arg(tickX)
                                     .arg(axisY);
            // Half a logical pixel is the tolerance on each axis, which is one device pixel at
            // ratio 2.
            QVERIFY2(std::abs(centre.x() - tickX) <= 0.5, qPrintable(seen));
            QVERIFY2(std::abs(centre.y() - axisY) <= 0.5, qPrintable(seen));
        }
    }
}

void TestHighDensity::everyWholeNumberTickLiesInsideItsBar_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("unit");
    QTest::newRow("halves at level 1, 160 pixels a unit") << 1 << 160;
    QTest::newRow("thirds at level 1, 240 pixels a unit") << 1 << 240;
    QTest::newRow("quarters at level 2, 160 pixels a unit") << 2 << 160;
    QTest::newRow("fifths at level 2, 200 pixels a unit") << 2 << 200;
    QTest::newRow("sixths at level 2, 240 pixels a unit") << 2 << 240;
    QTest::newRow("eighths at level 3, 160 pixels a unit") << 3 << 160;
    QTest::newRow("tenths at level 3, 200 pixels a unit") << 3 << 200;
    QTest::newRow("twelfths at level 3, 240 pixels a unit") << 3 << 240;
}

void TestHighDensity::everyWholeNumberTickLiesInsideItsBar()
{
    QFETCH(int, level);
    QFETCH(int, unit);
    Tfm &w = *window;
    ImageBox &line = *lineOf(w, level);
    const auto places = markPlaces(unit);
    // bars[n] belongs to whole number n, the same index as places.
    ImageBox *bars[] = {w.g01, w.g02, w.g03, w.g04, w.g05, w.g06};

    w.setShown(lineControl(level), true);
    const Shot lineShot(w);
    w.setShown(lineControl(level), false);
    // The marks are shown only after the line is hidden, so barShot holds the bars without the
    // line's ink.
    for (int k = 1; k <= markCount; ++k)
        w.showMark(k, places[std::size_t(k - 1)].left, places[std::size_t(k - 1)].shown);
    const Shot barShot(w);

    for (int n = 0; n < markCount; ++n) {
        // A hidden mark has no bar to check.
        if (!places[std::size_t(n)].shown)
            continue;
        const ImageBox &bar = *bars[n];
        // Whole number n lies at n * unit along the line; for example, 3 lies at 720 for a unit of
        // 240.
        const Span tick = tickAt(lineShot, line, n * unit);
        // The tick's vertical run is read down its first device column, from two pixels above to
        // 24 below the line's top; value(0) gives an empty span when no run is found.
        const Span tickRows =
            lineShot
                .runsInColumn(tick.first, lineShot.inside(line.y() - 2, line.y() + 24, true), black)
                .value(0);
        // Ink of the bar in a row above the line, and down a column in its middle.
        const QList<Span> across =
            barShot.runsInRow(barShot.under(bar.x(), bar.y() + 4).y(),
                              barShot.inside(bar.x() - 2, bar.x() + 11, false), black);
        // This scan uses the tick's own device column, so the bar must cover that column as well
        // as the tick's rows.
        const QList<Span> down = barShot.runsInColumn(
            tick.first, barShot.inside(bar.y() - 2, bar.y() + 45, true), black);
        const QString seen = QStringLiteral("the whole number %1: tick %2 rows %3, bar %4 rows %5")
                                 .arg(n)
                                 .arg(describe(tick), describe(tickRows), describe(across.value(0)),
                                      describe(down.value(0)));
        // Exactly one run is required in each direction, so a gap in the bar's ink splits it and
        // fails.
        QVERIFY2(!tick.isEmpty() && across.size() == 1 && down.size() == 1, qPrintable(seen));
        // The bar's row run must cover every device column of the tick, and its column run every
        // device row of the tick.
        QVERIFY2(across.first().contains(tick), qPrintable(seen));
        QVERIFY2(down.first().contains(tickRows), qPrintable(seen));
    }
}

void TestHighDensity::everyDevicePixelOfAPictureIsInkOrBackground_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("position");
    QTest::newRow("level 1, point at 0") << 1 << 0;
    QTest::newRow("level 2, point at 353, between two ticks") << 2 << 353;
    QTest::newRow("level 3, point at 900, past the last tick") << 3 << 900;
}

void TestHighDensity::everyDevicePixelOfAPictureIsInkOrBackground()
{
    QFETCH(int, level);
    QFETCH(int, position);
    Tfm &w = *window;
    w.setShown(lineControl(level), true);
    const auto places = markPlaces(200);
    for (int k = 1; k <= markCount; ++k)
        w.showMark(k, places[std::size_t(k - 1)].left, places[std::size_t(k - 1)].shown);
    w.showPlacementPanel(true);
    w.moveMarker(Marker::pt, markerLeft(position));
    w.setShown(Control::pt2, true);
    // 440 is a multiple of 40 and 20, but not of 80.
    w.moveMarker(Marker::pt2, markerLeft(440));
    const Shot shot(w);

    // Every visible ImageBox on the canvas is checked, whatever picture it holds.
    for (ImageBox *box : w.canvas()->findChildren<ImageBox *>()) {
        if (!box->isVisible())
            continue;
        // Only device pixels wholly inside the box are read, so pixels shared with a neighbour at
        // a fractional ratio are skipped.
        const Span columns = shot.inside(box->x(), box->x() + box->width(), false);
        const Span rows = shot.inside(box->y(), box->y() + box->height(), true);
        int inked = 0;
        for (int y = rows.first; y <= rows.last; ++y)
            for (int x = columns.first; x <= columns.last; ++x) {
                const QRgb pixel = shot.image().pixel(x, y);
                // A blended edge pixel would be none of the three colours and fails here.
                QVERIFY2(pixel == black || pixel == red || pixel == ground.rgb(),
                         qPrintable(QStringLiteral("%1 at device pixel %2, %3: %4")
                                        .arg(box->objectName())
                                        .arg(x)
                                        .arg(y)
                                        .arg(pixel, 8, 16)));
                inked += pixel != ground.rgb();
            }
        // An empty box would also pass the colour check, so at least one non-background pixel is
        // required.
        QVERIFY2(inked > 0, qPrintable(box->objectName()));
    }
    // Below the line and the bars (the letter A), the device pixel under the centre of a
    // window pixel shows that pixel of the picture.
    const QImage marker = w.pt->picture();
    for (int y = 26; y < marker.height(); ++y)
        for (int x = 0; x < marker.width(); ++x) {
            // Any picture pixel that is not exactly black must show as background in the grab.
            const bool ink = marker.pixel(x, y) == black;
            const QPoint at = shot.under(w.pt->x() + x, w.pt->y() + y);
            QVERIFY2(shot.image().pixel(at) == (ink ? black : ground.rgb()),
                     qPrintable(QStringLiteral("pt pixel %1, %2").arg(x).arg(y)));
        }
}

void TestHighDensity::textsNeitherOverlapNorLeaveTheirLabels_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::newRow("the welcome screen") << Screen::welcome;
    QTest::newRow("a level chosen, the welcome text still up") << Screen::levelChosen;
    QTest::newRow("a question of 44 twelfths with every mark") << Screen::answering;
    QTest::newRow("its correction") << Screen::correction;
}

void TestHighDensity::textsNeitherOverlapNorLeaveTheirLabels()
{
    QFETCH(Screen, screen);
    Tfm &w = *window;
    showScreen(w, screen);
    // The grab's ratio is used to render each label's text at the window's density.
    const qreal ratio = w.grab().devicePixelRatio();

    QList<QLabel *> labels;
    // Only direct children of the canvas are collected, so every geometry below is in the canvas's
    // coordinates.
    for (QLabel *label : w.canvas()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (label->isVisible())
            labels.append(label);
    QVERIFY(!labels.isEmpty());

    for (QLabel *label : labels) {
        const QString name = label->objectName();
        // No ink may fall beyond the label, even with extra room to spill into.
        QVERIFY2(inkOutside(*label, ratio, ground) == 0, qPrintable(name));
        if (label->wordWrap()) {
            // A wrapped label must be tall enough for its text at its current width.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(name));
            continue;
        }
        const QFontMetrics metrics = label->fontMetrics();
        // Unwrapped text must fit within the label's width by its advance, and within its height
        // by one line.
        QVERIFY2(label->width() >= metrics.horizontalAdvance(label->text()), qPrintable(name));
        QVERIFY2(label->height() >= metrics.height(), qPrintable(name));
    }
    for (QLabel *a : labels)
        for (QLabel *b : labels) {
            // trait and nume are exempt from the overlap check with each other, in either order.
            if (a == b || (a == w.trait && b == w.nume) || (a == w.nume && b == w.trait))
                continue;
            // Each pair is visited in both orders, and labels that only touch along an edge do not
            // intersect.
            QVERIFY2(!a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + QLatin1String(" over ") + b->objectName()));
        }
}

QTEST_MAIN(TestHighDensity)
#include "tst_hidpi.moc"
