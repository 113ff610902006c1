/*
 * Maps graduations and levels to pixel lengths and derives the answer and mark positions from
 * them. Each unit divided by its graduation gives 80, 40 or 20, which are the levels' steps.
 */
#include "numberline.h"

namespace volmik
{

std::optional<int> unitLength(int graduation)
{
    switch (graduation) {
    case 2:
    case 4:
    case 8:
        return 160;
    case 3:
    case 6:
    case 12:
        return 240;
    case 5:
    case 10:
        return 200;
    default:
        return std::nullopt;
    }
}

std::optional<int> step(int level)
{
    switch (level) {
    case 1:
        return 80;
    case 2:
        return 40;
    case 3:
        return 20;
    default:
        return std::nullopt;
    }
}

int expectedPosition(const Question &q)
{
    const unsigned unit = static_cast<unsigned>(unitLength(q.graduation).value());
    // Multiplying before dividing keeps the result exact: 7/12 on a unit of 240 gives 7 * 240 / 12
    // = 140.
    return static_cast<int>(q.numerator * unit / q.denominator);
}

bool isOnGraduation(int position, int step)
{
    return position % step == 0;
}

std::array<MarkPlace, markCount> markPlaces(int unitLength)
{
    std::array<MarkPlace, markCount> places{};
    for (int n = 0; n < markCount; ++n) {
        const int offset = n * unitLength;
        places[n] = {offset <= sliderMax, markOrigin + offset};
    }
    return places;
}

} // namespace volmik
