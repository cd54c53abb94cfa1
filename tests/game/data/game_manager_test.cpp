/*
 * Checks how hero and shop data gets from JSON assets into a GameManager, and how segment markers
 * and skin lists are read from prefabs. The fixture registers the component types and loads the
 * shipped assets into a library; prefabs built from JSON text are then validated or instantiated
 * against that library. GameManager::Instance is shared by the whole process, so the tests also
 * check when it is set and cleared.
 */
#include <gtest/gtest.h>

#include "game/data/GameDataComponents.h"
#include "game/data/GameManager.h"
#include "game/data/PlatformData.h"
#include "game/data/PlatformDetection.h"
#include "game/data/SkinsContainer.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"

namespace {

using Platform::Json;

struct GameManagerTest : ::testing::Test {
  GameManagerTest() {
    // Prefab JSON names its components by type, so the types must be registered before a prefab is
    // used.
    RegisterGameDataComponents(Platform::ComponentRegistry::Instance());
    std::vector<Platform::ContentError> errors;
    // The keys matter: a GameManager whose prefab names no assets looks for "heroes" and "shop".
    library.AddAsset("heroes", Platform::ContentLibrary::ReadJsonFile(std::string(CAPELINE_CONTENT_DIR) + "/heroes.json", errors));
    library.AddAsset("shop", Platform::ContentLibrary::ReadJsonFile(std::string(CAPELINE_CONTENT_DIR) + "/shop.json", errors));
    // GoogleTest's fatal ASSERT macros cannot be used in a constructor, so a failed read is
    // recorded and the test still runs.
    EXPECT_TRUE(errors.empty());
  }
  Platform::Prefab ManagerPrefab(const char* json) { return Platform::Prefab("Game", Json::parse(json), &library); }

  Platform::Engine engine;
  Platform::HeadlessDriver driver{engine};
  Platform::ContentLibrary library;
};

TEST_F(GameManagerTest, InstanceIsSetAtCreationAndClearedWithIt) {
  auto* manager = Platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::Instance, manager);
  Platform::Destroy(&manager->gameObject());
  // Instance is checked only after a step, which gives the engine a frame to carry out the
  // Destroy.
  driver.Step();
  EXPECT_EQ(GameManager::Instance, nullptr);
}

TEST_F(GameManagerTest, PrefabLoadsBothAssetsAndResolvesTheShopPrefabsThatExist) {
  // Must be in the library before the manager's prefab is instantiated, since shop entries find
  // their hero prefab by name. An empty builder is enough because only the pointer is compared.
  library.AddPrefab(Platform::Prefab("Spiderman", [](Platform::GameObject&) {}));
  Platform::Prefab prefab = ManagerPrefab(R"({"components": [{"type": "GameManager"}]})");
  EXPECT_TRUE(prefab.Validate().empty());
  Platform::GameObject* game = prefab.Instantiate();
  ASSERT_NE(game, nullptr);
  GameManager* manager = GameManager::Instance;
  ASSERT_EQ(manager, game->GetComponent<GameManager>());
  EXPECT_EQ(manager->superHeroesData.superHeroes.size(), 14u);
  const SuperHeroShop* spiderman = manager->superHeroesShopData.GetSuperHeroShop(SuperHeroType::Spiderman);
  const SuperHeroShop* hulk = manager->superHeroesShopData.GetSuperHeroShop(SuperHeroType::Hulk);
  ASSERT_TRUE(spiderman && hulk);
  EXPECT_EQ(spiderman->superHero, library.GetPrefab("Spiderman"));
  EXPECT_EQ(hulk->superHero, nullptr);  // no prefab yet: left unresolved, not an error
  EXPECT_EQ(hulk->superHeroPrefabName, "Hulk");
}

