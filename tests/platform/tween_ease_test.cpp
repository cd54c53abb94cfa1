#include <gtest/gtest.h>

#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"
#include "platform/tween/Ease.h"

using namespace Platform;

namespace {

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
    for (float t : {0.1f, 0.3f, 0.45f})
      EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1.0f, 1e-5f) << EaseName(e) << " at " << t;
  }
}

TEST(Ease, ContentNamesAnEaseByName) {
  struct Settings {
    Ease ease = Ease::Linear;
    void Reflect(FieldReader& f) { f("ease", ease); }
  };
  std::vector<ContentError> errors;
  Settings good, bad;
  Json j = Json::parse(R"({"ease": "InOutBack"})"), wrong = Json::parse(R"({"ease": "Wobbly"})");
  FieldReader reader(j, "settings", nullptr, &errors);
  good.Reflect(reader);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(good.ease, Ease::InOutBack);
  FieldReader wrongReader(wrong, "settings", nullptr, &errors);
  bad.Reflect(wrongReader);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].key, "ease");
}

}  // namespace
