#pragma once

#include <random>

namespace volmik
{

// The game's only source of chance, so that a test can script every draw.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A uniform integer from 0 to count - 1; count >= 1.
    virtual int draw(int count) = 0;
};

// One generator for the whole run, seeded from the clock's time of day.
class ClockRandom final : public RandomSource
{
public:
    ClockRandom();
    explicit ClockRandom(unsigned seed) : engine_(seed) {}
    int draw(int count) override;
    void seed(unsigned seed) { engine_.seed(seed); }

    static unsigned timeOfDaySeed();

private:
    std::mt19937 engine_;
};

// A value from low to low + count - 1.
inline int randomFrom(RandomSource &random, int count, int low)
{
    return random.draw(count) + low;
}

} // namespace volmik
