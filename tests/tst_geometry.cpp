/*
 * Table-driven checks of the number-line geometry, with no widget involved. They cover the unit
 * length in pixels for each graduation and the tick step of each level. They also cover where an
 * answer's fraction lies on the line and whether a position sits on a tick, where a point picture
 * and the whole-number marks stand, and when two questions count as equal. Each _data function
 * lists rows that its test fetches by column name, so column names and types must match the QFETCH
 * calls.
 */
#include "numberline.h"

#include <QTest>

using namespace volmik;

namespace
{

// Arguments come in reading order, but the braces give the bytes as graduation, denominator,
// numerator, so Question's fields must be declared in that order. Each value is narrowed to a
// byte, so anything above 255 wraps.
Question make(int numerator, int denominator, int graduation)
{
    return {static_cast<std::uint8_t>(graduation), static_cast<std::uint8_t>(denominator),
            static_cast<std::uint8_t>(numerator)};
}

} // namespace

class TestGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachGraduationHasItsUnitLength_data();
    void eachGraduationHasItsUnitLength();
    void eachLevelHasItsStep_data();
    void eachLevelHasItsStep();
    void anAnswerLiesAtNumeratorTimesUnitOverDenominator_data();
    void anAnswerLiesAtNumeratorTimesUnitOverDenominator();
    void aPositionIsOnAGraduationOnlyWhenAMultipleOfTheStep_data();
    void aPositionIsOnAGraduationOnlyWhenAMultipleOfTheStep();
    void thePointPictureStandsSixtyTwoPixelsRightOfItsPosition_data();
    void thePointPictureStandsSixtyTwoPixelsRightOfItsPosition();
    void marksAreShownForTheWholeNumbersWithinTheLine_data();
    void marksAreShownForTheWholeNumbersWithinTheLine();
    void questionsAreEqualOnlyWhenAllThreeFieldsAre_data();
    void questionsAreEqualOnlyWhenAllThreeFieldsAre();
};

void TestGeometry::eachGraduationHasItsUnitLength_data()
{
    QTest::addColumn<int>("graduation");
    QTest::addColumn<int>("unit"); // 0: no unit length

    // Three families share a unit: 160 for halves, quarters and eighths; 240 for thirds, sixths
    // and twelfths; 200 for fifths and tenths.
    QTest::newRow("halves use 160 pixels a unit") << 2 << 160;
    QTest::newRow("quarters use 160 pixels a unit") << 4 << 160;
    QTest::newRow("eighths use 160 pixels a unit") << 8 << 160;
    QTest::newRow("thirds use 240 pixels a unit") << 3 << 240;
    QTest::newRow("sixths use 240 pixels a unit") << 6 << 240;
    QTest::newRow("twelfths use 240 pixels a unit") << 12 << 240;
    QTest::newRow("fifths use 200 pixels a unit") << 5 << 200;
    QTest::newRow("tenths use 200 pixels a unit") << 10 << 200;
    // Every graduation outside those eight, including 0, 1 and the byte maximum 255, must give an
    // empty optional.
    QTest::newRow("no graduation has no unit length") << 0 << 0;
    QTest::newRow("a whole unit has no unit length") << 1 << 0;
    QTest::newRow("sevenths have no unit length") << 7 << 0;
    QTest::newRow("ninths have no unit length") << 9 << 0;
    QTest::newRow("elevenths have no unit length") << 11 << 0;
    QTest::newRow("sixteenths have no unit length") << 16 << 0;
    QTest::newRow("the largest byte has no unit length") << 255 << 0;
}

void TestGeometry::eachGraduationHasItsUnitLength()
{
    QFETCH(int, graduation);
    QFETCH(int, unit);

    const std::optional<int> length = unitLength(graduation);
    // An unsupported graduation that still returns a value fails here, as does a supported one
    // that returns nothing.
    QCOMPARE(length.has_value(), unit != 0);
    if (length) {
        QCOMPARE(*length, unit);
        // Each unit splits evenly into its graduation, for example 240 / 12 = 20 pixels a twelfth,
        // so ticks fall on whole pixels.
        QCOMPARE(*length % graduation, 0);
    }
}