TEST_F(GameManagerTest, UnreadableAssetsFailThePrefabWithTheirReason) {
  Json shortTable = *library.Asset("heroes");
  // Takes one entry out of the fourth hero's speeds. The error is expected to name the whole
  // table, since no single entry is wrong.
  shortTable["superHeroes"][3]["superHeroStats"][0]["platformBasedSpeeds"].erase(10);
  library.AddAsset("short", shortTable);
  Json wrongKind = *library.Asset("shop");
  wrongKind["superHeroesShops"][1]["superHeroShopStats"][2]["price"] = "cheap";
  library.AddAsset("badshop", wrongKind);

  // The key is the GameManager field that names the asset; mentions is the asset name or the path
  // of the bad value inside the asset.
  struct Case { const char* json; std::string key; std::string mentions; };
  const Case cases[] = {
      {R"({"components": [{"type": "GameManager", "superHeroesData": "missing"}]})", "superHeroesData", "missing"},
      {R"({"components": [{"type": "GameManager", "superHeroesData": "short"}]})", "superHeroesData",
       "superHeroes[3].superHeroStats[0].platformBasedSpeeds"},
      {R"({"components": [{"type": "GameManager", "superHeroesShopData": "badshop"}]})", "superHeroesShopData",
       "superHeroesShops[1].superHeroShopStats[2].price"},
  };
  for (const Case& c : cases) {
    auto errors = ManagerPrefab(c.json).Validate();
    ASSERT_FALSE(errors.empty()) << c.json;
    EXPECT_EQ(errors[0].key, c.key);
    EXPECT_NE(errors[0].Message().find(c.mentions), std::string::npos) << errors[0].Message();
  }
  EXPECT_EQ(GameManager::Instance, nullptr);
}

TEST_F(GameManagerTest, LoadAssetsLeavesTheDataAloneOnFailure) {
  // Made without a game object, so LoadAssets is tested apart from prefab loading.
  GameManager manager;
  manager.superHeroesDataAsset = "missing";
  std::vector<Platform::ContentError> errors;
  EXPECT_FALSE(manager.LoadAssets(library, errors));
  EXPECT_TRUE(manager.superHeroesData.superHeroes.empty());
  manager.superHeroesDataAsset = "heroes";
  errors.clear();
  EXPECT_TRUE(manager.LoadAssets(library, errors));
  EXPECT_EQ(manager.superHeroesShopData.superHeroesShops.size(), 14u);
}

TEST_F(GameManagerTest, SegmentMarkersAndSkinsContainersReadFromPrefabs) {
  // References are given by child name and resolve to children listed later in the same JSON.
  Platform::Prefab segment = ManagerPrefab(R"({
    "components": [
      {"type": "PlatformDetection", "platformCategory": "Crawling", "platformType": "Building_Set_A",
       "stoppingPoint": "Stop", "targetHelicopterHeight": "Top"},
      {"type": "SkinsContainer", "skins": [{"heroSkinType": "Common", "skinModel": "Base"},
                                           {"heroSkinType": "Epic", "skinModel": "Gold"}]}],
    "children": [{"name": "Stop"}, {"name": "Top"}, {"name": "Base"}, {"name": "Gold"}]})");
  Platform::GameObject* g = segment.Instantiate();
  ASSERT_NE(g, nullptr);
  auto* marker = g->GetComponent<PlatformDetection>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->platformCategory, BehaviorType::Crawling);
  EXPECT_EQ(marker->platformType, PlatformType::Building_Set_A);
  EXPECT_EQ(marker->stoppingPoint.Get(), g->transform().Find("Stop"));
  EXPECT_EQ(marker->targetHelicopterHeight.Get(), g->transform().Find("Top"));
  PlatformData seen(marker->platformCategory, marker->platformType, marker->stoppingPoint);
  EXPECT_EQ(seen.stoppingPoint.Get(), marker->stoppingPoint.Get());
  auto* skins = g->GetComponent<SkinsContainer>();
  ASSERT_NE(skins, nullptr);
  ASSERT_EQ(skins->skins.size(), 2u);
  EXPECT_EQ(skins->skins[1].heroSkinType, SuperHeroSkinType::Epic);
  // skinModel refers to the child's game object, while the marker's references above are to
  // transforms.
  EXPECT_EQ(skins->skins[1].skinModel.Get(), &g->transform().Find("Gold")->gameObject());

  PlatformData nothing;  // the value used when nothing is detected
  EXPECT_EQ(nothing.platformCategory, BehaviorType::None);
  // None is 34 in PlatformType, so this default has to be set explicitly; zeroing would give
  // SmallRoad.
  EXPECT_EQ(nothing.platformType, PlatformType::None);
  EXPECT_FALSE(nothing.stoppingPoint);
}

}  // namespace
