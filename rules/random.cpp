#include "random.h"

#include <chrono>

namespace volmik
{

ClockRandom::ClockRandom() : engine_(timeOfDaySeed()) {}

int ClockRandom::draw(int count)
{
    std::uniform_int_distribution<int> uniform(0, count - 1);
    return uniform(engine_);
}

unsigned ClockRandom::timeOfDaySeed()
{
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    // Milliseconds since midnight: runs started at different moments draw different series.
    return static_cast<unsigned>(duration_cast<milliseconds>(now % days{1}).count());
}

} // namespace volmik
