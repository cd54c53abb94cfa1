// The level builder: which level it picks, which list it uses, the forms it creates and
// unlocks, the skins, the course it lays out and where it puts the racers.
#include <gtest/gtest.h>

#include <set>

#include "game/data/Prefs.h"
#include "game/level/GameHelper.h"
#include "game/level/LevelMakerHelper.h"
#include "game/level/LevelManager.h"
#include "game/level/level_scene.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace CourseTests;
using AddOns::Prefs;
using Platform::Vector3;

// A segment `length` long on the builder's anatomy: joints, start and finish points.
Platform::Prefab Segment(PlatformType type, float length) {
  // The prefab keeps this callable and runs it when a level is built, long after Segment has
  // returned, so the length is captured by value. The inner helper may capture by reference
  // because it is only used while the callable runs.
  return Platform::Prefab(std::string(EnumName(type)), [length](Platform::GameObject& root) {
    auto child = [&](const char* name, float z) {
      Platform::GameObject* g = Platform::GameObject::Create(name, &root.transform());
      g->transform().SetLocalPosition({0, 0, z});
    };
    child("Start", 0);
    child("End", length);
    // The start point lies 2 into the segment and the final point 2 before its end. In a 30-long
    // segment that is z 2 and z 28, from which the course distances checked below follow.
    child("Player_Start_Position", 2);
    child("Final_Point", length - 2);
    // The helper is added last, so that the named children it looks up already exist whenever that
    // look-up runs.
    root.AddComponent<LevelMakerHelper>();
  });
}

struct LevelBuilder : ::testing::Test {
  Platform::Prefab road = Segment(PlatformType::SmallRoad, 30);
  Platform::Prefab finish = Segment(PlatformType::FinishPoint, 30);
  // Plain pointers to the two members above: those must be declared first and live as long as any
  // scene that builds from this list.
  std::vector<const Platform::Prefab*> templates{&road, &finish};

  // A list of `count` levels (index 0 the unused placeholder), each offering `forms`.
  static std::vector<LevelData> List(int count, std::vector<SuperHeroType> forms = {SuperHeroType::Boy}) {
    // All the levels have the same three segments and differ only in their number, so a test tells
    // levels apart by index and lists by length. List(3) holds indices 0 to 2, of which 1 and 2
    // can be played.
    std::vector<LevelData> list;
    for (int i = 0; i < count; ++i) {
      list.push_back(MakeLevel(forms, {PlatformType::SmallRoad, PlatformType::SmallRoad, PlatformType::FinishPoint}));
      list.back().level.levelNo = i;
    }
    return list;
  }
};

TEST_F(LevelBuilder, PicksTheLevelFromTheSavedProgress) {
  struct Case {
    const char* name;
    int current, previous;  // -1: not stored
    int levels;
    // A previous index equal to the current one means the level was won, so 4 and 4 build 5; 4 and
    // 3 mean it was not, so 4 is built again. Twenty levels end at index 19, so a current index of
    // 20 is off the list. Any level from 1 to 18 is then accepted, which leaves out the
    // placeholder and the last index.
    int lo, hi;  // the index built lies in [lo, hi]
  } cases[] = {
      {"fresh install", -1, -1, 10, 1, 1},
      {"after a win at 4", 4, 4, 10, 5, 5},
      {"a loss at 4 replays it", 4, 3, 10, 4, 4},
      {"past the end of 20 levels", 20, 19, 20, 1, 18},
  };
  for (const Case& c : cases) {
    // A case with a single right answer needs one seed. The case with a range runs with 12 seeds,
    // since the level picked there may change with the seed.
    for (std::uint64_t seed = 1; seed <= (c.lo == c.hi ? 1u : 12u); ++seed) {
      SCOPED_TRACE(c.name);
      LevelScene level(false, seed);
      // Progress has to be stored before Build, which reads it. A value of -1 skips the write, so
      // that the builder meets a missing entry rather than a stored -1.
      if (c.current >= 0) Prefs::SetCurrentLevelIndexPlaying(c.current);
      if (c.previous >= 0) Prefs::SetPreviousLevelIndexCompleted(c.previous);
      level.Build(List(c.levels), templates);
      int built = level.scene.builder->currentLevelIndex;
      EXPECT_GE(built, c.lo);
      EXPECT_LE(built, c.hi);
      // The build also writes its choice back: after a win at 4 the stored index becomes 5, and
      // the level manager's stage follows it. The player level is a separate number, taken from
      // the user level and not from the index.
      EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), built);
      EXPECT_EQ(LevelManager::currentStageId, built);
      EXPECT_EQ(LevelManager::currentPlayerLevel, Prefs::UserLev());
    }
  }
}

