// Shipped content with one field broken: a copy of content/ with one file changed, loaded the
// way the commands load it (the library, then the game's data assets). Each fault is an error
// that names the file and the field, never a crash or content that loads anyway.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/GameScene.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Platform::ContentLibrary;
using Platform::Json;

// Loads content from `root` as a command does; every error described with its file.
std::vector<std::string> LoadAsCommandsDo(const fs::path& root) {
  ContentLibrary library;
  std::vector<Platform::ContentError> errors = library.Load(root);
  if (errors.empty()) errors = CheckGameContent(library);
  std::vector<std::string> messages;
  for (const auto& e : errors) messages.push_back(library.Describe(e));
  return messages;
}

class BrokenContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterGameComponents(); }

  void SetUp() override {
    fs::copy(CAPELINE_CONTENT_DIR, root_, fs::copy_options::recursive);
  }

  Json Read(const std::string& file) {
    std::ifstream in(root_ / file);
    return Json::parse(in);
  }
  void Write(const std::string& file, const std::string& text) { std::ofstream(root_ / file, std::ios::trunc) << text; }

  TestSupport::TempDir dir_;
  fs::path root_ = dir_ / "content";
};

TEST_F(BrokenContent, TheShippedCopyLoadsCleanly) { EXPECT_EQ(LoadAsCommandsDo(root_), std::vector<std::string>{}); }

TEST_F(BrokenContent, EachBrokenFieldIsAnErrorNamingItsFileAndField) {
  struct Case {
    const char* file;
    const char* pointer;  // the field changed, as a JSON pointer
    Json value;
    const char* key;  // what the error names
    const char* reportedIn = nullptr;  // the file whose error it is, when not `file`
  };
  const Case cases[] = {
      // Huge finite numbers: a collider this size once freed Bullet's memory twice.
      {"prefabs/segments/FinishPoint.json", "/children/4/components/0/size/1", 3e38, "children[4].components[0].size"},
      {"prefabs/segments/FinishPoint.json", "/children/4/components/0/center/0", -1e300, "children[4].components[0].center"},
      {"prefabs/segments/FinishPoint.json", "/children/4/components/0/size/2", -1, "children[4].components[0].size"},
      {"prefabs/segments/FinishPoint.json", "/children/1/position/2", 1e300, "children[1].position"},
      {"prefabs/segments/FinishPoint.json", "/children/2/scale/0", 3e38, "children[2].scale"},
      {"prefabs/segments/FinishPoint.json", "/children/3/rotation", {0, 1e300, 0}, "children[3].rotation"},
      {"prefabs/racers/Racer.json", "/components/0/mass", 1e30, "components[0].mass"},
      // A looping effect of a vanishing cycle would walk its cycle for ever each frame.
      {"prefabs/forms/Iceman.json", "/children/3/components/0/duration", 1e-30, "children[3].components[0].duration"},
      {"prefabs/forms/Iceman.json", "/children/3/components/0/maxParticles", 2000000000, "children[3].components[0].maxParticles"},
      // A child's name of the wrong kind once ended the program with an uncaught exception.
      {"prefabs/segments/FinishPoint.json", "/children/0/name", nullptr, "children[0].name"},
      {"prefabs/segments/FinishPoint.json", "/children/0/name", 7, "children[0].name"},
      {"prefabs/segments/FinishPoint.json", "/children/0/layer", 18446744073709551615ull, "children[0].layer"},
      // A negative number of coins once crashed the reward screen.
      {"ui/layout.json", "/coinSpawnCount", -1, "coinSpawnCount"},
      {"ui/layout.json", "/coinSpawnCount", 1000000000, "coinSpawnCount"},
      {"ui/layout.json", "/hudButtons", 0, "hudButtons"},
      {"ui/layout.json", "/timer", 1e300, "timer"},
      // The hero and shop data once failed only with "expected the hero and shop data".
      {"heroes.json", "/superHeroes/2/superHeroStats/0/platformBasedSpeeds/0/speed", "fast",
       "superHeroes[2].superHeroStats[0].platformBasedSpeeds[0].speed"},
      {"heroes.json", "/superHeroes/2/superHeroStats/0/platformBasedSpeeds/0/speed", 3e38,
       "superHeroes[2].superHeroStats[0].platformBasedSpeeds[0].speed"},
      {"shop.json", "/superHeroesShops/1/superHeroShopStats/1/price", -1600, "superHeroesShops[1].superHeroShopStats[1].price"},
      {"ads-settings.json", "/bannerIds", 5, "bannerIds"},
      // An empty level list once offered "levels 1 to 18446744073709551615".
      {"prefabs/level/LevelMaker.json", "/components/0/levelsData", Json::array(), "components[0].levelsData"},
      {"prefabs/level/LevelMaker.json", "/components/0/smallerLevelDatas", Json::array({"levels/short/000"}),
       "components[0].smallerLevelDatas"},
      {"levels/main/003.json", "/level/superHeroes", 3, "levels/main/003.json: level.superHeroes",
       "prefabs/level/LevelMaker.json"},
      // Once only an error line while the course was laid out, and a race on a shorter course.
      {"levels/main/003.json", "/level/platforms/1", "None", "components[0].levelsData[3]: expected a level whose segments all have a template",
       "prefabs/level/LevelMaker.json"},
      {"materials/Hazard.json", "/color", "red", "materials/Hazard.json: color", "prefabs/segments/FinishPoint.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + c.pointer);
    Json original = Read(c.file);
    Json broken = original;
    broken[Json::json_pointer(c.pointer)] = c.value;
    Write(c.file, broken.dump());
    std::vector<std::string> errors = LoadAsCommandsDo(root_);
    Write(c.file, original.dump());
    ASSERT_FALSE(errors.empty()) << "the broken content loaded";
    std::string file = (root_ / (c.reportedIn ? c.reportedIn : c.file)).string();
    bool named = false;
    for (const std::string& e : errors) named = named || (e.rfind(file + ": ", 0) == 0 && e.find(c.key) != std::string::npos);
    EXPECT_TRUE(named) << errors.front();
  }
}

TEST_F(BrokenContent, APrefabTheSceneIsBuiltFromIsMissing) {
  fs::remove(root_ / "prefabs/ui/Coin.json");
  EXPECT_EQ(LoadAsCommandsDo(root_), std::vector<std::string>{(root_ / "prefabs").string() + ": expected a prefab named \"Coin\""});
}

TEST_F(BrokenContent, DeeplyNestedJsonIsRefusedBeforeItIsBuilt) {
  // A material of 200,000 nested arrays once overflowed the stack when it was copied.
  Json hazard = Read("materials/Hazard.json");
  Write("materials/Hazard.json", std::string(200000, '[') + std::string(200000, ']'));
  std::vector<std::string> errors = LoadAsCommandsDo(root_);
  ASSERT_FALSE(errors.empty());  // first the file, then the prefabs that name the material
  EXPECT_EQ(errors[0], (root_ / "materials/Hazard.json").string() + ": expected arrays and objects nested at most 64 deep");

  // Brackets inside texts are not nesting.
  hazard["note"] = std::string(500, '[');
  Write("materials/Hazard.json", hazard.dump());
  EXPECT_EQ(LoadAsCommandsDo(root_), std::vector<std::string>{});
}

}  // namespace
