/*
 * Checks AnimationCurve in two halves: evaluating curves built in code, and reading curves from
 * JSON. The first half compares Evaluate with hand-worked values inside the keys, exactly on them,
 * outside them under each wrap mode, and for curves with no key, one key or two keys at one time.
 * The second half passes JSON through Holder and ReadInto, then looks either at the resulting
 * curve or at the path of the first error.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationCurve.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"

using namespace Platform;

namespace {

// Values below are worked out by hand from the Hermite basis
// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2.
TEST(AnimationCurve, HermiteSegmentsFollowValuesAndTangents) {
  struct Case {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
  };
  // Keys are written as time, value, in tangent, out tangent. Tangents are slopes per unit of
  // time, so they are multiplied by the segment length: for keys at 0 and 2 with slopes 1 and -1,
  // the middle is 0.125*2*1 + 0.125*2*1 = 0.5. In the three-key curve, time 2 is halfway through
  // the segment from 1 to 3, so the value is halfway from 1 to 5.
  const Case cases[] = {
      {"linear factory is a straight line", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
      {"linear factory at its middle", AnimationCurve::Linear(0, 0, 2, 4), 1.0f, 2.0f},
      {"ease in-out is flat-ended: h01(0.5)", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease in-out: h01(0.25) = 0.15625", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"out tangent 2 lifts the middle: 0.125*2 + 0.5", AnimationCurve({{0, 0, 0, 2}, {1, 1, 0, 0}}), 0.5f, 0.75f},
      {"in tangent 2 lowers it: 0.5 - 0.125*2", AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 0}}), 0.5f, 0.25f},
      {"tangents scale with the segment length", AnimationCurve({{0, 0, 0, 1}, {2, 0, -1, 0}}), 1.0f, 0.5f},
      {"constant holds its value", AnimationCurve::Constant(0, 3, 7), 1.7f, 7.0f},
      {"second segment of three keys", AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}, {3, 5, 0, 0}}), 2.0f, 3.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-6f) << c.what;
}

TEST(AnimationCurve, KeysAreHitExactly) {
  AnimationCurve curve({{0.3f, 0.1f, -4.2f, 3.3f}, {1.7f, 0.7f, 9.1f, -2.5f}, {2.9f, -1.3f, 0.4f, 5.0f}});
  // Compared without tolerance: at a key the curve must give the stored float itself, not a
  // rounded sum of basis terms.
  for (const Keyframe& k : curve.keys()) EXPECT_EQ(curve.Evaluate(k.time), k.value) << "key at " << k.time;
}

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
  // A line from (1, 0) to (3, 2): the value is time - 1 inside the keys.
  struct Case {
    WrapMode pre, post;
    float time;
    float expected;
  };
  // The span is 2 long. Loop at 3.5 is 2.5 past the start, which wraps to 0.5; PingPong at 4.5 is
  // 3.5 past it and runs back to 0.5. Before the keys, Loop at 0.5 wraps to time 2.5 and PingPong
  // mirrors it to time 1.5.
  const Case cases[] = {
      {WrapMode::Clamp, WrapMode::Clamp, 0.0f, 0.0f},    {WrapMode::Clamp, WrapMode::Clamp, 5.0f, 2.0f},
      {WrapMode::Clamp, WrapMode::Loop, 3.5f, 0.5f},     {WrapMode::Clamp, WrapMode::Loop, 4.0f, 1.0f},
      {WrapMode::Clamp, WrapMode::PingPong, 4.0f, 1.0f}, {WrapMode::Clamp, WrapMode::PingPong, 4.5f, 0.5f},
      {WrapMode::Loop, WrapMode::Clamp, 0.5f, 1.5f},     {WrapMode::PingPong, WrapMode::Clamp, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    curve.preWrapMode = c.pre;
    curve.postWrapMode = c.post;
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
  }
}

TEST(AnimationCurve, DegenerateCurvesAndKeysSharingATime) {
  // With no keys there is nothing to interpolate, and the result is 0.
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  AnimationCurve single({{2, 4, 1, 1}});
  // One key spans no time, so there is no period to loop over; its value must hold on both sides.
  single.postWrapMode = WrapMode::Loop;
  EXPECT_EQ(single.Evaluate(-10), 4.0f);
  EXPECT_EQ(single.Evaluate(10), 4.0f);

  AnimationCurve step = AnimationCurve::Linear(0, 0, 1, 1);
  // AddKey returns the index at which the key was placed.
  EXPECT_EQ(step.AddKey({2, 5, 0, 0}), 2);
  EXPECT_EQ(step.AddKey({1, 5, 0, 0}), 2);  // after the key already at time 1: a jump
  // Just before the jump the old line still leads to the first key at time 1; at time 1 itself the
  // later key wins.
  EXPECT_NEAR(step.Evaluate(0.999f), 0.999f, 1e-4f);
  EXPECT_EQ(step.Evaluate(1), 5.0f);
  EXPECT_EQ(step.Evaluate(1.5f), 5.0f);
}

struct Holder {
  AnimationCurve curve;
  void Reflect(FieldReader& f) { f("curve", curve); }
};

// Returns the errors instead of failing, so one helper serves good and bad content. Error paths
// start at the field name, as in curve.keys[1], without the asset name.
std::vector<ContentError> ReadInto(Holder& h, const char* json) {
  std::vector<ContentError> errors;
  Json j = Json::parse(json);
  FieldReader reader(j, "asset", nullptr, &errors);
  h.Reflect(reader);
  return errors;
}

TEST(AnimationCurve, ReadsBothKeyFormsFromContent) {
  Holder arrays, objects;
  // The keys are given in reverse time order, so the load has to sort them.
  EXPECT_TRUE(ReadInto(arrays, R"({"curve": {"keys": [[1, 1, 0, 0], [0, 0, 0, 2]], "postWrap": "PingPong"}})").empty());
  EXPECT_TRUE(ReadInto(objects, R"({"curve": {"preWrap": "Loop", "keys": [
      {"time": 0, "value": 0, "outTangent": 2, "inWeight": 0.3},
      {"time": 1, "value": 1}]}})")
                  .empty());
  // Both forms describe the same curve: an out tangent of 2 gives 0.125*2 + 0.5 = 0.75 at the
  // middle. Tangents left out in the object form count as 0, and inWeight is accepted without
  // changing the result.
  for (const Holder* h : {&arrays, &objects}) {
    ASSERT_EQ(h->curve.length(), 2);
    EXPECT_EQ(h->curve.keys()[0].time, 0.0f);  // sorted on load
    EXPECT_NEAR(h->curve.Evaluate(0.5f), 0.75f, 1e-6f);
  }
  EXPECT_EQ(arrays.curve.postWrapMode, WrapMode::PingPong);
  EXPECT_EQ(objects.curve.preWrapMode, WrapMode::Loop);
}

TEST(AnimationCurve, MalformedContentNamesTheKey) {
  struct Case {
    const char* json;
    const char* key;
  };
  // A row needs four numbers, and a short one is reported as a whole. A list mixing both forms is
  // faulted at its row, keys[0], ahead of the bad time in keys[1].
  const Case cases[] = {
      {R"({"curve": {"keys": [[0, 0, 0, 0], [1, 1, 0]]}})", "curve.keys[1]"},
      {R"({"curve": {"keys": [[0, 0, 0, 0], {"time": "late"}]}})", "curve.keys[0]"},
      {R"({"curve": {"keys": [{"time": "late"}]}})", "curve.keys[0].time"},
      {R"({"curve": {"keys": [], "postWrap": "Bounce"}})", "curve.postWrap"},
      {R"({"curve": [[0, 0, 0, 0]]})", "curve"},
  };
  for (const Case& c : cases) {
    Holder h;
    auto errors = ReadInto(h, c.json);
    // Stops here if there is no error, since front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty()) << c.json;
    EXPECT_EQ(errors.front().key, c.key) << c.json;
  }
}

}  // namespace
