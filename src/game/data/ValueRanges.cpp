/*
 * Reads authored ranges and turns them into interpolated values or random draws.
 */
#include "game/data/ValueRanges.h"

#include <algorithm>
#include <cstdint>

#include "platform/content/FieldReader.h"
#include "platform/core/Random.h"

void MinMax::Reflect(Platform::FieldReader& f) { f("min", min)("max", max); }

void MinMaxInt::Reflect(Platform::FieldReader& f) { f("min", min)("max", max); }

void Range::Reflect(Platform::FieldReader& f) { f("min", min)("max", max); }

namespace {
float UniformFloat(float a, float b) { return Platform::Random::Range(std::min(a, b), std::max(a, b)); }
}  // namespace

// With min 2 and max 10, t = 0.25 gives 4 and t = 1.5 is held at 10.
float MinMax::Lerped(float t) const { return min + std::clamp(t, 0.0f, 1.0f) * (max - min); }

float MinMax::ReverseLerped(float t) const { return max + std::clamp(t, 0.0f, 1.0f) * (min - max); }

float MinMax::Random() const { return UniformFloat(min, max); }

int MinMaxInt::Random() const {
  // Computed in 64 bits: the range may span the whole of int, max included.
  std::int64_t lo = std::min(min, max);
  std::int64_t hi = std::max(min, max);
  // For -2 to 3 the span is 6, so the remainder is 0 to 5 and the result -2 to 3. The added 1 also
  // keeps the divisor above zero.
  auto span = static_cast<std::uint64_t>(hi - lo) + 1;
  return static_cast<int>(lo + static_cast<std::int64_t>(Platform::Random::Generator()() % span));
}

float Range::RandomInRange() const { return UniformFloat(min, max); }