void TestGeometry::eachLevelHasItsStep_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("expected"); // 0: no step

    // The step halves with each level, from 80 to 40 to 20.
    QTest::newRow("level 1 is ticked every 80") << 1 << 80;
    QTest::newRow("level 2 is ticked every 40") << 2 << 40;
    QTest::newRow("level 3 is ticked every 20") << 3 << 20;
    // Levels 0 and 4 lie just outside the valid range 1 to 3 and must give no step.
    QTest::newRow("no step before a level is chosen") << 0 << 0;
    QTest::newRow("no step beyond level 3") << 4 << 0;
}

void TestGeometry::eachLevelHasItsStep()
{
    QFETCH(int, level);
    QFETCH(int, expected);

    const std::optional<int> s = step(level);
    QCOMPARE(s.has_value(), expected != 0);
    if (s)
        QCOMPARE(*s, expected);
}

void TestGeometry::anAnswerLiesAtNumeratorTimesUnitOverDenominator_data()
{
    QTest::addColumn<Question>("question");
    QTest::addColumn<int>("position");

    // A position is numerator times the graduation's unit over denominator: 11/2 in halves is 11 *
    // 160 / 2 = 880, and 11/3 in thirds is 11 * 240 / 3 = 880.
    QTest::newRow("11/2 in halves lies at the far end 880") << make(11, 2, 2) << 880;
    QTest::newRow("11/3 in thirds lies at 880") << make(11, 3, 3) << 880;
    QTest::newRow("22/5 in fifths lies at 880") << make(22, 5, 5) << 880;
    QTest::newRow("22/4 in quarters lies at 880") << make(22, 4, 4) << 880;
    // The unit comes from the line's graduation, not from the denominator: 11/2 on quarters uses
    // 160, so 11 * 160 / 2 = 880.
    QTest::newRow("11/2 on a line in quarters lies at 880") << make(11, 2, 4) << 880;
    QTest::newRow("11/3 on a line in sixths lies at 880") << make(11, 3, 6) << 880;
    QTest::newRow("44/10 in tenths lies at 880") << make(44, 10, 10) << 880;
    QTest::newRow("44/12 in twelfths lies at 880") << make(44, 12, 12) << 880;
    // 14 * 240 / 4 and 7 * 240 / 2 both give 840, so equivalent fractions on the same line share a
    // position.
    QTest::newRow("14/4 on a line in twelfths lies at 840") << make(14, 4, 12) << 840;
    QTest::newRow("7/2 on a line in twelfths lies at 840") << make(7, 2, 12) << 840;
    QTest::newRow("8/2 on a line in tenths lies at 800") << make(8, 2, 10) << 800;
    QTest::newRow("4/2 on a line in eighths lies at 320") << make(4, 2, 8) << 320;
    // The smallest fraction of each of the three finest graduations lands at 20, which is the
    // level 3 step: 160/8, 240/12 and 200/10.
    QTest::newRow("1/8 in eighths lies one step from 0") << make(1, 8, 8) << 20;
    QTest::newRow("1/12 in twelfths lies one step from 0") << make(1, 12, 12) << 20;
    QTest::newRow("1/10 in tenths lies one step from 0") << make(1, 10, 10) << 20;
    QTest::newRow("2/4 on a line in quarters lies at 80") << make(2, 4, 4) << 80;
    QTest::newRow("1/2 on a line in quarters lies at 80 too") << make(1, 2, 4) << 80;
    // 5 * 240 / 4 = 300, a multiple of 20 but not of 40.
    QTest::newRow("5/4 on a line in twelfths lies at 300") << make(5, 4, 12) << 300;
}

void TestGeometry::anAnswerLiesAtNumeratorTimesUnitOverDenominator()
{
    QFETCH(Question, question);
    QFETCH(int, position);

    QCOMPARE(expectedPosition(question), position);
}

void TestGeometry::aPositionIsOnAGraduationOnlyWhenAMultipleOfTheStep_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("on");

    // 0 and 880 are multiples of 80, 40 and 20, so they are on a tick at every level; the level is
    // formatted into each row name so the six rows differ.
    for (int level = 1; level <= 3; ++level) {
        QTest::addRow("0 is on a graduation at level %d", level) << 0 << level << true;
        QTest::addRow("880 is on a graduation at level %d", level) << 880 << level << true;
    }
    QTest::newRow("900 is off the ticks of level 1") << 900 << 1 << false;
    QTest::newRow("900 is off the ticks of level 2") << 900 << 2 << false;
    QTest::newRow("900 is on a tick of level 3") << 900 << 3 << true;
    QTest::newRow("20 is on a tick of level 3") << 20 << 3 << true;
    QTest::newRow("20 is off the ticks of level 2") << 20 << 2 << false;
    QTest::newRow("40 is on a tick of level 2") << 40 << 2 << true;
    QTest::newRow("40 is off the ticks of level 1") << 40 << 1 << false;
    // Positions one pixel either side of 80 must fail, so the check is exact divisibility with no
    // tolerance.
    QTest::newRow("79 is not rounded up to 80") << 79 << 1 << false;
    QTest::newRow("81 is not rounded down to 80") << 81 << 1 << false;
    // 861 is one past 860 = 43 * 20.
    QTest::newRow("one pixel past a tick of level 3 is off it") << 861 << 3 << false;
    QTest::newRow("840 is on a tick of level 2 but not of level 1") << 840 << 2 << true;
    QTest::newRow("840 is off the ticks of level 1") << 840 << 1 << false;
}

