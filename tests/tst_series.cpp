/*
 * Checks how questions are drawn for a series, using random sources whose values the tests
 * control. ScriptedRandom returns a fixed list of values and records the count each draw asks for,
 * so a row can trace a draw step by step and require every scripted value to be used.
 * EnumeratingRandom is stepped with next() until it returns false, and ClockRandom is run many
 * times. The helpers turn the rows' compact "numerator/denominator:graduation" text into Question
 * and Series values and back, and build each level's whole pool from its families.
 */
#include "pools.h"
#include "scriptedrandom.h"
#include "series.h"

#include <QSet>
#include <QTest>

using namespace volmik;

namespace
{

// Parses the rows' "n/d:g" notation by turning the colon into a slash and splitting, so "11/2:2"
// gives the parts 11, 2 and 2. The three numbers go to Question in reverse order of the text, the
// part after the colon first. Text with other than three parts records a failure through qFail,
// which does not stop the calling test, and yields a value-initialized Question.
Question question(const QString &text)
{
    const QStringList parts = QString(text).replace(':', '/').split('/');
    if (parts.size() != 3) {
        QTest::qFail(qPrintable("not a question: " + text), __FILE__, __LINE__);
        return {};
    }
    return {static_cast<std::uint8_t>(parts[2].toInt()),
            static_cast<std::uint8_t>(parts[1].toInt()),
            static_cast<std::uint8_t>(parts[0].toInt())};
}

// Series is indexed from 1, so the first word fills s[1]; entries past the last word keep what a
// default Series holds.
Series series(const QString &entries)
{
    Series s;
    const QStringList words = entries.split(' ', Qt::SkipEmptyParts);
    for (int i = 1; i <= words.size(); ++i)
        s[i] = question(words[i - 1]);
    return s;
}

QString text(const Series &s)
{
    QStringList words;
    for (int i = 1; i <= seriesLength; ++i)
        words.append(text(s[i]));
    return words.join(' ');
}

// For each family of the level, lists numerators 1 to largestNumerator over the family's
// denominator, on its graduation: largestNumerator 11, denominator 2 and graduation 2 give 1/2:2
// up to 11/2:2. Being a set, it merges equal texts that come from different families.
QSet<QString> pool(int level)
{
    QSet<QString> questions;
    for (const Family &f : families[level]) {
        for (int n = 1; n <= f.largestNumerator; ++n)
            questions.insert(
                QStringLiteral("%1/%2:%3").arg(n).arg(f.denominator).arg(f.graduation));
    }
    return questions;
}

// QSet has no fixed order, so sets are compared as sorted lists, and a mismatch prints both sides
// in order.
QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

} // namespace

namespace volmik
{
// QCOMPARE finds this overload through the argument's namespace to print a Question that fails to
// compare; QTest frees the returned string with delete[], hence qstrdup.
char *toString(const Question &q)
{
    return qstrdup(qPrintable(text(q)));
}
} // namespace volmik

class TestSeries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomFromShiftsTheDrawToItsLowEnd();
    void eachLevelDrawsByItsOwnRules_data();
    void eachLevelDrawsByItsOwnRules();
    void everyPossibleDrawOfALevelLiesInItsPool_data();
    void everyPossibleDrawOfALevelLiesInItsPool();
    void anEntryIsNewWhenNoEarlierEntryHasTheSameThreeFields_data();
    void anEntryIsNewWhenNoEarlierEntryHasTheSameThreeFields();
    void aDuplicateIsDrawnAgainWhole_data();
    void aDuplicateIsDrawnAgainWhole();
    void noLevelLeavesTheSeriesAsItWas_data();
    void noLevelLeavesTheSeriesAsItWas();
    void aClockSeriesHoldsTenDifferentQuestionsOfItsLevel_data();
    void aClockSeriesHoldsTenDifferentQuestionsOfItsLevel();
    void theClockSourceGivesEveryValueFromZeroToCountMinusOne_data();
    void theClockSourceGivesEveryValueFromZeroToCountMinusOne();
};

