// Animation curves: keyframes with tangents, evaluated by cubic Hermite interpolation
// between neighbouring keys, as an editor-authored curve is. Used for speed shapes, tween
// eases and any authored "value over time".
//
// Between keys k0 and k1 (dt = k1.time - k0.time) the curve is the cubic Hermite spline
// through (k0.time, k0.value) and (k1.time, k1.value) with slopes k0.outTangent and
// k1.inTangent; at a key's time it is exactly that key's value. Before the first key and
// after the last the pre- and post-wrap modes apply: Clamp holds the end value, Loop
// repeats the keyed span, PingPong repeats it back and forth. An empty curve reads 0.
//
// Content (keys sorted on load; extra members such as weights are ignored):
//   { "keys": [[0, 0, 0, 2], [1, 1, 0, 0]], "preWrap": "Clamp", "postWrap": "Loop" }
//   { "keys": [{ "time": 0, "value": 0, "inTangent": 0, "outTangent": 2 }, ...] }
// An array key is exactly [time, value, inTangent, outTangent]; an object key may leave
// any member out (0). Wrap modes default to Clamp.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/EnumTraits.h"

namespace Platform {

class FieldReader;

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at this key
  float outTangent = 0;  // slope leaving this key
  void Reflect(FieldReader& f);
};

// clang-format off
#define CAPELINE_WRAP_MODES(X, T)                \
  X(T, Clamp, 0) X(T, Loop, 1) X(T, PingPong, 2)
// clang-format on
CAPELINE_ENUM(WrapMode, CAPELINE_WRAP_MODES)

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends (zero tangents): a smooth start and stop.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The same value from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;

  // Inserts a key in time order; returns its index.
  int AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  void Reflect(FieldReader& f);

 private:
  float Wrap(float time) const;
  std::vector<Keyframe> keys_;
};

}  // namespace Platform
