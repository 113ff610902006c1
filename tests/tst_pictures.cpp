/*
 * Checks the game's pictures pixel by pixel: the three graduated lines, the mark bar, the point
 * and correction markers and the two icons made in pictures.h, then the sizing rule drawnSize,
 * renderForControl and the ImageBox control. The helpers turn an image into the set of black
 * columns of a row, so most tests compare whole rows with sets built from ticks, range and the
 * arrowhead runs. Scene puts an ImageBox on a parent filled with a known green, so that a grab
 * shows what the box lets through. Each test builds its own pictures and shares no state with the
 * others.
 */
#include "imagebox.h"
#include "pictures.h"

#include <QPainter>
#include <QtTest>

#include <array>
#include <set>

using namespace volmik;

namespace
{

// Compared with QImage::pixel, which for an indexed image gives the colour-table entry, so a match
// means the pixel's index resolves to exactly this colour.
constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb white = qRgb(255, 255, 255);

// The sixteen colours the icons must carry, in this order; the tests below name colours by index,
// such as 9 for pure red, 10 for the lime of the program icon and 15 for white.
const QList<QRgb> iconTable{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// A stretch of black columns, first to last inclusive, in one row of a line picture.
struct Run {
    int row;
    int first;
    int last;
};

// Black runs of the arrowhead in the rows above and below the axis rows 8 and 9; every run starts
// at column 885 or later, which leaves columns 881 to 884 clear after the last tick at 880.
const std::array<Run, 8> arrowhead{{
    {4, 885, 888},
    {5, 885, 891},
    {6, 888, 894},
    {7, 891, 897},
    {10, 892, 899},
    {11, 889, 896},
    {12, 885, 892},
    {13, 885, 889},
}};

// The expected point marker, one string per row 0 to 49 and one character per column 0 to 19, '#'
// for black; rows 21 to 30 are blank between the cross and the letter.
const std::array<const char *, 50> markerDrawing{
    "##................##", "###..............###", ".###............###.", "..###..........###..",
    "...###........###...", "....###......###....", ".....###....###.....", "......###..###......",
    ".......######.......", "........####........", "........####........", ".......######.......",
    "......###..###......", ".....###....###.....", "....###......###....", "...###........###...",
    "..###..........###..", ".###............###.", "###..............###", "##................##",
    "#..................#", "....................", "....................", "....................",
    "....................", "....................", "....................", "....................",
    "....................", "....................", "....................", "...........##.......",
    "..........###.......", "..........###.......", ".........####.......", "........######......",
    "........######......", ".......#######......", ".......###.###......", "......###..###......",
    "......###..####.....", ".....##########.....", "....###########.....", "....###########.....",
    "...####.....####....", "...###......####....", "...###.......###....", "..####.......####...",
    "..###........####...", "..###.........##....",
};

// Exact black only: a blended grey counts as not black, which is what lets the scaling tests
// reject smoothing.
bool isBlack(const QImage &image, int x, int y)
{
    return image.pixel(x, y) == black;
}

// A std::set makes the comparison with expected columns exact, with no regard to order.
std::set<int> blackColumns(const QImage &image, int row)
{
    std::set<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (isBlack(image, x, row))
            columns.insert(x);
    return columns;
}

// Tick columns 0, step, 2 x step and so on up to 880 inclusive: step 80 gives 880 / 80 + 1 = 12
// columns, step 40 gives 23 and step 20 gives 45, the counts the data rows expect.
std::set<int> ticks(int step)
{
    std::set<int> columns;
    for (int x = 0; x <= 880; x += step)
        columns.insert(x);
    return columns;
}

// Inclusive at both ends, so range(0, 899) is all 900 columns of a line.
std::set<int> range(int first, int last)
{
    std::set<int> columns;
    for (int x = first; x <= last; ++x)
        columns.insert(x);
    return columns;
}

int blackCount(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += int(blackColumns(image, y).size());
    return n;
}

// Only the alpha channel decides, whatever the colour channels hold.
bool isTransparent(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 0;
}

// Reads palette indices, so only indexed images fit; right() and bottom() are the last pixels
// inside the rectangle, so both loops include them.
std::set<int> indicesIn(const QImage &image, QRect area)
{
    std::set<int> indices;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            indices.insert(image.pixelIndex(x, y));
    return indices;
}

// A colour that is neither black nor white, so any pixel of it in a grab is the parent showing
// through the box.
const QColor ground(30, 144, 80);

// A parent painted in a known colour, holding one image control.
struct Scene {
    QWidget parent;
    ImageBox *box;

    // The box is a child of parent and goes with it; the 60 x 80 parent holds both geometries used
    // below, and autoFillBackground makes a grab paint the ground colour.
    Scene(const QImage &picture, QRect geometry) : box(new ImageBox(picture, &parent))
    {
        parent.resize(60, 80);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, ground);
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        box->setGeometry(geometry);
    }
};

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoColourPicturesHaveTheirSizeAndABlackAndWhiteTable_data();
    void twoColourPicturesHaveTheirSizeAndABlackAndWhiteTable();
    void aLineHasATickEveryStepFromZeroTo880_data();
    void aLineHasATickEveryStepFromZeroTo880();
    void everyRowOfALineIsTicksAxisAndArrowhead_data();
    void everyRowOfALineIsTicksAxisAndArrowhead();
    void theThreeLinesDifferOnlyInTheirTickColumns();
    void theMarkBarIsBlackInColumnsOneToThreeOfEveryRow();
    void thePointMarkerIsACrossAboveTheLetterA();
    void theCrossIsSymmetricAndMeetsInACentreBlock();
    void theCorrectionMarkerIsThePointMarkerInPureRed();
    void bothIconsAreOpaque32By32InTheSixteenColourTable_data();
    void bothIconsAreOpaque32By32InTheSixteenColourTable();
    void theWindowIconHasItsColoursWhereTheyBelong();
    void theProgramIconBearsAThinLimeCharacterOnABlackCentre();
    void anImageControlDrawsAPictureAtTheSizeTheRuleGives_data();
    void anImageControlDrawsAPictureAtTheSizeTheRuleGives();
    void aRenderedPictureIsOpaqueOnlyWhereThePictureIsNotWhite_data();
    void aRenderedPictureIsOpaqueOnlyWhereThePictureIsNotWhite();
    void theShrunkMarkBarKeepsBlackInItsColumnsOneAndTwo();
    void anImageBoxLetsItsParentShowThroughTheWhitePixels();
    void aScaledScreenShowsThePicturesCrisp_data();
    void aScaledScreenShowsThePicturesCrisp();
};