TEST_F(LevelBuilder, TheExperimentsChooseTheList) {
  struct Case {
    bool shortLevels;
    int faster;
    // The faster list wins over the short one when both are on: short with 2 gives 6 levels, not
    // 4. A value of 4 has no faster list, so the short setting decides and gives 4.
    std::size_t expected;  // the lists differ in length: 3 main, 4 short, 5/6/7 faster
  } cases[] = {{false, 0, 3}, {true, 0, 4}, {false, 1, 5}, {true, 2, 6}, {false, 3, 7}, {true, 4, 4}};
  for (const Case& c : cases) {
    Tests::RaceScene scene({});
    Prefs::SetABTest_Short_Levels(c.shortLevels);
    Prefs::SetABTest_Faster_Unlock_Progression(c.faster);
    Platform::GameObject* g = scene.engine.CreateObject("Builder");
    // The object stays inactive while the lists are filled, so that the builder wakes at
    // SetActive(true) with all of them in place. On an active object it would make its choice
    // before there was anything to choose from.
    g->SetActive(false);
    auto* builder = g->AddComponent<LevelMakerManager>();
    builder->levelsData = List(3);
    builder->smallerLevelDatas = List(4);
    builder->fasterProgressionLevelDatas1 = List(5);
    builder->fasterProgressionLevelDatas2 = List(6);
    builder->fasterProgressionLevelDatas3 = List(7);
    g->SetActive(true);
    // The chosen list replaces levelsData itself, so its length tells which one won: with 3 it
    // goes from 3 levels to 7.
    EXPECT_EQ(builder->levelsData.size(), c.expected) << c.shortLevels << " " << c.faster;
    EXPECT_TRUE(builder->useAI);
  }
}

TEST_F(LevelBuilder, SupermanJoinsThePlayerFromLevelThree) {
  // The two user levels lie on either side of the threshold. The level offers only Boy and
  // Spiderman, so a Superman in the player's slot can only come from the user level.
  for (int userLev : {2, 3}) {
    LevelScene level;
    Prefs::SetUserLev(userLev);
    level.Build(List(5, {SuperHeroType::Boy, SuperHeroType::Spiderman}), templates);
    auto slot = static_cast<std::size_t>(SuperHeroType::Superman);
    EXPECT_EQ(static_cast<bool>(level.scene.player->superHeroes[slot]), userLev >= 3) << userLev;
    for (auto* rival : level.scene.rivals) EXPECT_FALSE(rival->superHeroes[slot]) << "only for the player";
  }
}

TEST_F(LevelBuilder, CreatesTheOfferedFormsOnEveryRacerAndUnlocksThemForThePlayer) {
  LevelScene level;
  level.Build(List(3, {SuperHeroType::Boy, SuperHeroType::Spiderman}), templates);
  for (auto* racer : std::vector{level.scene.player, level.scene.rivals[0], level.scene.rivals[2]}) {
    for (SuperHeroType f : {SuperHeroType::Boy, SuperHeroType::Spiderman}) {
      auto* form = racer->superHeroes[static_cast<std::size_t>(f)].Get();
      ASSERT_NE(form, nullptr) << EnumName(f);
      // A form hangs under the racer's first child, not under the racer itself; the replay test
      // below counts the forms there.
      EXPECT_EQ(form->transform().parent(), racer->transform().GetChild(0));
    }
    EXPECT_FALSE(racer->superHeroes[static_cast<std::size_t>(SuperHeroType::Hulk)]);
  }
  // Both forms were offered, but only Spiderman's stored level moves to 0, which marks him as
  // unlocked; Boy's stays at -1.
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Spiderman), 0);
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Boy), -1) << "Boy is never changed";
  EXPECT_EQ(level.scene.builder->availableSuperHeroes, (std::vector{SuperHeroType::Boy, SuperHeroType::Spiderman}));

  // An unlocked, upgraded form keeps its level.
  Prefs::SetHeroLevel(SuperHeroType::Spiderman, 4);
  // The offered forms are unlocked at every build, so unlocking must do no harm when repeated.
  // Writing 0 regardless would throw away the level 4 stored just above.
  LevelMakerManager::UnlockCharacters(SuperHeroType::Spiderman);
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Spiderman), 4);
}

