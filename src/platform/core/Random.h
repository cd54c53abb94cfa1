// The one seeded random generator of the game. Seeded from the clock unless a seed is
// given, so a race with a known seed replays identically. Ranges follow the engine's
// conventions: floats are inclusive of both ends, integers exclude the maximum.
#pragma once

#include <cstdint>
#include <random>

namespace Platform::Random {

void InitState(std::uint64_t seed);
void InitFromClock();
std::uint64_t seed();

float Range(float minInclusive, float maxInclusive);
int Range(int minInclusive, int maxExclusive);
float value();  // in [0, 1]
std::mt19937_64& Generator();

}  // namespace Platform::Random