void TestPictures::twoColourPicturesHaveTheirSizeAndABlackAndWhiteTable_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QSize>("size");
    QTest::newRow("the line of level 1 is 900 x 20") << graduatedLine(1) << QSize(900, 20);
    QTest::newRow("the line of level 2 is 900 x 20") << graduatedLine(2) << QSize(900, 20);
    QTest::newRow("the line of level 3 is 900 x 20") << graduatedLine(3) << QSize(900, 20);
    QTest::newRow("the mark bar is 5 x 50") << markBar() << QSize(5, 50);
    QTest::newRow("the point marker is 20 x 50") << pointMarker() << QSize(20, 50);
}

void TestPictures::twoColourPicturesHaveTheirSizeAndABlackAndWhiteTable()
{
    QFETCH(QImage, picture);
    QFETCH(QSize, size);
    QCOMPARE(picture.size(), size);
    // Index 0 is black and index 1 white, in that order.
    QCOMPARE(picture.colorTable(), (QList<QRgb>{black, white}));
}

void TestPictures::aLineHasATickEveryStepFromZeroTo880_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("tickCount");
    QTest::newRow("level 1 ticks every 80 pixels, 12 times") << 1 << 80 << 12;
    QTest::newRow("level 2 ticks every 40 pixels, 23 times") << 2 << 40 << 23;
    QTest::newRow("level 3 ticks every 20 pixels, 45 times") << 3 << 20 << 45;
}

