/*
 * Turns linear progress into eased progress with one closed formula per ease, keeping no state
 * between calls. EaseValue settles both ends first, so the formulas only have to deal with
 * progress inside the range. The polynomial and bounce shapes share the small helpers above it,
 * and the out and in-out shapes are mostly mirrored or halved forms of the in shapes.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>

#include "platform/core/Math.h"

namespace Platform {

namespace {

constexpr float kBack = 1.70158f;            // overshoot of the Back eases (about 10 %)
// Each half of InOutBack is drawn at half height, so the constant grows to about 2.595 to keep the
// overshoot near 10 %.
constexpr float kBackInOut = kBack * 1.525f;
// Multiplied by 10 * t, this gives one swing per 0.3 of progress; kElasticInOut with 20 * t gives
// one per 0.225.
constexpr float kElastic = 2 * Mathf::PI / 3;
constexpr float kElasticInOut = 2 * Mathf::PI / 4.5f;

// Four parabolas of equal steepness. Since n = d * d, the first reaches 1 at t = 1 / d; each later
// one is centred on its own low point. For t = 0.5 the second applies: 7.5625 * 0.04545² + 0.75 is
// about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out shapes built from the in shape: the first half speeds up, the second mirrors it.
float Power(float t, int n) {
  // Multiplies n - 1 times, so a negative base keeps its sign for odd n, which OutBack relies on.
  float p = t;
  while (--n > 0) p *= t;
  return p;
}
float InOutPower(float t, int n) {
  // With n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
  return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2;
}

}  // namespace

std::string_view EaseName(Ease ease) {
  std::string_view name = EnumName(ease);
  return name.empty() ? std::string_view("?") : name;
}

float EaseValue(Ease ease, float t) {
  // Needed for exact ends: InExpo's formula alone would give 2^-10 at t = 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float pi = Mathf::PI;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad: return Power(t, 2);
    case Ease::OutQuad: return 1 - Power(1 - t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return Power(t, 3);
    case Ease::OutCubic: return 1 - Power(1 - t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return Power(t, 4);
    case Ease::OutQuart: return 1 - Power(1 - t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return Power(t, 5);
    case Ease::OutQuint: return 1 - Power(1 - t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - Power(2 - 2 * t, 2)) + 1) / 2;
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                      : std::exp2(10 - 20 * t) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 + (kBack + 1) * Power(t - 1, 3) + kBack * Power(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5f ? Power(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2
                      : (Power(2 * t - 2, 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that names no ease, which then runs linearly.
  return t;
}

}  // namespace Platform
