#include "platform/core/Random.h"

#include <chrono>

namespace Platform::Random {

namespace {
std::uint64_t currentSeed = 0x5eed;
std::mt19937_64 generator(currentSeed);
}  // namespace

void InitState(std::uint64_t s) {
  currentSeed = s;
  generator.seed(s);
}

void InitFromClock() {
  InitState(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

std::uint64_t seed() { return currentSeed; }

// Draws are built from raw 64-bit outputs rather than std distributions, whose algorithms
// differ between standard libraries: the same seed must give the same race everywhere.
float value() {
  return static_cast<float>(static_cast<double>(generator() >> 11) * (1.0 / 9007199254740991.0));
}

float Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(generator() % span));
}

std::mt19937_64& Generator() { return generator; }

}  // namespace Platform::Random
