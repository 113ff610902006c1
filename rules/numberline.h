#pragma once

// The questions and the geometry of the number line: where the marks, the ticks, the points and
// each answer stand, in pixels of the window.

#include <array>
#include <cstdint>
#include <optional>

namespace volmik
{

// One fraction to place: numerator/denominator on a line whose unit is cut into
// `graduation` equal parts. The denominator always divides the graduation.
struct Question {
    std::uint8_t graduation = 0;
    std::uint8_t denominator = 0;
    std::uint8_t numerator = 0;

    friend bool operator==(const Question &, const Question &) = default;
};

// Pixels of the window's client area, made for 96 dpi.
inline constexpr int markerOffset = 62; // left of the point picture = position + markerOffset
inline constexpr int markOrigin = 70;   // left of the mark of the whole number 0
inline constexpr int sliderMin = 0;
inline constexpr int sliderMax = 900;
inline constexpr int markCount = 6; // pair k shows the whole number k - 1

// 160, 240 or 200 pixels per unit; none for a graduation the game never draws.
std::optional<int> unitLength(int graduation);

// Distance between two ticks of the level's line: 80, 40, 20; none before a level is chosen.
std::optional<int> step(int level);

// Where the answer lies, in slider positions. The question's graduation must have a unit length.
int expectedPosition(const Question &q);

// A position is on a graduation when it is a multiple of the step; never rounded.
bool isOnGraduation(int position, int step);

constexpr int markerLeft(int position)
{
    return position + markerOffset;
}

struct MarkPlace {
    bool shown = false;
    int left = 0;
};

// Places of mark pairs 1 to 6 (index 0 to 5) for a unit length: only the whole numbers
// that stand within the slider range are shown.
std::array<MarkPlace, markCount> markPlaces(int unitLength);

} // namespace volmik