void TestPictures::aLineHasATickEveryStepFromZeroTo880()
{
    QFETCH(int, level);
    QFETCH(int, step);
    QFETCH(int, tickCount);
    const QImage line = graduatedLine(level);
    // Row 0 has neither axis nor arrowhead, so its black columns must be exactly the ticks; each
    // tick must then run down all 20 rows.
    const std::set<int> top = blackColumns(line, 0);
    QCOMPARE(top, ticks(step));
    QCOMPARE(int(top.size()), tickCount);
    for (int x : top)
        for (int y = 0; y < 20; ++y)
            QVERIFY2(isBlack(line, x, y),
                     qPrintable(QStringLiteral("tick %1 row %2").arg(x).arg(y)));
}

void TestPictures::everyRowOfALineIsTicksAxisAndArrowhead_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("step");
    QTest::newRow("level 1") << 1 << 80;
    QTest::newRow("level 2") << 2 << 40;
    QTest::newRow("level 3") << 3 << 20;
}

void TestPictures::everyRowOfALineIsTicksAxisAndArrowhead()
{
    QFETCH(int, level);
    QFETCH(int, step);
    const QImage line = graduatedLine(level);
    for (int y = 0; y < 20; ++y) {
        // Rows 8 and 9 are the axis, black across all 900 columns; every other row is the ticks
        // alone, plus the arrowhead runs of that row.
        std::set<int> expected = y == 8 || y == 9 ? range(0, 899) : ticks(step);
        for (const Run &run : arrowhead)
            if (run.row == y)
                expected.merge(range(run.first, run.last));
        QVERIFY2(blackColumns(line, y) == expected, qPrintable(QStringLiteral("row %1").arg(y)));
        // Skipped on the axis rows, which are black everywhere.
        if (y != 8 && y != 9)
            for (int x = 881; x <= 884; ++x)
                QVERIFY2(!isBlack(line, x, y), "the last tick stands clear of the arrowhead");
    }
}

void TestPictures::theThreeLinesDifferOnlyInTheirTickColumns()
{
    const std::array<QImage, 3> lines{graduatedLine(1), graduatedLine(2), graduatedLine(3)};
    const std::array<std::set<int>, 3> tickSets{ticks(80), ticks(40), ticks(20)};
    // For each pair of levels and each column, the column is identical in all 20 rows exactly when
    // it is not a tick of one level alone: column 40 ticks at levels 2 and 3 but not 1, so levels
    // 1 and 2 must differ there while 2 and 3 must match.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            for (int x = 0; x < 900; ++x) {
                bool same = true;
                for (int y = 0; y < 20; ++y)
                    same = same && lines[a].pixel(x, y) == lines[b].pixel(x, y);
                const bool tickInOneOnly = tickSets[a].contains(x) != tickSets[b].contains(x);
                QVERIFY2(same != tickInOneOnly,
                         qPrintable(QStringLiteral("levels %1 and %2, column %3")
                                        .arg(a + 1)
                                        .arg(b + 1)
                                        .arg(x)));
            }
}

void TestPictures::theMarkBarIsBlackInColumnsOneToThreeOfEveryRow()
{
    const QImage bar = markBar();
    // Columns 0 and 4 stay white in every row.
    for (int y = 0; y < 50; ++y)
        QCOMPARE(blackColumns(bar, y), (std::set<int>{1, 2, 3}));
}

void TestPictures::thePointMarkerIsACrossAboveTheLetterA()
{
    int drawn = 0;
    // Counting the drawing first pins the drawing itself, so an edit to one row fails here before
    // the pixel comparison.
    for (const char *row : markerDrawing)
        drawn += int(std::count(row, row + 20, '#'));
    QCOMPARE(drawn, 237);

    const QImage marker = pointMarker();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 20; ++x)
            QVERIFY2(isBlack(marker, x, y) == (markerDrawing[y][x] == '#'),
                     qPrintable(QStringLiteral("column %1 row %2").arg(x).arg(y)));
    QCOMPARE(blackCount(marker), 237);
    for (int y = 21; y <= 30; ++y)
        QVERIFY(blackColumns(marker, y).empty());
}

