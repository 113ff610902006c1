#pragma once

#include <QtGlobal>

#include <random>

namespace volmik::monkey
{

// The monkey's chance: every choice of the run comes from this one seeded source, so that a seed
// replays the run event for event.
class Chance
{
public:
    explicit Chance(quint64 seed) : seed_(seed), rng_(seed) {}

    quint64 seed() const { return seed_; }

    int below(int n) { return static_cast<int>(rng_() % static_cast<quint64>(n)); }

private:
    const quint64 seed_;
    std::mt19937_64 rng_;
};

} // namespace volmik::monkey
