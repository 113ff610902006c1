#pragma once

#include "numberline.h"
#include "random.h"

#include <array>
#include <cassert>
#include <cstdint>

namespace volmik
{

inline constexpr int seriesLength = 10;

// The ten questions of a series, numbered 1 to 10 as the pupil meets them.
class Series
{
public:
    // 1 <= i <= 10; the game never asks for another entry, and debug builds check it.
    Question &operator[](int i)
    {
        assert(1 <= i && i <= seriesLength);
        return questions_[static_cast<std::size_t>(i - 1)];
    }
    const Question &operator[](int i) const
    {
        assert(1 <= i && i <= seriesLength);
        return questions_[static_cast<std::size_t>(i - 1)];
    }

    friend bool operator==(const Series &, const Series &) = default;

private:
    std::array<Question, seriesLength> questions_{};
};

// One question drawn by the rules of a level (1 to 3).
Question drawQuestion(int level, RandomSource &random);

// True when series[i] differs from every entry before it; 1 <= i <= 10.
bool isNewQuestion(const Series &series, int i);

// Fills entries 1 to 10 with pairwise different questions of the level; a duplicate is
// drawn again whole, graduation included. Leaves the series alone for a level outside 1 to 3.
void makeSeries(Series &series, int level, RandomSource &random);

} // namespace volmik
