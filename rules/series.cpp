/*
 * Draws fractions by each level's rules and fills a series with ten different ones. A draw picks a
 * graduation, then a denominator that divides it, then a numerator bounded so that the answer
 * stays on the slider. makeSeries redraws an entry until isNewQuestion finds it unlike every
 * earlier one.
 */
#include "series.h"

namespace volmik
{

namespace
{

// Redrawing until the value fits keeps the numerator uniform from 1 to bound.
std::uint8_t numeratorUpTo(RandomSource &random, int drawCount, int bound)
{
    // The fewer the accepted values, the more draws this takes: with 44 draws and a bound of 1,
    // about 44 tries are expected.
    int numerator = randomFrom(random, drawCount, 1);
    while (numerator > bound)
        numerator = randomFrom(random, drawCount, 1);
    return static_cast<std::uint8_t>(numerator);
}

Question drawLevel1(RandomSource &random)
{
    Question q;
    // The denominator equals the graduation, 2 or 3, and numerator 11 reaches 11 * 160 / 2 = 880
    // and 11 * 240 / 3 = 880.
    q.graduation = static_cast<std::uint8_t>(randomFrom(random, 2, 2));
    q.denominator = q.graduation;
    q.numerator = static_cast<std::uint8_t>(randomFrom(random, 11, 1));
    return q;
}

Question drawLevel2(RandomSource &random)
{
    Question q;
    q.graduation = static_cast<std::uint8_t>(randomFrom(random, 3, 4));
    int bound = 22;
    if (q.graduation == 5) {
        q.denominator = 5;
    } else {
        const int k = randomFrom(random, 2, 1);
        q.denominator = static_cast<std::uint8_t>(q.graduation / k);
        // Halving the denominator halves the bound, so 11/2 on a unit of 160 still ends at 880.
        bound = 22 / k;
    }
    q.numerator = numeratorUpTo(random, 22, bound);
    return q;
}

struct Row {
    std::uint8_t denominator;
    int bound;
};

Question drawLevel3(RandomSource &random)
{
    // Bounds keep the farthest answer of every row at 880 at most.
    static constexpr Row tenths[] = {{10, 44}, {5, 22}, {2, 8}};
    static constexpr Row twelfths[] = {{12, 44}, {6, 22}, {4, 14}, {3, 11}, {2, 7}};

    Question q;
    q.graduation = static_cast<std::uint8_t>(2 * randomFrom(random, 3, 4));
    Row row{};
    if (q.graduation == 8) {
        // Denominator 4 comes from two of the four (k1, k2) pairs, so quarters are drawn twice as
        // often as eighths or halves.
        const int k1 = randomFrom(random, 2, 1);
        const int k2 = randomFrom(random, 2, 1);
        // The bound is the product of the divisors: on a line in eighths the only eighth
        // asked is 1/8, the quarters 1/4 and 2/4, the halves 1/2 to 4/2.
        row = {static_cast<std::uint8_t>(8 / k1 / k2), k1 * k2};
    } else if (q.graduation == 10) {
        row = tenths[randomFrom(random, 3, 1) - 1];
    } else {
        row = twelfths[randomFrom(random, 5, 1) - 1];
    }
    q.denominator = row.denominator;
    q.numerator = numeratorUpTo(random, 44, row.bound);
    return q;
}

} // namespace

Question drawQuestion(int level, RandomSource &random)
{
    switch (level) {
    case 1:
        return drawLevel1(random);
    case 2:
        return drawLevel2(random);
    // Any level other than 1 or 2 follows the level 3 rules.
    default:
        return drawLevel3(random);
    }
}

bool isNewQuestion(const Series &series, int i)
{
    for (int j = i - 1; j >= 1; --j) {
        if (series[j] == series[i])
            return false;
    }
    return true;
}

void makeSeries(Series &series, int level, RandomSource &random)
{
    if (level < 1 || level > 3)
        return;
    for (int i = 1; i <= seriesLength; ++i) {
        do {
            series[i] = drawQuestion(level, random);
        } while (!isNewQuestion(series, i));
    }
}

} // namespace volmik