void TestPictures::theCrossIsSymmetricAndMeetsInACentreBlock()
{
    const QImage marker = pointMarker();
    // Left-right mirror over the cross, rows 0 to 20; the top-bottom mirror below pairs row y with
    // 19 - y, so it covers rows 0 to 19 and leaves row 20, whose only black pixels are the two
    // outer ones.
    for (int y = 0; y <= 20; ++y)
        for (int x = 0; x < 20; ++x)
            QCOMPARE(isBlack(marker, x, y), isBlack(marker, 19 - x, y));
    for (int y = 0; y <= 19; ++y)
        QCOMPARE(blackColumns(marker, y), blackColumns(marker, 19 - y));
    QCOMPARE(blackColumns(marker, 9), (std::set<int>{8, 9, 10, 11}));
    QCOMPARE(blackColumns(marker, 10), (std::set<int>{8, 9, 10, 11}));
    QCOMPARE(blackColumns(marker, 20), (std::set<int>{0, 19}));
}

void TestPictures::theCorrectionMarkerIsThePointMarkerInPureRed()
{
    const QImage marker = pointMarker();
    const QImage correction = correctionMarker();
    QCOMPARE(correction.size(), QSize(20, 50));
    QCOMPARE(correction.format(), QImage::Format_Indexed8);
    // The expected table is the icon table with entries 7 and 8 swapped, so it is not the same
    // table as the icons'.
    QList<QRgb> table = iconTable;
    std::swap(table[7], table[8]);
    QCOMPARE(correction.colorTable(), table);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 20; ++x)
            QCOMPARE(correction.pixelIndex(x, y), isBlack(marker, x, y) ? 9 : 15);
    // Checks that index 15 resolves to white through the swapped table.
    QCOMPARE(correction.pixel(0, 49), white);
}

void TestPictures::bothIconsAreOpaque32By32InTheSixteenColourTable_data()
{
    QTest::addColumn<QImage>("icon");
    QTest::newRow("the window icon") << windowIcon();
    QTest::newRow("the program icon") << programIcon();
}

void TestPictures::bothIconsAreOpaque32By32InTheSixteenColourTable()
{
    QFETCH(QImage, icon);
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QCOMPARE(icon.colorTable(), iconTable);
    // Opaque because Indexed8 has no alpha; indices 7 and 8, the two greys, must go unused.
    QVERIFY(!icon.hasAlphaChannel());
    const std::set<int> used = indicesIn(icon, icon.rect());
    QVERIFY(!used.contains(7));
    QVERIFY(!used.contains(8));
}