TEST_F(LevelBuilder, LaysSegmentsEndToEndAndPutsTheRacersOnTheStartLine) {
  LevelScene level;
  level.Build(List(3), templates);
  const auto& segments = level.course->gameObject().children();
  ASSERT_EQ(segments.size(), 3u);
  // Each segment starts where the one before it ends, so the three 30-long segments stand at z 0,
  // 30 and 60.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(segments[i]->transform().position(), Vector3(0, 0, 30.0f * i));
  EXPECT_EQ(segments[2]->name(), "FinishPoint");
  Vector3 start = level.course->startPoint->position();
  EXPECT_EQ(start, Vector3(0, 0, 2));
  // The last segment stands at 60 and its final point is 28 into it, which gives 88.
  EXPECT_EQ(level.course->finishPoint->position(), Vector3(0, 0, 88));
  EXPECT_EQ(level.scene.player->transform().position(), start);
  const auto& lanes = level.scene.level->aiStartingPoint;
  // The rivals wait ahead of the player, 7 apart: with the start at z 2 they stand at 9, 16 and
  // 23. Their x comes from their own lane and their height from the start point.
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_EQ(level.scene.rivals[k]->transform().position(),
              Vector3(lanes[k]->position().x, start.y, start.z + 7.0f * static_cast<float>(k + 1)));
  // The distance runs from start point to finish point, 88 - 2, and not over the full 90 of the
  // segments.
  EXPECT_FLOAT_EQ(level.scene.level->totalDistance, 86);
}

// The failed level's replay builds in place: the new course's points are known at once,
// although the old segments go only at the end of the frame.
TEST_F(LevelBuilder, ReplayBuildsTheSameLevelInPlaceWhileTheOldCourseGoes) {
  LevelScene level;
  level.Build(List(3), templates);
  // This pointer and the next are kept only to be compared. The rebuild gets rid of what they
  // point to, so they must not be dereferenced after it.
  auto* firstForm = level.scene.player->superHeroes[0].Get();
  Platform::Transform* oldStart = level.course->startPoint.Get();
  level.Rebuild();
  EXPECT_EQ(level.course->gameObject().children().size(), 6u) << "old and new side by side in this frame";
  EXPECT_NE(level.course->startPoint.Get(), oldStart);
  level.scene.driver.Step();
  EXPECT_EQ(level.course->gameObject().children().size(), 3u);
  // A reference to a destroyed object tests as false, so this would fail if the rebuild had taken
  // its start point from a segment that was on its way out.
  EXPECT_TRUE(level.course->startPoint);
  EXPECT_NE(level.scene.player->superHeroes[0].Get(), firstForm);
  EXPECT_EQ(level.scene.player->transform().GetChild(0)->childCount(), 1) << "the old form copy went";
}

TEST_F(LevelBuilder, DressesTheSkinsTheRecordsWear) {
  LevelScene level;
  Prefs::SkinRecord record{1, 2, -1, -1, -1, -1};  // slot 1 worn
  Prefs::SetSkinRecord(SuperHeroType::Spiderman, record);
  level.Build(List(3, {SuperHeroType::Boy, SuperHeroType::Spiderman}), templates);
  auto* form = level.scene.player->superHeroes[static_cast<std::size_t>(SuperHeroType::Spiderman)].Get();
  ASSERT_EQ(form->skins.size(), 4u);
  // The worn slot and the model are different things: slot 1 shows model 0, and its look comes
  // from the colours in entry 1 of the shop stats, checked below.
  EXPECT_TRUE(form->skins[0]->activeSelf());
  for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(form->skins[i]->activeSelf());
  // Without authored materials nothing is recoloured; with them the record's colours apply.
  auto variation = std::make_shared<Platform::Material>("HeroVariation");
  // Hue and saturation are given but value is left out on purpose, so that the check for a missing
  // property has something to test.
  variation->SetFloat("_HSV_H", 0);
  variation->SetFloat("_HSV_S", 1);
  level.scene.builder->variationMaterial = variation;
  // The first build ran without a material, so the skins have to be dressed again for the new one
  // to take effect.
  level.scene.builder->UpdateSuperHeroesSkin();
  const SuperHeroShopStats& colours =
      level.scene.gameManager->superHeroesShopData.GetSuperHeroShop(SuperHeroType::Spiderman)->superHeroShopStats[1];
  EXPECT_FLOAT_EQ(variation->GetFloat("_HSV_H"), colours.hue);
  EXPECT_FLOAT_EQ(variation->GetFloat("_HSV_S"), colours.saturation);
  EXPECT_FALSE(variation->HasProperty("_HSV_V")) << "a property the material lacks is not added";
  auto* mesh = form->skins[0]->GetComponentInChildren<Platform::SkinnedMeshRenderer>(true);
  ASSERT_NE(mesh, nullptr);
  // The mesh wears this very material object, not a copy, so the colours written to it show on the
  // model.
  EXPECT_EQ(mesh->sharedMaterial(), variation);
  // A computer racer wears one of its skins: exactly one model of the form is on.
  auto* rival = level.scene.rivals[0]->superHeroes[static_cast<std::size_t>(SuperHeroType::Spiderman)].Get();
  int on = 0;
  for (const auto& skin : rival->skins) on += skin->activeSelf();
  EXPECT_EQ(on, 1);
}

