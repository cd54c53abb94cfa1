// The shipped content folder loaded once with every component the game registers, plus the
// families of docs/content.md that the course content is checked against.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/data/Enums.h"
#include "game/data/GameLayers.h"
#include "game/data/SuperHeroesData.h"
#include "game/data/SuperHeroesShopData.h"
#include "platform/content/ContentLibrary.h"
#include "support/ContentFamilies.h"
#include "support/RaceScene.h"

namespace CourseTests {

using TestSupport::Family;
using TestSupport::ReadFamilies;

// The whole content folder, as the game loads it.
struct ShippedCourse : ::testing::Test {
  // This runs once for each suite that derives from the fixture, while the statics below are
  // shared by all of them. The `loaded` flag makes later suites in the same process return at
  // once; without it the error text and the families would be appended again.
  static void SetUpTestSuite() {
    if (loaded) return;
    loaded = true;
    // Problems are only collected here as text, so a test has to compare loadErrors with "" before
    // it relies on the content.
    for (auto& e : Tests::Shipped().errors) loadErrors += e.Message() + "\n";
    std::vector<Platform::ContentError> errors;
    library().Read("heroes", heroes, errors);
    library().Read("shop", shop, errors);
    for (auto& e : errors) loadErrors += e.Message() + "\n";
    for (const Family& f : ReadFamilies(docProblem)) {
      families.push_back(f);
      // An index is stored because `families` is still growing and may move its elements. A kind
      // listed by two families keeps the later one.
      for (PlatformType kind : f.kinds) familyOf[kind] = families.size() - 1;
    }
  }
  static float Speed(SuperHeroType form, PlatformType kind) {
    // The enum's numeric value is the index, so the heroes data must hold its entries in enum
    // order.
    return heroes.superHeroes[static_cast<std::size_t>(form)].superHeroStats[0].PlatformSpeed(kind);
  }
  // `at` throws for a kind that no family lists.
  static const Family& FamilyOf(PlatformType kind) { return families[familyOf.at(kind)]; }
  static bool IsPlainRoad(PlatformType kind) {
    return kind == PlatformType::SmallRoad || kind == PlatformType::MediumRoad || kind == PlatformType::LongRoad;
  }

  static inline bool loaded = false;
  static Platform::ContentLibrary& library() { return Tests::ShippedContent(); }
  static inline SuperHeroesData heroes;
  static inline SuperHeroesShopData shop;
  static inline std::string loadErrors;
  static inline std::string docProblem;
  static inline std::vector<Family> families;
  static inline std::map<PlatformType, std::size_t> familyOf;
};

}  // namespace CourseTests
