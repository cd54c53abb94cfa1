// The shipped hero and shop data, checked against the rules the speed tables are designed to
// keep (docs/content.md).
#include <gtest/gtest.h>

#include <map>

#include "game/data/SuperHeroesData.h"
#include "game/data/SuperHeroesShopData.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "support/ContentFamilies.h"

namespace {

using TestSupport::Family;
using TestSupport::ReadFamilies;

// Both JSON files are loaded once for the whole suite into static members, and the tests only read
// them. Loading asserts nothing itself: problems from reading and from parsing gather in one list
// and end up as text in loadErrors. That is why each test starts by asserting that loadErrors is
// empty, before it indexes into tables that a failed load may have left short.
struct ShippedContent : ::testing::Test {
  static void SetUpTestSuite() {
    static Platform::ContentLibrary library;
    std::vector<Platform::ContentError> errors;
    library.AddAsset("heroes", Platform::ContentLibrary::ReadJsonFile(std::string(CAPELINE_CONTENT_DIR) + "/heroes.json", errors));
    library.AddAsset("shop", Platform::ContentLibrary::ReadJsonFile(std::string(CAPELINE_CONTENT_DIR) + "/shop.json", errors));
    library.Read("heroes", heroes, errors);
    library.Read("shop", shop, errors);
    for (auto& e : errors) loadErrors += e.Message() + "\n";
  }
  // The form's enum value is its index, so this holds only while the hero table stays in enum
  // order. Neither index is checked here, and only the first stats entry is consulted.
  float Speed(SuperHeroType form, PlatformType kind) const {
    return heroes.superHeroes[static_cast<std::size_t>(form)].superHeroStats[0].PlatformSpeed(kind);
  }
  static inline SuperHeroesData heroes;
  static inline SuperHeroesShopData shop;
  static inline std::string loadErrors;
};

TEST_F(ShippedContent, HeroDataLoadsAndKeepsTheTableInvariant) {
  ASSERT_EQ(loadErrors, "");
  std::string problems;
  for (auto& e : heroes.Validate("heroes")) problems += e.Message() + "\n";
  EXPECT_EQ(problems, "");  // 14 forms, 81 entries each in enum order, no negative or NaN speed
}

TEST_F(ShippedContent, EveryKindHasAFormThatMovesOnIt) {
  ASSERT_EQ(loadErrors, "");
  for (PlatformType kind : EnumTraits<PlatformType>::values) {
    // Starting from 0 hides a negative speed from this maximum; the Validate call in the test
    // above has to catch that.
    float fastest = 0;
    for (SuperHeroType form : EnumTraits<SuperHeroType>::values) fastest = std::max(fastest, Speed(form, kind));
    if (kind == PlatformType::None) {
      EXPECT_EQ(fastest, 0) << "None is no platform";
    } else {
      EXPECT_GT(fastest, 0) << EnumName(kind);
      // The computer racers' fallback form must never stall.
      EXPECT_GT(Speed(SuperHeroType::Ironman, kind), 0) << EnumName(kind);
    }
  }
  // Fights divide by the form's road speed.
  for (SuperHeroType form : EnumTraits<SuperHeroType>::values)
    EXPECT_GT(Speed(form, PlatformType::SmallRoad), 0) << EnumName(form);
}

TEST_F(ShippedContent, NamedBestFormIsClearlyBestOnEveryKindOfItsFamily) {
  ASSERT_EQ(loadErrors, "");
  std::string problem;
  std::vector<Family> families = ReadFamilies(problem);
  ASSERT_EQ(problem, "");
  ASSERT_FALSE(families.empty());
  std::map<PlatformType, std::string> familyOf;
  for (const Family& family : families) {
    for (PlatformType kind : family.kinds) {
      // A second emplace of the same kind fails and keeps the first family, so the message can
      // name both.
      EXPECT_TRUE(familyOf.emplace(kind, family.name).second)
          << EnumName(kind) << " is in " << familyOf[kind] << " and " << family.name;
      float best = Speed(family.best, kind);
      for (SuperHeroType form : EnumTraits<SuperHeroType>::values) {
        if (form == family.best) continue;
        float s = Speed(form, kind);
        // The comparison is strict, so a named best form with speed 0 fails as soon as another
        // form is compared with it.
        EXPECT_LT(s, best) << EnumName(form) << " on " << EnumName(kind) << " (" << family.name << ")";
        // Superman only has to be slower than the best. With a best of 8, the other forms may
        // reach 6 but not 6.5, while Superman passes at 7.9.
        if (form != SuperHeroType::Superman) {
          EXPECT_TRUE(s == 0 || s <= 0.75f * best)
              << EnumName(form) << " at " << s << " on " << EnumName(kind) << " is within 25 % of "
              << EnumName(family.best) << " at " << best;
        }
      }
    }
  }
  // The loop above visits only kinds that some family lists, so a kind left out of them all shows
  // up only here.
  for (PlatformType kind : EnumTraits<PlatformType>::values)
    if (kind != PlatformType::None) {
      EXPECT_TRUE(familyOf.count(kind)) << EnumName(kind) << " is in no family";
    }
}

TEST_F(ShippedContent, ShopHasEveryFormAndSixPricedSkinsForTheShopHeroes) {
  ASSERT_EQ(loadErrors, "");
  ASSERT_EQ(shop.superHeroesShops.size(), 14u);
  for (std::size_t i = 0; i < shop.superHeroesShops.size(); ++i) {
    const SuperHeroShop& entry = shop.superHeroesShops[i];
    SuperHeroType form = entry.superHeroType;
    EXPECT_EQ(static_cast<std::size_t>(form), i);  // shop-hero order keeps skins containers in order
    EXPECT_EQ(entry.superHeroPrefabName, EnumName(form));
    // A range test on enum values: reordering the enum, or adding a form between these two,
    // changes who counts as a shop hero.
    bool shopHero = form >= SuperHeroType::Spiderman && form <= SuperHeroType::Hulk;
    if (!shopHero) {
      EXPECT_TRUE(entry.superHeroShopStats.empty()) << EnumName(form);
      EXPECT_EQ(entry.skinsContainerPrefabName, "") << EnumName(form);
      continue;
    }
    EXPECT_EQ(entry.skinsContainerPrefabName, std::string(EnumName(form)) + "Skins");
    // Fatal, because the loop and the Epic check below index entries 0 to 5.
    ASSERT_EQ(entry.superHeroShopStats.size(), 6u) << EnumName(form);
    for (std::size_t skin = 0; skin < 6; ++skin) {
      const SuperHeroShopStats& stats = entry.superHeroShopStats[skin];
      EXPECT_EQ(stats.price, SuperHeroesShopData::kSkinPrices[skin]);
      EXPECT_EQ(stats.isUnlocked, skin == 0);
      EXPECT_FALSE(stats.skinSprite.empty());
      bool recoloured = skin == 1 || skin == 2;
      // Hue 0, saturation 1 and value 1 mean no recolouring. Comparing two bools checks both ways:
      // a value of 0.8 alone satisfies skin 1 but fails skin 3.
      EXPECT_EQ(stats.hue != 0 || stats.saturation != 1 || stats.value != 1, recoloured)
          << EnumName(form) << " skin " << skin;
    }
    EXPECT_EQ(entry.superHeroShopStats[5].skinType, SuperHeroSkinType::Epic);
  }
}

}  // namespace
