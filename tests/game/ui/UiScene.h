// The game scene's screens for the UI tests: the shipped content, an in-memory preference
// store, the game data, the level run and the level builder with a small level list, the
// player's racer on a long road, and the UI tree as the game builds it. Scene 0 is
// registered as this same scene, so a reload builds it again from the stored progress.
//
// Without an ads manager every rewarded ad is refused at once; UiAdsRun puts the real ads
// manager on the simulated networks into the scene.
#pragma once

#include <functional>
#include <vector>

#include "support/Splash.h"
#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/GameUiBuilder.h"
#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/UIManager.h"
#include "support/AdsRun.h"
#include "support/CourseFixture.h"
#include "support/RaceScene.h"

namespace Tests {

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
    Tests::EndSplash();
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

// The screens on the real ads manager over the simulated networks: quick starts and loads,
// full-screen ads on screen for kAdSeconds, rewarded ads granted until Grant(false).
struct UiAdsRun : TestSupport::AdsRun {
  static constexpr double kAdSeconds = 0.5;
  using AdCallLocation = KorvaneMonetization::EventsTracking::AdCallLocation;

  UiAdsRun() {
    for (auto* network : {&services.admob, &services.applovin}) {
      network->rewarded.showDuration = kAdSeconds;
      network->interstitial.showDuration = kAdSeconds;
      network->appOpen.fillRate = 0;
    }
  }

  // The scene's engine with the simulated services and the ads manager; Build() it next.
  UiScene& Scene() {
    uiScene = std::make_unique<UiScene>();
    auto& offlineServices = uiScene->engine.AddSystem(std::make_unique<Sim::OfflineAnalytics>(dir.path(), analytics));
    sim = &uiScene->engine.AddSystem(std::make_unique<Sim::OfflineAds>(dir.path(), services, &offlineServices.clock()));
    adsManager = uiScene->engine.CreateObject("AdsManager")->AddComponent<AdsManager>(ads);
    return *uiScene;
  }
  // Whether the networks grant the rewarded ads shown from now on.
  void Grant(bool earned) {
    sim->admob().settings().rewarded.rewardCompletion = earned ? 1 : 0;
    sim->applovin().settings().rewarded.rewardCompletion = earned ? 1 : 0;
  }
  // Runs until the full-screen ad on screen has closed and its answer arrived.
  void RunAd() { uiScene->Run(kAdSeconds + 0.2); }
  // Interstitials the networks showed (each network names the format its own way).
  std::size_t InterstitialsShown() const {
    std::size_t shown = 0;
    for (const TestSupport::JsonLine& line : Lines("admob"))
      shown += line.value("call", std::string()) == "show" && line.value("format", std::string()) == "interstitial";
    for (const TestSupport::JsonLine& line : Lines("applovin"))
      shown += line.value("call", std::string()) == "show" && line.value("format", std::string()) == "INTER";
    return shown;
  }

  std::unique_ptr<UiScene> uiScene;
  Sim::OfflineAds* sim = nullptr;
  AdsManager* adsManager = nullptr;
};

}  // namespace Tests
