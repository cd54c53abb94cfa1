/*
 * Checks how hero form records behave: whether a form is unlocked, which stats and platform speeds
 * it yields, how speed tables are filled and validated, then shop prices and numeric ranges.
 * Unlock and upgrade tests run against stored levels: a level set through Prefs is read back by
 * currentUpgradeLevel and scales a table speed in UpgradedSpeed. These tests create the level list
 * before they set a level in it. The speed tables rest on one rule, that entry i describes the
 * platform type numbered i, and the authoring, lookup and validation tests each check a side of
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/data/Prefs.h"
#include "game/data/SuperHeroesData.h"
#include "game/data/SuperHeroesShopData.h"
#include "game/data/ValueRanges.h"
#include "platform/core/Random.h"
#include "support/PrefsFixture.h"

namespace {

using AddOns::Prefs;
using Platform::LogLevel;

// A full table where every kind has speed `base + type number`.
std::vector<PlatformBasedSpeed> FullTable(float base) {
  std::vector<PlatformBasedSpeed> table;
  for (PlatformType t : EnumTraits<PlatformType>::values) table.push_back({t, base + static_cast<float>(t)});
  return table;
}

// Builds a dataset that passes Validate, so a test can break one thing at a time. Mass and speed
// both encode their index, which exposes a lookup that lands on the wrong record: Spiderman, type
// 1, has mass 51, and platform type 8 has speed 10 + 8 = 18.
SuperHeroesData FourteenForms() {
  SuperHeroesData data;
  for (SuperHeroType type : EnumTraits<SuperHeroType>::values) {
    SuperHeroStats stats;
    stats.mass = 50 + static_cast<int>(type);
    stats.upwardSpeed = 3;
    stats.platformBasedSpeeds = FullTable(10);
    data.superHeroes.push_back({type, {stats}});
  }
  return data;
}

// GoogleTest constructs a new fixture for each test, so edits to data, such as an extra stats
// entry, do not carry over to the next one.
struct SuperHeroesDataTest : Tests::PrefsFixture {
  SuperHeroesData data = FourteenForms();
};

TEST_F(SuperHeroesDataTest, AllLockedListUnlocksOnlyBoyAndSuperman) {
  Prefs::CreateHeroLevelListIfMissing();
  for (SuperHeroType type : EnumTraits<SuperHeroType>::values) {
    // These two are available whatever the list holds; Boy's stored level stays -1, the value that
    // leaves Hulk locked elsewhere.
    bool always = type == SuperHeroType::Boy || type == SuperHeroType::Superman;
    EXPECT_EQ(data.IsSuperHeroUnlocked(type), always) << EnumName(type);
  }
  // Level 0 already counts as unlocked; only the step from -1 to 0 matters here.
  Prefs::SetHeroLevel(SuperHeroType::Iceman, 0);
  EXPECT_TRUE(data.IsSuperHeroUnlocked(SuperHeroType::Iceman));
}

TEST_F(SuperHeroesDataTest, LockedFormGetsTheZeroRecordAndAvailableFormsTheirFirstStats) {
  Prefs::CreateHeroLevelListIfMissing();
  SuperHeroStats spiderman = data.GetCurrentSuperHeroStats(SuperHeroType::Spiderman);
  EXPECT_EQ(spiderman, SuperHeroStats{});
  EXPECT_TRUE(spiderman.platformBasedSpeeds.empty());
  // Counted before the AI lookup below, so the single message is tied to the player lookup alone.
  EXPECT_EQ(log.Count("SuperHero is Not Available"), 1u);
  EXPECT_EQ(log.lines().at(0).level, LogLevel::Info);
  EXPECT_EQ(data.GetCurrentSuperHeroStatsForAI(SuperHeroType::Spiderman), SuperHeroStats{});

  // Emptying the log lets the final zero-line check cover just the lookups of available forms.
  log.Clear();
  data.superHeroes[0].superHeroStats.push_back({});  // a second entry is never read
  EXPECT_EQ(data.GetCurrentSuperHeroStats(SuperHeroType::Boy), data.superHeroes[0].superHeroStats[0]);
  EXPECT_EQ(data.GetCurrentSuperHeroStatsForAI(SuperHeroType::Superman).mass, 57);
  Prefs::SetHeroLevel(SuperHeroType::Spiderman, 0);
  EXPECT_EQ(data.GetCurrentSuperHeroStats(SuperHeroType::Spiderman).mass, 51);
  EXPECT_EQ(log.lines().size(), 0u);
}

// A level list that cannot be read leaves the form locked instead of failing the read.
TEST_F(SuperHeroesDataTest, UnreadableLevelListReadsAsLocked) {
  // The list has two entries, so Hulk at index 6 lies past its end and reads as -1, while
  // Spiderman at index 1 still gets its 0.
  store.SetString("HERO_LEVEL", "-1,0");
  EXPECT_EQ(data.superHeroes[6].currentUpgradeLevel(), -1);
  EXPECT_FALSE(data.IsSuperHeroUnlocked(SuperHeroType::Hulk));
  EXPECT_TRUE(data.IsSuperHeroUnlocked(SuperHeroType::Spiderman));
}

TEST_F(SuperHeroesDataTest, UpgradeFactorAddsTwoPercentPerUpgradeBeyondTheFirst) {
  struct Case { int storedLevel; float tableSpeed; float playerSpeed; };
  // The factor is 1 + 0.02 * (level - 1): level 3 gives 20 * 1.04 = 20.8, level 10 gives 30 * 1.18
  // = 35.4, and -1 gives 20 * 0.96 = 19.2. Level 0 is the exception: it keeps the table speed,
  // where the formula would give 19.6. A zero speed stays zero at every level tried.
  const Case cases[] = {
      {3, 20, 20.8f}, {1, 20, 20}, {0, 20, 20}, {-1, 20, 19.2f}, {10, 30, 35.4f},
      {3, 0, 0},      {-1, 0, 0},  {10, 0, 0},
  };
  for (const Case& c : cases) {
    Prefs::CreateHeroLevelListIfMissing();
    Prefs::SetHeroLevel(SuperHeroType::Hulk, c.storedLevel);
    int level = data.superHeroes[6].currentUpgradeLevel();
    EXPECT_EQ(level, c.storedLevel);
    EXPECT_FLOAT_EQ(UpgradedSpeed(c.tableSpeed, level), c.playerSpeed) << "level " << c.storedLevel;
  }
  // Boy's entry is never written and stays -1.
  EXPECT_FLOAT_EQ(UpgradedSpeed(20, data.superHeroes[0].currentUpgradeLevel()), 19.2f);
}

TEST_F(SuperHeroesDataTest, PlatformSpeedIndexesTheTableAndIsZeroWithoutOne) {
  SuperHeroStats stats = data.superHeroes[4].superHeroStats[0];
  EXPECT_FLOAT_EQ(stats.PlatformSpeed(PlatformType::Train), 18);
  // The last valid index, 80, so 10 + 80 = 90.
  EXPECT_FLOAT_EQ(stats.PlatformSpeed(PlatformType::PoliceBarriersWire), 90);
  EXPECT_FLOAT_EQ(SuperHeroStats{}.PlatformSpeed(PlatformType::SmallRoad), 0);
  // One past the last entry: an index outside the table must yield zero rather than read beyond
  // it.
  EXPECT_FLOAT_EQ(stats.PlatformSpeed(static_cast<PlatformType>(81)), 0);
}

TEST(SpeedTableAuthoring, PopulateMissingEnumValuesBuildsTheFullOrderedTable) {
  struct Case {
    const char* what;
    std::vector<PlatformBasedSpeed> table;
    // The entries expected to survive; every other slot must come out as zero.
    std::vector<std::pair<PlatformType, float>> kept;
  };
  const Case cases[] = {
      {"one entry", {{PlatformType::Train, 15}}, {{PlatformType::Train, 15}}},
      {"empty", {}, {}},
      {"duplicates keep the first",
       {{PlatformType::QuickSand, 4}, {PlatformType::SmallRoad, 9}, {PlatformType::QuickSand, 7}},
       {{PlatformType::QuickSand, 4}, {PlatformType::SmallRoad, 9}}},
      {"reversed", {{PlatformType::PoliceBarriersWire, 3}, {PlatformType::None, 2}, {PlatformType::SmallRoad, 1}},
       {{PlatformType::PoliceBarriersWire, 3}, {PlatformType::None, 2}, {PlatformType::SmallRoad, 1}}},
  };
  for (const Case& c : cases) {
    SuperHeroStruct hero{SuperHeroType::Hulk, {SuperHeroStats{}}};
    // A marker value, checked at the end to show that rebuilding the table leaves the other stats
    // alone.
    hero.superHeroStats[0].mass = 180;
    hero.superHeroStats[0].platformBasedSpeeds = c.table;
    hero.PopulateMissingEnumValues();
    const auto& table = hero.superHeroStats[0].platformBasedSpeeds;
    // Must stop the test on failure, because the loop below relies on the full table of 81
    // entries.
    ASSERT_EQ(table.size(), 81u) << c.what;
    for (std::size_t i = 0; i < table.size(); ++i) {
      EXPECT_EQ(static_cast<std::size_t>(table[i].platformType), i) << c.what;
      float expected = 0;
      for (auto [type, speed] : c.kept)
        if (static_cast<std::size_t>(type) == i) expected = speed;
      EXPECT_FLOAT_EQ(table[i].speed, expected) << c.what << " entry " << i;
    }
    EXPECT_EQ(hero.superHeroStats[0].mass, 180) << c.what;
  }
}

TEST(SpeedTableAuthoring, AuthoringOperationsCreateTheFirstStatsEntryWhenMissing) {
  SuperHeroStruct hero{SuperHeroType::Flash, {}};
  // With no stats entry there is nowhere to put a table, so the call has to add one first.
  hero.PopulateMissingEnumValues();
  ASSERT_EQ(hero.superHeroStats.size(), 1u);
  EXPECT_EQ(hero.superHeroStats[0].platformBasedSpeeds.size(), 81u);
}

TEST(SpeedTableAuthoring, InitializeEnumValuesAppendsOneZeroEntryPerKind) {
  SuperHeroStruct hero{SuperHeroType::Flash, {SuperHeroStats{}}};
  hero.InitializeEnumValues();
  std::vector<PlatformBasedSpeed> zeros;
  for (PlatformType t : EnumTraits<PlatformType>::values) zeros.push_back({t, 0});
  EXPECT_EQ(hero.superHeroStats[0].platformBasedSpeeds, zeros);
  // A table that already has content shows that this call appends instead of merging: 1 + 81 = 82
  // entries, with each appended type one place later than its number. PopulateMissingEnumValues
  // would give 81.
  hero.superHeroStats[0].platformBasedSpeeds = {{PlatformType::Stairs, 12}};
  hero.InitializeEnumValues();
  const auto& table = hero.superHeroStats[0].platformBasedSpeeds;
  ASSERT_EQ(table.size(), 82u);
  EXPECT_EQ(table[0], (PlatformBasedSpeed{PlatformType::Stairs, 12}));
  EXPECT_EQ(table[1], (PlatformBasedSpeed{PlatformType::SmallRoad, 0}));
  EXPECT_EQ(table[81], (PlatformBasedSpeed{PlatformType::PoliceBarriersWire, 0}));
}

TEST(HeroDataValidation, ReportsEveryBrokenInvariantByKey) {
  SuperHeroesData good = FourteenForms();
  EXPECT_TRUE(good.Validate("heroes").empty());

  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*breakIt)(SuperHeroesData&);
    std::string key;
  };
  const Case cases[] = {
      {"a form missing", [](SuperHeroesData& d) { d.superHeroes.pop_back(); }, "superHeroes"},
      {"forms out of order", [](SuperHeroesData& d) { std::swap(d.superHeroes[2], d.superHeroes[3]); },
       "superHeroes[2].superHeroType"},
      {"no stats", [](SuperHeroesData& d) { d.superHeroes[5].superHeroStats.clear(); }, "superHeroes[5].superHeroStats"},
      {"short table", [](SuperHeroesData& d) { d.superHeroes[1].superHeroStats[0].platformBasedSpeeds.pop_back(); },
       "superHeroes[1].superHeroStats[0].platformBasedSpeeds"},
      {"table out of order",
       [](SuperHeroesData& d) {
         // Taken by reference so the swap changes the dataset itself. Both 40 and 41 are then
         // misplaced, and the first error must name 40.
         auto& t = d.superHeroes[9].superHeroStats[0].platformBasedSpeeds;
         std::swap(t[40], t[41]);
       },
       "superHeroes[9].superHeroStats[0].platformBasedSpeeds[40].platformType"},
      {"negative speed", [](SuperHeroesData& d) { d.superHeroes[13].superHeroStats[0].platformBasedSpeeds[80].speed = -1; },
       "superHeroes[13].superHeroStats[0].platformBasedSpeeds[80].speed"},
      {"not a number",
       [](SuperHeroesData& d) {
         // NaN compares false with everything, so a test for speed < 0 alone would let it through.
         d.superHeroes[0].superHeroStats[0].platformBasedSpeeds[3].speed = std::numeric_limits<float>::quiet_NaN();
       },
       "superHeroes[0].superHeroStats[0].platformBasedSpeeds[3].speed"},
  };
  for (const Case& c : cases) {
    // Rebuilt for each case so that breakages do not pile up and hide which one produced the first
    // error.
    SuperHeroesData data = FourteenForms();
    c.breakIt(data);
    auto errors = data.Validate("heroes");
    // Guards errors[0] below. Only the first error is compared, so a case may report more than
    // one.
    ASSERT_FALSE(errors.empty()) << c.what;
    EXPECT_EQ(errors[0].asset, "heroes") << c.what;
    EXPECT_EQ(errors[0].key, c.key) << c.what;
  }
}

TEST(ShopAuthoring, PopulatePricesSetsTheLadderOnTheFirstSixSkins) {
  SuperHeroesShopData shop;
  shop.superHeroesShops.resize(3);
  shop.superHeroesShops[0].superHeroType = SuperHeroType::Spiderman;
  shop.superHeroesShops[0].superHeroShopStats.resize(4);
  shop.superHeroesShops[1].superHeroType = SuperHeroType::Hulk;
  shop.superHeroesShops[1].superHeroShopStats.resize(7);
  // The seventh skin lies beyond the six-step ladder, so its price must survive the call. The shop
  // with four skins takes just the first four steps.
  shop.superHeroesShops[1].superHeroShopStats[6].price = 123;
  shop.PopulatePrices();
  auto prices = [](const SuperHeroShop& s) {
    std::vector<int> p;
    for (auto& stat : s.superHeroShopStats) p.push_back(stat.price);
    return p;
  };
  EXPECT_EQ(prices(shop.superHeroesShops[0]), (std::vector<int>{0, 1600, 1600, 3200}));
  EXPECT_EQ(prices(shop.superHeroesShops[1]), (std::vector<int>{0, 1600, 1600, 3200, 3200, 6900, 123}));
  EXPECT_TRUE(shop.superHeroesShops[2].superHeroShopStats.empty());
  // The result points into the shop vector, so resizing that vector could leave it dangling.
  EXPECT_EQ(shop.GetSuperHeroShop(SuperHeroType::Hulk), &shop.superHeroesShops[1]);
  EXPECT_EQ(shop.GetSuperHeroShop(SuperHeroType::Antman), nullptr);
}

TEST(ValueRanges, InterpolationClampsItsParameter) {
  MinMax range{2, 6};
  struct Case { float t; float lerped; float reverse; };
  // With t clamped to 0..1, Lerped is 2 + 4t and ReverseLerped is 6 - 4t: 0.25 gives 3 and 5, 1.7
  // acts as 1 and gives 6 and 2, and -1 acts as 0.
  for (Case c : {Case{0.5f, 4, 4}, Case{1.7f, 6, 2}, Case{0.25f, 3, 5}, Case{-1, 2, 6}, Case{0, 2, 6}}) {
    EXPECT_FLOAT_EQ(range.Lerped(c.t), c.lerped) << c.t;
    EXPECT_FLOAT_EQ(range.ReverseLerped(c.t), c.reverse) << c.t;
  }
}

TEST(ValueRanges, DrawsStayInsideTheClosedRangeInEitherOrder) {
  // A fixed seed makes the draws repeatable from run to run.
  Platform::Random::InitState(7);
  MinMaxInt dice{1, 3};
  MinMaxInt swapped{3, 1};
  // The number of values in this range does not fit in an int, so drawing from it exercises the
  // width arithmetic; the result itself is not checked.
  MinMaxInt whole{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // Indexed directly by the drawn value, so slot 0 stays unused.
  bool seen[4] = {};
  for (int i = 0; i < 300; ++i) {
    int a = dice.Random();
    int b = swapped.Random();
    // Comes before the write to seen, since a draw outside 1..3 could index past the array.
    ASSERT_TRUE(a >= 1 && a <= 3 && b >= 1 && b <= 3);
    seen[a] = true;
    (void)whole.Random();
    float f = MinMax{2, 6}.Random();
    float g = Range{6, 2}.RandomInRange();
    ASSERT_TRUE(f >= 2 && f <= 6 && g >= 2 && g <= 6);
  }
  EXPECT_TRUE(seen[1] && seen[2] && seen[3]);  // the maximum is included
  // Equal bounds leave a single possible result, a zero-width range the draw has to accept.
  EXPECT_EQ((MinMaxInt{5, 5}.Random()), 5);
  EXPECT_FLOAT_EQ((MinMax{4, 4}.Random()), 4);
}

}  // namespace