void TestPictures::theWindowIconHasItsColoursWhereTheyBelong()
{
    const QImage icon = windowIcon();
    const std::set<int> reds{1, 9, 13};
    // includes(reds, found) holds when every index in the top-left 8 x 8 block is 1, 9 or 13.
    QVERIFY(std::ranges::includes(reds, indicesIn(icon, QRect(0, 0, 8, 8))));

    // Counts each palette index over the top 16 rows; max_element returns the first of equal
    // counts, so index 5 must lead outright or tie only with higher indices.
    std::array<int, 16> upperHalf{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            ++upperHalf[icon.pixelIndex(x, y)];
    const auto purple = 5;
    QCOMPARE(std::ranges::max_element(upperHalf) - upperHalf.begin(), purple);

    const std::set<int> centre = indicesIn(icon, QRect(12, 12, 8, 8));
    QVERIFY(centre.contains(12) && centre.contains(15));
    const std::set<int> blues{4, 12, 15};
    // The lower-left quarter uses blues and white only: indices 4, 12 and 15.
    QVERIFY(std::ranges::includes(blues, indicesIn(icon, QRect(0, 16, 16, 16))));

    const std::set<int> lowerRight = indicesIn(icon, QRect(20, 20, 12, 12));
    // Each of these five indices must appear somewhere in the lower-right 12 x 12 block.
    for (int colour : {11, 10, 14, 2, 6})
        QVERIFY2(lowerRight.contains(colour), qPrintable(QString::number(colour)));
}

void TestPictures::theProgramIconBearsAThinLimeCharacterOnABlackCentre()
{
    const QImage window = windowIcon();
    const QImage program = programIcon();
    // The 16 x 16 centre from (8, 8); outside it the program icon must match the window icon pixel
    // for pixel.
    const QRect centre(8, 8, 16, 16);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (!centre.contains(x, y))
                QCOMPARE(program.pixelIndex(x, y), window.pixelIndex(x, y));
    QCOMPARE(indicesIn(program, centre), (std::set<int>{0, 10}));
    QVERIFY2(indicesIn(window, centre) != indicesIn(program, centre), "the centre is redrawn");
    // The loops stop one short of right() and bottom(), so each 2 x 2 square stays inside the
    // centre; a square all of index 10 would be a stroke two pixels thick.
    for (int y = centre.top(); y < centre.bottom(); ++y)
        for (int x = centre.left(); x < centre.right(); ++x)
            QVERIFY2(indicesIn(program, QRect(x, y, 2, 2)) != std::set<int>{10},
                     "strokes are one pixel thin");
}

void TestPictures::anImageControlDrawsAPictureAtTheSizeTheRuleGives_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("control");
    QTest::addColumn<QSize>("drawn");
    // A picture that fits is drawn at its natural size; otherwise, as these rows pin it, a wide
    // one takes the control's width and a tall or square one its height, falls back to the other
    // side when that overflows, and truncates.
    QTest::newRow("a line fits its 905 x 25 control at natural size")
        << QSize(900, 20) << QSize(905, 25) << QSize(900, 20);
    // Tall: height 41 gives width 5 x 41 / 50 = 4.1, truncated to 4.
    QTest::newRow("the mark bar is too tall for 9 x 41 and shrinks to 4 x 41")
        << QSize(5, 50) << QSize(9, 41) << QSize(4, 41);
    QTest::newRow("a marker fits its 25 x 57 control at natural size")
        << QSize(20, 50) << QSize(25, 57) << QSize(20, 50);
    QTest::newRow("a picture exactly the control's size fits")
        << QSize(20, 50) << QSize(20, 50) << QSize(20, 50);
    // Width 100 gives height 200 x 100 / 300 = 66.7, truncated to 66.
    QTest::newRow("a wide picture takes the control's width")
        << QSize(300, 200) << QSize(100, 100) << QSize(100, 66);
    QTest::newRow("a wide picture too tall at full width takes the control's height")
        << QSize(200, 100) << QSize(300, 50) << QSize(100, 50);
    // Width 10 would need height 4.3, over 2, so height 2 gives width 7 x 2 / 3 = 4.7, truncated
    // to 4.
    QTest::newRow("a wide picture truncates on both fallback sides")
        << QSize(7, 3) << QSize(10, 2) << QSize(4, 2);
    QTest::newRow("a tall picture takes the control's height")
        << QSize(50, 200) << QSize(100, 100) << QSize(25, 100);
    QTest::newRow("a tall picture too wide at full height takes the control's width")
        << QSize(100, 200) << QSize(30, 300) << QSize(30, 60);
    // Height 80 would need width 80, over 50, so width 50 gives height 50.
    QTest::newRow("a square picture goes the tall way and falls back to the width")
        << QSize(100, 100) << QSize(50, 80) << QSize(50, 50);
    // In integers 22 x 30 / 44 is exactly 15; the expected 14 pins a multiply by the aspect as a
    // double, which lands just under 15.
    QTest::newRow("the aspect is a double so 22 x 30/44 truncates to 14, not 15")
        << QSize(30, 44) << QSize(20, 22) << QSize(14, 22);
}

void TestPictures::anImageControlDrawsAPictureAtTheSizeTheRuleGives()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, control);
    QFETCH(QSize, drawn);
    QCOMPARE(drawnSize(picture, control), drawn);
}

void TestPictures::aRenderedPictureIsOpaqueOnlyWhereThePictureIsNotWhite_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QSize>("control");
    QTest::newRow("the level 2 line in its control") << graduatedLine(2) << QSize(905, 25);
    QTest::newRow("the point marker in its control") << pointMarker() << QSize(25, 57);
    QTest::newRow("the correction marker in its control") << correctionMarker() << QSize(25, 57);
}