TEST_F(LevelBuilder, TheHintShowsTheBestOfferedFormWhenTheExperimentIsOn) {
  for (bool on : {true, false}) {
    LevelScene level;
    AddOns::Prefs::SetABTest_ShowConversionIndicator(on);
    // Building_Set_A names Spiderman, then Ironman, first; Flash roads name Flash first.
    std::vector<const Platform::Prefab*> shipped{Tests::ShippedContent().GetPrefab("MediumRoad"),
                                                 Tests::ShippedContent().GetPrefab("Building_Set_A"),
                                                 Tests::ShippedContent().GetPrefab("FinishPoint")};
    // The scene is put together by hand here because the icons must be replaced after the
    // interface exists and before the level is built.
    level.scene.Build();
    level.scene.ui->superHeroUiIcons.clear();
    // One icon for each form, in the order of the enum, so that a form's number finds its own
    // icon.
    for (SuperHeroType f : EnumTraits<SuperHeroType>::values) level.scene.ui->superHeroUiIcons.push_back(std::string(EnumName(f)) + "Icon");
    level.course = level.scene.engine.CreateObject("Course")->AddComponent<LevelHelper>();
    level.scene.builder->levelHelper = level.course;
    level.scene.builder->segmentTemplates = shipped;
    // Three equal levels, so the course is the same whichever playable index the builder picks.
    level.scene.builder->levelsData =
        std::vector<LevelData>(3, MakeLevel({SuperHeroType::Boy, SuperHeroType::Ironman},
                                            {PlatformType::MediumRoad, PlatformType::Building_Set_A, PlatformType::FinishPoint}));
    level.Rebuild();
    auto* building = level.course->gameObject().children()[1]->GetComponent<LevelMakerHelper>();
    auto* road = level.course->gameObject().children()[0]->GetComponent<LevelMakerHelper>();
    EXPECT_EQ(building->canvasObject->activeSelf(), on);
    if (!on) continue;
    // The hint takes the first of the segment's best forms that the level offers. Only Boy and
    // Ironman are offered, so Spiderman is passed over and each image shows Ironman.
    for (const auto& image : building->indicatorImages) EXPECT_EQ(image->sprite(), "IronmanIcon") << "Spiderman is not offered";
    for (const auto& image : road->indicatorImages) EXPECT_EQ(image->sprite(), "") << "none of the road's first three is offered";
  }
}

TEST_F(LevelBuilder, LevelCaptionsFollowTheBuild) {
  LevelScene level;
  auto* caption = level.scene.engine.CreateObject("Caption")->AddComponent<Platform::Text>();
  // The list below has only three levels, so a 6 in the caption can come from the user level alone
  // and not from the index built.
  AddOns::Prefs::SetUserLev(6);
  level.scene.Build();
  level.scene.ui->gameplayLevelText = caption;
  level.course = level.scene.engine.CreateObject("Course")->AddComponent<LevelHelper>();
  level.scene.builder->levelHelper = level.course;
  level.scene.builder->segmentTemplates = templates;
  level.scene.builder->levelsData = List(3);
  level.Rebuild();
  EXPECT_EQ(caption->text(), "");
  // The caption is not written during the build itself; a little time has to pass first, and 0.15
  // seconds is enough.
  level.scene.driver.RunSeconds(0.15);
  EXPECT_EQ(caption->text(), "关卡 6");
}

TEST_F(LevelBuilder, OneGameHelperOutlivesSceneLoads) {
  Platform::Engine engine;
  Platform::HeadlessDriver driver{engine};
  Platform::GameObject* parent = engine.CreateObject("Parent");
  // The helper is created under a parent on purpose, to show that it moves itself to the root,
  // where the removal of a parent can no longer take it along.
  auto* first = engine.CreateObject("Helper", &parent->transform())->AddComponent<GameHelper>();
  EXPECT_EQ(GameHelper::Instance, first);
  EXPECT_EQ(first->transform().parent(), nullptr) << "detached from its parent";
  Platform::GameObject* second = engine.CreateObject("Helper2");
  second->AddComponent<GameHelper>();
  // The copy is gone only after the frame has been stepped, so the look-up by name has to wait for
  // it.
  driver.Step();
  EXPECT_EQ(GameHelper::Instance, first);
  EXPECT_EQ(engine.Find("Helper2"), nullptr) << "the copy removed itself";
}

}  // namespace
