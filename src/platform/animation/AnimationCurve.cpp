/*
 * Evaluates a value over time by cubic Hermite interpolation between keys. The constructor, AddKey
 * and Reflect all keep the keys sorted by time, with equal times in the order given, and the
 * binary search in Evaluate depends on it. Evaluate first brings the time into the key range
 * through Wrap, then blends the two keys around it.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <array>

#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"
#include "platform/core/Math.h"

namespace Platform {

void Keyframe::Reflect(FieldReader& f) {
  f("time", time)("value", value)("inTangent", inTangent)("outTangent", outTangent);
}

namespace {
bool Earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), Earlier);
}

// Tangents equal to the slope make the cubic a straight line: from (0, 0) to (2, 10) both are 5.
// Equal times get slope 0 to avoid dividing by zero.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

// A key with an existing time goes after its equals, and the returned index is its final place.
int AnimationCurve::AddKey(Keyframe key) {
  auto index = std::upper_bound(keys_.begin(), keys_.end(), key, Earlier) - keys_.begin();
  keys_.insert(keys_.begin() + index, key);
  return static_cast<int>(index);
}

// Needs at least one key. For keys from 0 to 2, time 2.5 becomes 0.5 with Loop and 1.5 with
// PingPong; a zero span is clamped.
float AnimationCurve::Wrap(float time) const {
  float first = keys_.front().time, last = keys_.back().time, span = last - first;
  if (time >= first && time <= last) return time;
  WrapMode mode = time < first ? preWrapMode : postWrapMode;
  if (mode == WrapMode::Clamp || span <= 0) return std::clamp(time, first, last);
  float offset = mode == WrapMode::Loop ? Mathf::Repeat(time - first, span) : Mathf::PingPong(time - first, span);
  return first + offset;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  time = Wrap(time);
  // The segment whose start is the last key at or before `time`; keys sharing a time
  // make a jump, never a zero-length segment.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time}, Earlier);
  if (next == keys_.begin()) return keys_.front().value;
  // Reached at the last key's time, where no segment follows.
  if (next == keys_.end()) return keys_.back().value;
  const Keyframe& k0 = *(next - 1);
  const Keyframe& k1 = *next;
  float dt = k1.time - k0.time;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void AnimationCurve::Reflect(FieldReader& f) {
  f("preWrap", preWrapMode)("postWrap", postWrapMode);
  const Json& json = f.json();
  auto keys = json.find("keys");
  if (keys == json.end()) return;
  // Keys may be rows of time, value, in and out tangent, or objects; an empty array counts as rows
  // and clears the curve.
  bool arrayForm = keys->is_array() && std::all_of(keys->begin(), keys->end(), [](const Json& k) { return k.is_array(); });
  if (arrayForm) {
    std::vector<std::array<float, 4>> rows;
    f("keys", rows);
    keys_.clear();
    for (auto& r : rows) keys_.push_back({r[0], r[1], r[2], r[3]});
  } else {
    f("keys", keys_);
  }
  std::stable_sort(keys_.begin(), keys_.end(), Earlier);
}

}  // namespace Platform
