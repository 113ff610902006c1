#pragma once

namespace volmik::expected
{

// What the tests expect of the game, written out apart from the game so that a test can catch
// a change in it.

// Distance between two ticks of the line, by level 1 to 3.
inline constexpr int ticks[] = {0, 80, 40, 20};
// The left of a point picture stands this far right of its slider position.
inline constexpr int pointOffset = 62;
// The left of the mark of 0.
inline constexpr int zeroMark = 70;
inline constexpr int sliderFirst = 0;
inline constexpr int sliderLast = 900;
inline constexpr int markPairs = 6;
inline constexpr int questionsInASeries = 10;
// A finger this far around the slider, at the most, still takes hold of point A.
inline constexpr int touchReach = 20;

} // namespace volmik::expected