void TestPictures::aRenderedPictureIsOpaqueOnlyWhereThePictureIsNotWhite()
{
    QFETCH(QImage, picture);
    QFETCH(QSize, control);
    // These controls are larger than their pictures, so the picture sits at the top-left at
    // natural size and the rest of the control must be transparent.
    const QImage rendered = renderForControl(picture, control);
    QCOMPARE(rendered.size(), control);
    QCOMPARE(rendered.format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < control.height(); ++y)
        for (int x = 0; x < control.width(); ++x) {
            const QString where = QStringLiteral("column %1 row %2").arg(x).arg(y);
            // White and the area beyond the picture must be fully transparent; every other pixel
            // must keep its exact colour.
            if (!picture.rect().contains(x, y) || picture.pixel(x, y) == white)
                QVERIFY2(isTransparent(rendered, x, y), qPrintable(where));
            else
                QVERIFY2(rendered.pixel(x, y) == picture.pixel(x, y), qPrintable(where));
        }
}

void TestPictures::theShrunkMarkBarKeepsBlackInItsColumnsOneAndTwo()
{
    // The 5 x 50 bar shrinks to 4 x 41; columns 0 to 3 may only be black or transparent, so a grey
    // from smooth scaling fails.
    const QImage rendered = renderForControl(markBar(), QSize(9, 41));
    QCOMPARE(rendered.size(), QSize(9, 41));
    for (int y = 0; y < 41; ++y) {
        QVERIFY(isBlack(rendered, 1, y));
        QVERIFY(isBlack(rendered, 2, y));
        for (int x = 4; x < 9; ++x)
            QVERIFY2(isTransparent(rendered, x, y), "outside the drawn 4 x 41");
        for (int x = 0; x < 4; ++x)
            QVERIFY2(isBlack(rendered, x, y) || isTransparent(rendered, x, y), "no blending");
    }
}

void TestPictures::anImageBoxLetsItsParentShowThroughTheWhitePixels()
{
    // The box sits at (10, 5), so pixel (x, y) of the box is (10 + x, 5 + y) of the grab; beyond
    // the 20 x 50 marker the ground must show.
    Scene scene(pointMarker(), QRect(10, 5, 25, 57));
    QCOMPARE(scene.box->picture(), pointMarker());
    const QImage shot = scene.parent.grab().toImage();
    const QImage marker = pointMarker();
    for (int y = 0; y < 57; ++y)
        for (int x = 0; x < 25; ++x) {
            const bool inked = marker.rect().contains(x, y) && isBlack(marker, x, y);
            QVERIFY2(shot.pixel(10 + x, 5 + y) == (inked ? black : ground.rgb()),
                     qPrintable(QStringLiteral("column %1 row %2").arg(x).arg(y)));
        }
}

void TestPictures::aScaledScreenShowsThePicturesCrisp_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("at 150 %") << 1.5;
    QTest::newRow("at 200 %") << 2.0;
}

void TestPictures::aScaledScreenShowsThePicturesCrisp()
{
    QFETCH(qreal, ratio);
    Scene scene(markBar(), QRect(10, 5, 9, 41));
    const QImage plain = scene.parent.grab().toImage();
    // A shot of the parent's size times ratio, with the ratio set so render paints logical
    // coordinates: at 1.5 the 60 x 80 parent fills 90 x 120 device pixels.
    QImage shot(scene.parent.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::transparent);
    scene.parent.render(&shot);
    // Every device pixel must be pure black or ground: any blend means a smoothed edge.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            QVERIFY2(pixel == black || pixel == ground.rgb(),
                     qPrintable(QStringLiteral("device pixel %1, %2").arg(x).arg(y)));
        }
    // The device pixel under the centre of each window pixel lies wholly inside it.
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            QVERIFY2(shot.pixel(int((x + 0.5) * ratio), int((y + 0.5) * ratio)) ==
                         plain.pixel(x, y),
                     qPrintable(QStringLiteral("window pixel %1, %2").arg(x).arg(y)));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