// randomFrom asks the source for one of 3 values and adds 4: the scripted 0 gives 4 and 2 gives 6,
// and each draw records a count of 3.
void TestSeries::randomFromShiftsTheDrawToItsLowEnd()
{
    ScriptedRandom random({0, 2});
    QCOMPARE(randomFrom(random, 3, 4), 4);
    QCOMPARE(randomFrom(random, 3, 4), 6);
    QCOMPARE(random.counts(), QList<int>({3, 3}));
}

// The script lists the values the source returns, in draw order, and counts lists the count each
// draw must ask for: first the family among the level's, then any divisor or row, then the
// numerator.
void TestSeries::eachLevelDrawsByItsOwnRules_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("counts");

    QTest::newRow("level 1 draws halves or thirds, then a numerator from 1 to 11")
        << 1 << QList<int>{0, 10} << "11/2:2" << QList<int>{2, 11};
    QTest::newRow("level 1 in thirds asks for thirds")
        << 1 << QList<int>{1, 0} << "1/3:3" << QList<int>{2, 11};

    QTest::newRow("level 2 in fifths draws no divisor and asks fifths up to 22")
        << 2 << QList<int>{1, 21} << "22/5:5" << QList<int>{3, 22};
    QTest::newRow("level 2 in quarters with divisor 1 asks quarters up to 22")
        << 2 << QList<int>{0, 0, 21} << "22/4:4" << QList<int>{3, 2, 22};
    // Traced: 0 picks quarters, 1 picks divisor 2, and the numerator is drawn among 22. 11 gives
    // 12 and 21 gives 22, both above the halves' limit of 11, so each is redrawn until 10 gives
    // 11, hence three draws of 22.
    QTest::newRow("level 2 in quarters with divisor 2 redraws halves above 11")
        << 2 << QList<int>{0, 1, 11, 21, 10} << "11/2:4" << QList<int>{3, 2, 22, 22, 22};
    QTest::newRow("level 2 in sixths with divisor 1 asks sixths")
        << 2 << QList<int>{2, 0, 16} << "17/6:6" << QList<int>{3, 2, 22};
    QTest::newRow("level 2 in sixths with divisor 2 asks thirds")
        << 2 << QList<int>{2, 1, 0} << "1/3:6" << QList<int>{3, 2, 22};

    QTest::newRow("level 3 eighths with divisors 1 and 1 ask only 1/8, redrawing 2")
        << 3 << QList<int>{0, 0, 0, 1, 0} << "1/8:8" << QList<int>{3, 2, 2, 44, 44};
    QTest::newRow("level 3 eighths redraw a numerator of 44")
        << 3 << QList<int>{0, 0, 0, 43, 0} << "1/8:8" << QList<int>{3, 2, 2, 44, 44};
    QTest::newRow("level 3 eighths with divisors 2 and 1 ask quarters up to 2, redrawing 3")
        << 3 << QList<int>{0, 1, 0, 2, 1} << "2/4:8" << QList<int>{3, 2, 2, 44, 44};
    QTest::newRow("level 3 eighths with divisors 1 and 2 ask quarters up to 2")
        << 3 << QList<int>{0, 0, 1, 1} << "2/4:8" << QList<int>{3, 2, 2, 44};
    QTest::newRow("level 3 eighths with divisors 2 and 2 ask halves up to 4, redrawing 5")
        << 3 << QList<int>{0, 1, 1, 4, 3} << "4/2:8" << QList<int>{3, 2, 2, 44, 44};
    QTest::newRow("level 3 tenths, row 1, ask tenths up to 44")
        << 3 << QList<int>{1, 0, 43} << "44/10:10" << QList<int>{3, 3, 44};
    QTest::newRow("level 3 tenths, row 2, ask fifths up to 22, redrawing 23")
        << 3 << QList<int>{1, 1, 22, 21} << "22/5:10" << QList<int>{3, 3, 44, 44};
    QTest::newRow("level 3 tenths, row 3, ask halves up to 8, redrawing 9")
        << 3 << QList<int>{1, 2, 8, 7} << "8/2:10" << QList<int>{3, 3, 44, 44};
    QTest::newRow("level 3 twelfths, row 1, ask twelfths up to 44")
        << 3 << QList<int>{2, 0, 43} << "44/12:12" << QList<int>{3, 5, 44};
    QTest::newRow("level 3 twelfths, row 2, ask sixths up to 22, redrawing 23")
        << 3 << QList<int>{2, 1, 22, 21} << "22/6:12" << QList<int>{3, 5, 44, 44};
    QTest::newRow("level 3 twelfths, row 3, ask quarters up to 14, redrawing 15")
        << 3 << QList<int>{2, 2, 14, 13} << "14/4:12" << QList<int>{3, 5, 44, 44};
    QTest::newRow("level 3 twelfths, row 4, ask thirds up to 11, redrawing 12")
        << 3 << QList<int>{2, 3, 11, 10} << "11/3:12" << QList<int>{3, 5, 44, 44};
    QTest::newRow("level 3 twelfths, row 5, ask halves up to 7, redrawing 8")
        << 3 << QList<int>{2, 4, 7, 6} << "7/2:12" << QList<int>{3, 5, 44, 44};
}