void TestGeometry::aPositionIsOnAGraduationOnlyWhenAMultipleOfTheStep()
{
    QFETCH(int, position);
    QFETCH(int, level);
    QFETCH(bool, on);

    // Every row uses a level from 1 to 3, so step(level) holds a value and value() returns it.
    QCOMPARE(isOnGraduation(position, step(level).value()), on);
}

void TestGeometry::thePointPictureStandsSixtyTwoPixelsRightOfItsPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("left");

    // markerLeft adds 62 to any position, including 900, which is past the farthest answer, and
    // 123, which lies between ticks.
    QTest::newRow("the start of the line") << 0 << 62;
    QTest::newRow("the farthest answer") << 880 << 942;
    QTest::newRow("the end of the slider") << 900 << 962;
    QTest::newRow("between two ticks") << 123 << 185;
}

void TestGeometry::thePointPictureStandsSixtyTwoPixelsRightOfItsPosition()
{
    QFETCH(int, position);
    QFETCH(int, left);

    QCOMPARE(markerLeft(position), left);
}

void TestGeometry::marksAreShownForTheWholeNumbersWithinTheLine_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("marks"); // pairs 1 to 6: left when shown, "--" when hidden

    // Whole number n is at 70 + n * unit and is shown only while n * unit stays within the line.
    // For 240, marks 0 to 3 stand at 70, 310, 550 and 790; 3 * 240 = 720 fits, but 4 * 240 = 960
    // does not, so the last two are hidden.
    QTest::newRow("a unit of 160 shows 0 to 5") << 160 << "70 230 390 550 710 870";
    QTest::newRow("a unit of 240 shows 0 to 3") << 240 << "70 310 550 790 -- --";
    QTest::newRow("a unit of 200 shows 0 to 4") << 200 << "70 270 470 670 870 --";
}

void TestGeometry::marksAreShownForTheWholeNumbersWithinTheLine()
{
    QFETCH(int, unit);
    QFETCH(QString, marks);

    QStringList pairs;
    // A hidden mark reads "--" whatever its left. Each expected string holds six entries, so the
    // join also fails if markPlaces returns a different count.
    for (const MarkPlace &place : markPlaces(unit))
        pairs.append(place.shown ? QString::number(place.left) : "--");
    QCOMPARE(pairs.join(' '), marks);
}

void TestGeometry::questionsAreEqualOnlyWhenAllThreeFieldsAre_data()
{
    QTest::addColumn<Question>("a");
    QTest::addColumn<Question>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("the same fraction on the same line") << make(3, 4, 4) << make(3, 4, 4) << true;
    // Both lie at 80 on the quarters line, yet equality compares fields, not positions.
    QTest::newRow("2/4 and 1/2 in quarters share a place, not a question")
        << make(2, 4, 4) << make(1, 2, 4) << false;
    QTest::newRow("1/2 in quarters and 1/2 in eighths differ by the line")
        << make(1, 2, 4) << make(1, 2, 8) << false;
    // Both fractions equal 1, yet all three fields differ.
    QTest::newRow("2/2 in halves and 3/3 in thirds are both 1, yet differ")
        << make(2, 2, 2) << make(3, 3, 3) << false;
    QTest::newRow("another numerator only") << make(5, 10, 10) << make(6, 10, 10) << false;
}

void TestGeometry::questionsAreEqualOnlyWhenAllThreeFieldsAre()
{
    QFETCH(Question, a);
    QFETCH(Question, b);
    QFETCH(bool, equal);

    // Both orders are compared, so an asymmetric operator== also fails.
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
}

// No widget is created, so the tests run without a QApplication.
QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
