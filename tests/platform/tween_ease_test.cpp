/*
 * Checks the easing curves by value, by shape and by name. Exact end points and name parsing are
 * tried on the whole enum, chosen points pin the single curves to known numbers, and a mirror test
 * covers the in-out family. The last test reads an ease through FieldReader, as content does, and
 * expects a refused value to leave the default in place.
 */
#include <gtest/gtest.h>

#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"
#include "platform/tween/Ease.h"

using namespace Platform;

namespace {

// Relies on InOutBounce being the last enumerator and on the values running from 0 without gaps;
// an ease added after it would be left out of the loop below.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndParsesFromItsName) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    std::string_view name = EaseName(e);
    EXPECT_EQ(EaseValue(e, 0), 0.0f) << name;
    EXPECT_EQ(EaseValue(e, 1), 1.0f) << name;
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(ParseEnum(name, parsed)) << name;
    EXPECT_EQ(parsed, e) << name;
  }
  // Parsing minds the case of letters, and a failed parse must leave its target alone, so the
  // start value is one that neither input could be taken for.
  Ease untouched = Ease::OutBack;
  EXPECT_FALSE(ParseEnum("outquad", untouched));
  EXPECT_FALSE(ParseEnum("", untouched));
  EXPECT_EQ(untouched, Ease::OutBack);
}

TEST(Ease, KnownValuesAlongTheWay) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Worked by hand: InQuad at 0.5 is 0.5 * 0.5 = 0.25, OutQuad is 1 - 0.25 = 0.75, and InOutQuad
  // at 0.25 is 2 * 0.0625 = 0.125. Back and Elastic leave the 0 to 1 range on purpose, so results
  // must not be clamped.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.2928932f},      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},         {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},        {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::InQuint, 0.5f, 0.03125f},       {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},        {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 0.1339746f},      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InBack, 0.5f, -0.0876975f},     {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InElastic, 0.5f, -0.015625f},   {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InBounce, 0.5f, 0.234375f},     {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 0.2f, 0.3025f},
  };
  for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, InOutShapesPassTheMiddleAndMirror) {
  const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad,    Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                        Ease::InOutExpo, Ease::InOutCirc,    Ease::InOutBack,  Ease::InOutElastic, Ease::InOutBounce};
  for (Ease e : inOut) {
    EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-6f) << EaseName(e);
    // The second half is the first turned about the middle. InOutQuad gives 0.18 at 0.3 and 0.82
    // at 0.7, which add up to 1.
    for (float t : {0.1f, 0.3f, 0.45f})
      EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1.0f, 1e-5f) << EaseName(e) << " at " << t;
  }
}

// Content names an ease, or gives the number of one; a number that is no ease is refused
// rather than kept as a value no switch knows.
TEST(Ease, ContentNamesAnEaseByNameOrDefinedNumber) {
  struct Settings {
    Ease ease = Ease::Linear;
    void Reflect(FieldReader& f) { f("ease", ease); }
  };
  struct Case {
    const char* json;
    bool ok;
    Ease expected;
  };
  const Case cases[] = {
      {R"({"ease": "InOutBack"})", true, Ease::InOutBack},
      {R"({"ease": 5})", true, Ease::OutQuad},
      {R"({"ease": "Wobbly"})", false, Ease::Linear},
      {R"({"ease": 31})", false, Ease::Linear},
      {R"({"ease": -1})", false, Ease::Linear},
  };
  for (const Case& c : cases) {
    std::vector<ContentError> errors;
    // A fresh object per row starts at Linear, which is therefore what the refused rows expect to
    // find afterwards.
    Settings settings;
    Json j = Json::parse(c.json);
    FieldReader reader(j, "settings", nullptr, &errors);
    settings.Reflect(reader);
    EXPECT_EQ(errors.empty(), c.ok) << c.json;
    if (!c.ok) {
      ASSERT_EQ(errors.size(), 1u) << c.json;
      EXPECT_EQ(errors[0].key, "ease");
    }
    EXPECT_EQ(settings.ease, c.expected) << c.json;
  }
}

}  // namespace
