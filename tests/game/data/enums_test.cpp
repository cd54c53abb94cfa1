/*
 * Pins down the enum numbers and names that stored content relies on, and the lookups built on
 * them. EnumName turns a value into its name, ParseEnum goes back by exact name, EnumTraits lists
 * the defined values and also parses numbers, and EnumIndex gives a value's position among them.
 * The last test reads enum fields through a FieldReader and checks which spellings it reports as
 * errors.
 */
#include <gtest/gtest.h>

#include "game/data/Enums.h"
#include "game/monetization/events/KV_Extensions.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"

namespace {

using KorvaneMonetization::KV_Extensions;

// The numbers are a data format: spot-check both ends, the odd None in the middle and a few
// names with underscores, for every enum.
TEST(Enums, NumbersAndNamesAreTheStoredOnes) {
  // The number only labels a failing row: the loop compares names, and the three checks after it
  // compare numbers.
  struct Case { int number; std::string_view name; std::string_view actual; };
  const Case cases[] = {
      {0, "Boy", EnumName(SuperHeroType::Boy)},
      {7, "Superman", EnumName(SuperHeroType::Superman)},
      {10, "CaptainAmerica", EnumName(SuperHeroType::CaptainAmerica)},
      {13, "Antman", EnumName(SuperHeroType::Antman)},
      {0, "None", EnumName(BehaviorType::None)},
      {2, "Crawling", EnumName(BehaviorType::Crawling)},
      {9, "HulkSmash", EnumName(BehaviorType::HulkSmash)},
      {0, "SmallRoad", EnumName(PlatformType::SmallRoad)},
      {14, "L_T_Building_Set_A", EnumName(PlatformType::L_T_Building_Set_A)},
      {34, "None", EnumName(PlatformType::None)},
      {57, "Building_Set_C_VG", EnumName(PlatformType::Building_Set_C_VG)},
      {77, "Wood_Rubble_On_Fire", EnumName(PlatformType::Wood_Rubble_On_Fire)},
      {80, "PoliceBarriersWire", EnumName(PlatformType::PoliceBarriersWire)},
      {3, "SuperHeroFalling", EnumName(AnimationStates::SuperHeroFalling)},
      {2, "Epic", EnumName(SuperHeroSkinType::Epic)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.name) << c.number;
  // None sits in the middle, so a zeroed PlatformType is SmallRoad, not None.
  EXPECT_EQ(static_cast<int>(PlatformType::None), 34);
  EXPECT_EQ(static_cast<int>(PlatformType::PoliceBarriersWire), 80);
  EXPECT_EQ(static_cast<int>(SuperHeroType::Antman), 13);
}

// Every PlatformType number 0..80 is defined, in order, each with a distinct name that
// parses back to it.
TEST(Enums, PlatformTypesAreConsecutiveAndRoundTrip) {
  const auto& values = EnumTraits<PlatformType>::values;
  ASSERT_EQ(values.size(), 81u);
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(values[i]), i);
    // Starts as SmallRoad, the value 0, so in the first round only the returned true shows that
    // the name was found.
    PlatformType parsed{};
    EXPECT_TRUE(ParseEnum(EnumName(values[i]), parsed));
    EXPECT_EQ(parsed, values[i]);
  }
}

TEST(Enums, UndefinedValuesHaveNoNameAndNoIndex) {
  EXPECT_EQ(EnumName(static_cast<PlatformType>(81)), "");
  EXPECT_EQ(EnumName(static_cast<SuperHeroType>(-1)), "");
  // Hulk is not the zero value, so a failed parse that reset its output would show in the last
  // check.
  SuperHeroType out = SuperHeroType::Hulk;
  EXPECT_FALSE(ParseEnum("hulk", out));  // names are case-sensitive
  EXPECT_FALSE(ParseEnum(" Hulk", out));
  EXPECT_EQ(out, SuperHeroType::Hulk);  // untouched on failure
}

TEST(Enums, EnumIndexIsThePositionAmongDefinedValues) {
  EXPECT_EQ(KV_Extensions::EnumIndex(SuperHeroType::Superman), 7);
  EXPECT_EQ(KV_Extensions::EnumIndex(SuperHeroType::Boy), 0);
  EXPECT_EQ(KV_Extensions::EnumIndex(PlatformType::None), 34);
  // 14 is one past Antman, the last hero at 13.
  EXPECT_EQ(KV_Extensions::EnumIndex(static_cast<SuperHeroType>(14)), -1);
  EXPECT_EQ(KV_Extensions::EnumIndex(static_cast<SuperHeroSkinType>(-3)), -1);
}

// An enum with gaps, declared in another namespace, works through the same trait.
namespace Sparse {
// The gaps keep number and position apart: -5, 3 and 40 sit at positions 0, 1 and 2.
#define SPARSE_VALUES(X, T) X(T, Low, -5) X(T, Mid, 3) X(T, High, 40)
CAPELINE_ENUM(Kind, SPARSE_VALUES)
}  // namespace Sparse

TEST(Enums, TraitWorksForSparseEnumsInAnyNamespace) {
  EXPECT_EQ(KV_Extensions::EnumIndex(Sparse::Kind::High), 2);
  EXPECT_EQ(KV_Extensions::EnumIndex(static_cast<Sparse::Kind>(0)), -1);
  EXPECT_EQ(EnumName(Sparse::Kind::Low), "Low");
  // Zero names no Kind, so Mid can only come from the parse below.
  Sparse::Kind k{};
  // ParseText trims spaces and takes numbers, whereas ParseEnum above refuses even a leading
  // space.
  EXPECT_TRUE(EnumTraits<Sparse::Kind>::ParseText(" 3 ", k));
  EXPECT_EQ(k, Sparse::Kind::Mid);
  EXPECT_FALSE(EnumTraits<Sparse::Kind>::ParseText("4", k));  // a number that names no value
}

// Content names enum values by name or by number.
TEST(Enums, ContentReadsNamesAndNumbers) {
  struct Record {
    PlatformType type = PlatformType::SmallRoad;
    SuperHeroType hero = SuperHeroType::Boy;
    void Reflect(Platform::FieldReader& f) { f("type", type)("hero", hero); }
  };
  std::vector<Platform::ContentError> errors;
  Record r;
  Platform::Json ok = Platform::Json::parse(R"({"type": "TankRoad", "hero": 12})");
  Platform::FieldReader reader(ok, "test", nullptr, &errors);
  r.Reflect(reader);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(r.type, PlatformType::TankRoad);
  EXPECT_EQ(r.hero, SuperHeroType::Tornadoman);

  // A space inside a name is an error here, not a guess at the nearest name. The absent hero adds
  // no error, so exactly one is expected.
  Platform::Json bad = Platform::Json::parse(R"({"type": "Tank Road"})");
  Platform::FieldReader badReader(bad, "test", nullptr, &errors);
  r.Reflect(badReader);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].key, "type");
}

}  // namespace
