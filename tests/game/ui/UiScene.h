// The game scene's screens for the UI tests: the shipped content, an in-memory preference
// store, the game data, the level run and the level builder with a small level list, the
// player's racer on a long road, and the UI tree as the game builds it. Scene 0 is
// registered as this same scene, so a reload builds it again from the stored progress.
//
// Ads go through ScriptedAds, a stand-in for the ad networks: it grants or refuses each
// rewarded ad (at once, or when the test answers) and records what was asked for.
#pragma once

#include <functional>
#include <vector>

#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/GameUiBuilder.h"
#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UIManager.h"
#include "support/CourseFixture.h"
#include "support/RaceScene.h"

namespace Tests {

struct ScriptedAds {
  using Location = ScreenAds::AdCallLocation;
  bool grant = true;
  bool answerLater = false;  // keep the callbacks until Answer
  bool gapOver = true;
  std::vector<Location> rewarded;
  std::vector<Location> interstitials;
  std::vector<ScreenAds::RewardCallback> pending;
  int gapSeconds = -1;
  int audioStarts = 0;

  ScriptedAds() {
    ScreenAds& hooks = ScreenAds::Current();
    hooks.playRewardedAd = [this](Location where, ScreenAds::RewardCallback userReward) {
      rewarded.push_back(where);
      if (answerLater) pending.push_back(std::move(userReward));
      else if (userReward) userReward(grant);
    };
    hooks.playInterstitialAd = [this](Location where) { interstitials.push_back(where); };
    hooks.adsGapOver = [this] { return gapOver; };
    hooks.setInterstitialGap = [this](int seconds) { gapSeconds = seconds; };
    hooks.audioAdsStarting = [this] { ++audioStarts; };
  }
  ~ScriptedAds() { ScreenAds::Reset(); }
  ScriptedAds(const ScriptedAds&) = delete;
  ScriptedAds& operator=(const ScriptedAds&) = delete;

  void Answer(bool earned) {
    auto callbacks = std::move(pending);
    pending.clear();
    for (auto& cb : callbacks)
      if (cb) cb(earned);
  }
};

// One level of the test list.
inline LevelData MakeLevel(std::vector<SuperHeroType> forms, SuperHeroType earned = SuperHeroType::Boy,
                           Platform::Vector2 progression = {}) {
  LevelData d;
  d.level.superHeroes = std::move(forms);
  d.level.platforms = {PlatformType::SmallRoad};
  d.level.superHeroProgressionStat.superHeroType = earned;
  d.level.superHeroProgressionStat.superHeroProgression = progression;
  return d;
}

class UiScene {
 public:
  explicit UiScene(std::uint64_t seed = 1) {
    Platform::PreferenceStore::SetCurrent(&store);
    Platform::Random::InitState(seed);
    ShippedContent();
    engine.RegisterScene(0, "Game", [this](Platform::Engine&) {
      ++loads;
      Make();
    });
  }
  ~UiScene() { Platform::PreferenceStore::SetCurrent(nullptr); }
  UiScene(const UiScene&) = delete;
  UiScene& operator=(const UiScene&) = delete;

  Platform::MemoryPreferenceStore store;
  ScriptedAds ads;
  Platform::Engine engine;
  Platform::HeadlessDriver driver{engine};
  // Level index i of the list; index 0 is never chosen by the builder.
  std::vector<LevelData> levels = {MakeLevel({SuperHeroType::Boy, SuperHeroType::Spiderman}),
                                   MakeLevel({SuperHeroType::Boy, SuperHeroType::Spiderman}),
                                   MakeLevel({SuperHeroType::Boy, SuperHeroType::Spiderman, SuperHeroType::Ironman}),
                                   MakeLevel({SuperHeroType::Boy, SuperHeroType::Spiderman, SuperHeroType::Ironman,
                                              SuperHeroType::Aquaman})};
  bool withPlayer = true;
  int loads = 0;

  GameManager* gameManager = nullptr;
  LevelManager* level = nullptr;
  LevelMakerManager* builder = nullptr;
  UIManager* ui = nullptr;
  TX::Structure::SuperHeroController* player = nullptr;

  // Builds the scene (as a load of scene 0 does) and runs its first frame.
  void Build() {
    engine.LoadScene(0);
    driver.Step();
  }
  void Run(double seconds) { driver.RunSeconds(seconds); }
  bool RunUntil(const std::function<bool()>& done, double seconds) { return driver.RunUntil(done, seconds); }
  void SkipSplash() {
    if (ui) ui->SplashScreenEnded();
  }

 private:
  void Make() {
    gameManager = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    std::vector<Platform::ContentError> errors;
    gameManager->LoadAssets(ShippedContent(), errors);

    Platform::GameObject* levelObject = engine.CreateObject("Level");
    levelObject->SetActive(false);
    level = levelObject->AddComponent<LevelManager>();
    Platform::GameObject* start = engine.CreateObject("PlayerStart", &levelObject->transform());
    start->transform().SetPosition({0, 0, 2});
    level->playerStartingPoint = &start->transform();
    level->totalDistance = 400;
    levelObject->SetActive(true);

    Platform::GameObject* builderObject = engine.CreateObject("LevelMaker");
    builderObject->SetActive(false);
    builder = builderObject->AddComponent<LevelMakerManager>();
    builder->levelsData = levels;
    builderObject->SetActive(true);
    builder->useAI = false;
    builder->GenerateLevelSoBasedAtOnce();

    player = nullptr;
    if (withPlayer) {
      CourseFixture course(engine);
      course.Road(2000);
      const Platform::Prefab* prefab = ShippedContent().GetPrefab("Racer");
      Platform::GameObject* racer = prefab->Instantiate();
      player = racer->GetComponent<TX::Structure::SuperHeroController>();
      player->isPlayer = true;
      Platform::Transform* heroes = racer->transform().GetChild(0);
      for (SuperHeroType f : EnumTraits<SuperHeroType>::values) {
        const SuperHeroShop* shop = gameManager->superHeroesShopData.GetSuperHeroShop(f);
        if (!shop || !shop->superHero) continue;
        player->superHeroes[static_cast<std::size_t>(f)] =
            shop->superHero->Instantiate(heroes)->GetComponent<TX::Structure::SuperHero>();
      }
      racer->transform().SetPosition({0, 0, 2});
      racer->SetActive(true);
    }

    std::vector<Platform::ContentError> layoutErrors;
    UiLayout layout = UiLayout::Load(ShippedContent(), layoutErrors);
    layout.lookUpCountry = false;
    ui = &BuildGameUi(engine, layout, &ShippedContent());
  }
};

}  // namespace Tests