// atEnd requires every scripted value to be used, so the draw made neither fewer nor more draws
// than the row traces.
void TestSeries::eachLevelDrawsByItsOwnRules()
{
    QFETCH(int, level);
    QFETCH(QList<int>, script);
    QFETCH(QString, expected);
    QFETCH(QList<int>, counts);

    ScriptedRandom random(script);
    QCOMPARE(drawQuestion(level, random), question(expected));
    QCOMPARE(random.counts(), counts);
    QVERIFY(random.atEnd());
}

// depth is a level's longest path of draws plus one redraw: level 1 draws two values, level 2 up
// to three and level 3 up to four, as in the rows above. The sizes follow from those rows: 11
// halves and 11 thirds at level 1; 22 each of quarters, fifths and sixths plus 11 halves and 11
// thirds at level 2; seven eighths questions, 74 tenths and 98 twelfths at level 3.
void TestSeries::everyPossibleDrawOfALevelLiesInItsPool_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("depth"); // room for one redrawn numerator
    QTest::addColumn<int>("tick");
    QTest::addColumn<qsizetype>("size");

    QTest::newRow("level 1 asks 22 questions, on ticks of 80") << 1 << 3 << 80 << qsizetype(22);
    QTest::newRow("level 2 asks 88 questions, on ticks of 40") << 2 << 4 << 40 << qsizetype(88);
    QTest::newRow("level 3 asks 179 questions, on ticks of 20") << 3 << 5 << 20 << qsizetype(179);
}

// Runs drawQuestion once for each value sequence EnumeratingRandom yields. Each question must sit
// at a position from 1 to 880 that is a multiple of the level's tick, and the questions drawn must
// equal the level's pool, so no pool entry is out of reach and no draw falls outside it.
void TestSeries::everyPossibleDrawOfALevelLiesInItsPool()
{
    QFETCH(int, level);
    QFETCH(int, depth);
    QFETCH(int, tick);
    QFETCH(qsizetype, size);

    QSet<QString> drawn;
    EnumeratingRandom random(depth);
    do {
        const Question q = drawQuestion(level, random);
        const int position = expectedPosition(q);
        QVERIFY2(position > 0 && position <= 880, qPrintable(text(q)));
        QVERIFY2(position % tick == 0, qPrintable(text(q)));
        drawn.insert(text(q));
    } while (random.next());

    QCOMPARE(sorted(drawn), sorted(pool(level)));
    // The fixed size catches the families and the draws changing together, which the pool
    // comparison alone would let through.
    QCOMPARE(drawn.size(), size);
}

