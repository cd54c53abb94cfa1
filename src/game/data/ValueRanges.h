// Value ranges authored in content: interpolation between two ends and uniform random draws
// (through the game's one seeded generator, so races replay). Draws accept the ends in
// either order.
#pragma once

namespace Platform {
class FieldReader;
}  // namespace Platform

struct MinMax {
  float min = 0;
  float max = 0;

  void Reflect(Platform::FieldReader& f);
  // min + clamp(t, 0, 1) * (max - min)
  float Lerped(float t) const;
  // max + clamp(t, 0, 1) * (min - max)
  float ReverseLerped(float t) const;
  // Uniform in [min, max].
  float Random() const;
};

struct MinMaxInt {
  int min = 0;
  int max = 0;

  void Reflect(Platform::FieldReader& f);
  // Uniform from min to max, both included.
  int Random() const;
};

struct Range {
  float min = 0;
  float max = 0;

  void Reflect(Platform::FieldReader& f);
  // Uniform in [min, max].
  float RandomInRange() const;
};