// i is the entry checked, counted from 1. Only entries 1 to i-1 are compared with it, and all
// three fields must match for a repeat: 2/4:4 and 1/2:4 are equal fractions but still differ.
void TestSeries::anEntryIsNewWhenNoEarlierEntryHasTheSameThreeFields_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("i");
    QTest::addColumn<bool>("isNew");

    QTest::newRow("the first entry is always new") << "3/4:4" << 1 << true;
    QTest::newRow("an entry repeating the one before is not new")
        << "1/2:2 3/4:4 3/4:4" << 3 << false;
    QTest::newRow("the tenth entry repeating the first is not new")
        << "1/2:2 2/2:2 3/2:2 4/2:2 5/2:2 6/2:2 7/2:2 8/2:2 9/2:2 1/2:2" << 10 << false;
    QTest::newRow("the tenth entry unlike all nine before is new")
        << "1/2:2 2/2:2 3/2:2 4/2:2 5/2:2 6/2:2 7/2:2 8/2:2 9/2:2 1/3:3" << 10 << true;
    QTest::newRow("the same place on the same line is a new question")
        << "2/4:4 1/2:4" << 2 << true;
    QTest::newRow("the same fraction on another line is a new question")
        << "1/2:4 1/2:8" << 2 << true;
    QTest::newRow("entries after i are not looked at") << "1/2:2 3/2:2 3/2:2" << 2 << true;
}

void TestSeries::anEntryIsNewWhenNoEarlierEntryHasTheSameThreeFields()
{
    QFETCH(QString, entries);
    QFETCH(int, i);
    QFETCH(bool, isNew);

    QCOMPARE(isNewQuestion(series(entries), i), isNew);
}

// Each script holds every draw makeSeries makes for the ten entries, redraws included. In the
// first row the second entry draws 0, 0 and repeats 1/2:2. Its redraw starts over from the family,
// 1 then 0, giving 1/3:3 instead of only a new numerator.
void TestSeries::aDuplicateIsDrawnAgainWhole_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QString>("expected");

    QTest::newRow("level 1: 1/2 drawn twice becomes 1/3 in thirds")
        << 1
        << QList<int>{0, 0, /* again */ 0, 0, 1, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8}
        << "1/2:2 1/3:3 2/2:2 3/2:2 4/2:2 5/2:2 6/2:2 7/2:2 8/2:2 9/2:2";
    // 0, 1, 0 picks quarters, divisor 2 and numerator 1, giving 1/2:4. After the repeat every
    // entry picks fifths, which draw no divisor.
    QTest::newRow("level 2: halves on quarters drawn twice become fifths")
        << 2
        << QList<int>{0, 1, 0, /* again */ 0, 1, 0, 1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1,
                      7, 1, 8}
        << "1/2:4 1/5:5 2/5:5 3/5:5 4/5:5 5/5:5 6/5:5 7/5:5 8/5:5 9/5:5";
    QTest::newRow("level 3: halves on eighths drawn twice become tenths")
        << 3 << QList<int>{0, 1, 1, 0, /* again */ 0,
                           1, 1, 0, 1, 0,
                           0, 1, 0, 1, 1,
                           0, 2, 1, 0, 3,
                           1, 0, 4, 1, 0,
                           5, 1, 0, 6, 1,
                           0, 7, 1, 0, 8}
        << "1/2:8 1/10:10 2/10:10 3/10:10 4/10:10 5/10:10 6/10:10 7/10:10 8/10:10 9/10:10";
    // The tenth entry repeats three earlier entries in turn, the first among them, before 1, 10
    // gives 11/3:3, so the check reaches back over all nine entries.
    QTest::newRow("level 1: the tenth entry is drawn against all nine before")
        << 1
        << QList<int>{0,
                      0,
                      0,
                      1,
                      0,
                      2,
                      0,
                      3,
                      0,
                      4,
                      0,
                      5,
                      0,
                      6,
                      0,
                      7,
                      0,
                      8,
                      /* tenth: 9/2, 1/2, 5/2 again */ 0,
                      8,
                      0,
                      0,
                      0,
                      4,
                      1,
                      10}
        << "1/2:2 2/2:2 3/2:2 4/2:2 5/2:2 6/2:2 7/2:2 8/2:2 9/2:2 11/3:3";
    // Divisors 1 and 1 give 1/8, 2 and 1 give quarters, and 2 and 2 give halves, which makes up
    // the seven entries before the eighth. The eighth entry still picks family 0 twice and is
    // redrawn each time, then 2, 4, 6 picks twelfths, row 5, numerator 7: 7/2:12.
    QTest::newRow("level 3: once the seven eighths questions are in, eighths are drawn again")
        << 3
        << QList<int>{0,
                      0,
                      0,
                      0,
                      0,
                      1,
                      0,
                      0,
                      0,
                      1,
                      0,
                      1,
                      0,
                      1,
                      1,
                      0,
                      0,
                      1,
                      1,
                      1,
                      0,
                      1,
                      1,
                      2,
                      0,
                      1,
                      1,
                      3,
                      /* eighth: 1/8, 3/2 again */ 0,
                      0,
                      0,
                      0,
                      0,
                      1,
                      1,
                      2,
                      2,
                      4,
                      6,
                      1,
                      0,
                      0,
                      1,
                      0,
                      1}
        << "1/8:8 1/4:8 2/4:8 1/2:8 2/2:8 3/2:8 4/2:8 7/2:12 1/10:10 2/10:10";
}

void TestSeries::aDuplicateIsDrawnAgainWhole()
{
    QFETCH(int, level);
    QFETCH(QList<int>, script);
    QFETCH(QString, expected);

    ScriptedRandom random(script);
    Series s;
    makeSeries(s, level, random);
    QCOMPARE(text(s), expected);
    QVERIFY(random.atEnd());
}

void TestSeries::noLevelLeavesTheSeriesAsItWas_data()
{
    QTest::addColumn<int>("level");

    QTest::newRow("before a level is chosen") << 0;
    QTest::newRow("past level 3") << 4;
    QTest::newRow("a negative level") << -1;
}

void TestSeries::noLevelLeavesTheSeriesAsItWas()
{
    QFETCH(int, level);

    // A fully set series, so clearing it or redrawing any entry would show as a difference; an
    // empty counts list means no draw was even asked for.
    const Series before = series("1/2:2 2/2:2 3/2:2 4/2:2 5/2:2 6/2:2 7/2:2 8/2:2 9/2:2 1/3:3");
    Series s = before;
    ScriptedRandom random; // any draw stops the run
    makeSeries(s, level, random);
    QCOMPARE(text(s), text(before));
    QVERIFY(random.counts().isEmpty());
}

void TestSeries::aClockSeriesHoldsTenDifferentQuestionsOfItsLevel_data()
{
    QTest::addColumn<int>("level");

    QTest::newRow("level 1") << 1;
    QTest::newRow("level 2") << 2;
    QTest::newRow("level 3") << 3;
}

// One ClockRandom serves all 300 runs, so each run goes on from where the previous one stopped.
// Each entry must be in the level's pool, and all seriesLength texts must differ.
void TestSeries::aClockSeriesHoldsTenDifferentQuestionsOfItsLevel()
{
    QFETCH(int, level);

    const QSet<QString> questions = pool(level);
    ClockRandom random;
    for (int run = 0; run < 300; ++run) {
        Series s;
        makeSeries(s, level, random);
        QSet<QString> seen;
        for (int i = 1; i <= seriesLength; ++i) {
            QVERIFY2(questions.contains(text(s[i])), qPrintable(text(s)));
            seen.insert(text(s[i]));
        }
        QVERIFY2(seen.size() == seriesLength, qPrintable(text(s)));
    }
}

// Covers each count the level rows above ask for, 2, 3, 5, 11, 22 and 44, plus 1.
void TestSeries::theClockSourceGivesEveryValueFromZeroToCountMinusOne_data()
{
    QTest::addColumn<int>("count");

    for (int count : {1, 2, 3, 5, 11, 22, 44})
        QTest::addRow("count %d", count) << count;
}

// Gives each possible value 200 draws on average; every value must fall in 0 to count-1 and all
// count values must turn up.
void TestSeries::theClockSourceGivesEveryValueFromZeroToCountMinusOne()
{
    QFETCH(int, count);

    ClockRandom random(20240101u);
    QSet<int> seen;
    for (int n = 0; n < 200 * count; ++n) {
        const int value = random.draw(count);
        QVERIFY2(value >= 0 && value < count, qPrintable(QString::number(value)));
        seen.insert(value);
    }
    QCOMPARE(seen.size(), count);
}

QTEST_APPLESS_MAIN(TestSeries)
#include "tst_series.moc"
