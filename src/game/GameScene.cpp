/*
 * Assembles the race scene from objects made in code and prefabs of the content library, and
 * checks that content separately. SceneAssembly::Build goes from the lasting services through game
 * data, camera, level, racers and UI to the level builder, which needs the computer racers made
 * before it. Content errors do not stop the assembly: they are logged and added to the caller's
 * list, and a racer or builder that cannot be had is left null in the GameScene. RegisterGameScene
 * gives the engine the functions that build its two scenes.
 */
#include "game/GameScene.h"

#include <string>

#include "game/data/GameLayers.h"
#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/AdsSetting.h"
#include "game/monetization/ads/AudioAdsManager.h"
#include "game/monetization/events/ABTester.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/HapticsManager.h"
#include "game/presentation/SoundDirector.h"
#include "game/racers/EnemyAIManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/GameUiBuilder.h"
#include "game/ui/UIManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace {

using KorvaneMonetization::AdsManagement::AdsManager;
using KorvaneMonetization::AdsManagement::AdsSetting;
using KorvaneMonetization::AdsManagement::AudioAdsManager;
using KorvaneMonetization::EventsTracking::ABTester;
using KorvaneMonetization::EventsTracking::EventsTracker;

// The start line: the player in the middle lane, the computer racers beside and ahead of it
// (the builder moves each racer to its lane).
constexpr float kStartZ = 2;
// The x of the computer racers' starting points. LevelRun makes one point per entry, here (-3, 0,
// 2), (3, 0, 2) and (5, 0, 2).
constexpr float kComputerLanes[] = {-3, 3, 5};

// Made for a single Build call. It holds only references, so the engine, the library and the error
// list must outlive it.
class SceneAssembly {
 public:
  SceneAssembly(Platform::Engine& engine, const Platform::ContentLibrary& library,
                std::vector<Platform::ContentError>& errors)
      : engine_(engine), library_(library), errors_(errors) {}

  GameScene Build() {
    // The same layer on both sides: racers pass through one another.
    Platform::Physics::IgnoreLayerCollision(GameLayers::Racer, GameLayers::Racer);
    AddOns::Prefs::CreateHeroLevelListIfMissing();
    Services();

    GameScene scene;
    scene.gameManager = engine_.CreateObject("GameManager")->AddComponent<GameManager>();
    // A list of its own, because Report logs all it is given; passing errors_ itself would mix in
    // what earlier steps left there.
    std::vector<Platform::ContentError> dataErrors;
    scene.gameManager->LoadAssets(library_, dataErrors);
    Report(dataErrors);

    // The race camera: what it sees is what a front-end draws and what sets bombs off.
    Platform::GameObject* rig = engine_.CreateObject("CameraRig");
    rig->SetTag(std::string(Platform::Camera::kMainCameraTag));
    rig->transform().SetPosition({0, 10, -15});
    rig->AddComponent<Platform::Camera>();
    scene.camera = rig->AddComponent<CameraController>();

    scene.level = LevelRun();
    scene.player = PlayerRacer();
    // PlayerRacer gives null both for a missing prefab and for one without the controller; the
    // camera's target is then left as it was.
    if (scene.player) scene.camera->target = &scene.player->transform();
    scene.computerRacers = ComputerRacers();

    std::vector<Platform::ContentError> layoutErrors;
    UiLayout layout = UiLayout::Load(library_, layoutErrors);
    Report(layoutErrors);
    // Never null, since BuildGameUi returns a reference. The layout is used even when loading it
    // reported errors.
    scene.ui = &BuildGameUi(engine_, layout, &library_);

    // Last, because the builder wakes and builds inside this call, when the level, the racers and
    // the UI are already there.
    scene.builder = Builder(scene.computerRacers);
    return scene;
  }

 private:
  // The services that live across loads; a later load finds them in place.
  void Services() {
    if (!EventsTracker::Instance) Persistent("EventsTracker")->AddComponent<EventsTracker>();
    if (!AdsManager::Instance) {
      AdsSetting settings;
      std::vector<Platform::ContentError> read;
      // The settings are moved into the component only when they load. Otherwise the errors are
      // reported and the manager is still made, so its Instance check holds either way.
      if (AdsSetting::Load(library_, AdsSetting::DefaultAssetName, settings, read)) {
        Persistent("AdsManager")->AddComponent<AdsManager>(std::move(settings));
      } else {
        Report(read);
        Persistent("AdsManager")->AddComponent<AdsManager>();  // logs that it has no settings
      }
    }
    if (!ABTester::Instance) Persistent("ABTester")->AddComponent<ABTester>();
    if (!AudioAdsManager::Instance) Persistent("AudioAdsManager")->AddComponent<AudioAdsManager>();
    if (!SoundDirector::Instance) FromPrefab("SoundDirector");
    if (!HapticsManager::inst) {
      // A missing prefab is still reported here, but a bare object with the component takes its
      // place. SoundDirector above has no such fallback.
      if (!FromPrefab("HapticsManager")) engine_.CreateObject("HapticsManager")->AddComponent<HapticsManager>();
    }
  }

  LevelManager* LevelRun() {
    Platform::GameObject* object = engine_.CreateObject("Level");
    // Kept off while it is wired, so that LevelManager has its starting points by the time it
    // wakes.
    object->SetActive(false);
    auto* level = object->AddComponent<LevelManager>();
    level->playerStartingPoint = Point(*object, "PlayerStart", 0);
    for (float x : kComputerLanes) level->aiStartingPoint.emplace_back(Point(*object, "AiStart", x));
    object->SetActive(true);
    return level;
  }

  // Switched on before the builder, which gives it the level's forms.
  TX::Structure::SuperHeroController* PlayerRacer() {
    Platform::GameObject* racer = FromPrefab("Racer", false);
    if (!racer) return nullptr;
    auto* controller = racer->GetComponent<TX::Structure::SuperHeroController>();
    // Set before the racer is switched on, so that the controller already knows it is the
    // player's. Without a controller the racer still enters the scene, but null is returned.
    if (controller) controller->isPlayer = true;
    racer->transform().SetPosition({0, 0, kStartZ});
    racer->SetActive(true);
    return controller;
  }

  TX::Structure::EnemyAIManager* ComputerRacers() {
    Platform::GameObject* object = FromPrefab("ComputerRacers");
    return object ? object->GetComponent<TX::Structure::EnemyAIManager>() : nullptr;
  }

  LevelMakerManager* Builder(TX::Structure::EnemyAIManager* computerRacers) {
    const Platform::Prefab* prefab = library_.GetPrefab("LevelMaker");
    if (!prefab) {
      Missing("LevelMaker", "the level builder prefab");
      return nullptr;
    }
    // Made under a switched-off holder so that it wakes (and builds) only once it knows the
    // computer racers; leaving the holder switches it on.
    Platform::GameObject* holder = engine_.CreateObject("LevelMakerHolder");
    holder->SetActive(false);
    Platform::GameObject* object = prefab->Instantiate(&holder->transform());
    auto* builder = object ? object->GetComponent<LevelMakerManager>() : nullptr;
    // Must come before the builder leaves the holder, as it wakes then. Without computer racers
    // the field keeps the prefab's own value.
    if (builder && computerRacers) builder->aIManager = computerRacers;
    // Out of the holder before that is destroyed, since a child goes with its parent.
    if (object) object->transform().SetParent(nullptr);
    Platform::Destroy(holder);
    return builder;
  }

  Platform::GameObject* Persistent(std::string name) { return engine_.CreateObject(std::move(name)); }

  // An instance of the shipped prefab `name`, or null (reported) when there is none.
  Platform::GameObject* FromPrefab(const std::string& name, bool active = true) {
    const Platform::Prefab* prefab = library_.GetPrefab(name);
    if (!prefab) {
      Missing(name, "a shipped prefab");
      return nullptr;
    }
    Platform::GameObject* object = prefab->Instantiate();
    // With `active` false the instance is left as Instantiate gives it, so that the caller can
    // finish its setup and then switch it on.
    if (object && active) object->SetActive(true);
    return object;
  }

  // A child of `parent`, so the returned transform lasts no longer than that object.
  Platform::Transform* Point(Platform::GameObject& parent, std::string name, float x) {
    Platform::GameObject* g = engine_.CreateObject(std::move(name), &parent.transform());
    g->transform().SetPosition({x, 0, kStartZ});
    return &g->transform();
  }

  void Missing(const std::string& asset, std::string expected) {
    Report({{asset, "", std::move(expected)}});
  }
  // The one way errors reach errors_, so that whatever the caller receives has been logged too.
  // Give it each list once, or its entries appear twice.
  void Report(const std::vector<Platform::ContentError>& found) {
    for (const Platform::ContentError& e : found) {
      Platform::Log::Error("GameScene: " + e.Message());
      errors_.push_back(e);
    }
  }

  Platform::Engine& engine_;
  const Platform::ContentLibrary& library_;
  std::vector<Platform::ContentError>& errors_;
};

}  // namespace

GameScene BuildGameScene(Platform::Engine& engine, const Platform::ContentLibrary& library,
                         std::vector<Platform::ContentError>& errors) {
  return SceneAssembly(engine, library, errors).Build();
}

// Needs no engine and creates no objects, so it can run before a scene is built. An empty result
// means that nothing was found wrong.
std::vector<Platform::ContentError> CheckGameContent(const Platform::ContentLibrary& library) {
  std::vector<Platform::ContentError> errors;
  // The prefabs the scene is built from (the haptics manager has a stand-in made in code).
  for (const char* name : {"SoundDirector", "Racer", "ComputerRacers", "LevelMaker", "Coin"})
    if (!library.GetPrefab(name))
      errors.push_back({(library.root() / "prefabs").string(), "", "a prefab named \"" + std::string(name) + "\""});
  // These and the settings below are read for their errors alone; the values are dropped on
  // return.
  SuperHeroesData heroes;
  SuperHeroesShopData shop;
  GameManager::ReadAssets(library, GameManager::DefaultHeroesAsset, GameManager::DefaultShopAsset, heroes, shop, errors);
  AdsSetting settings;
  AdsSetting::Load(library, AdsSetting::DefaultAssetName, settings, errors);
  UiLayout::Load(library, errors);
  return errors;
}

void RegisterGameScene(Platform::Engine& engine, const Platform::ContentLibrary& library) {
  // The library is captured by reference and used at each load, so it must outlive the
  // registration. The error list is dropped after the build, as Report has already logged its
  // entries.
  engine.RegisterScene(GameScene::kBuildIndex, "Game", [&library](Platform::Engine& e) {
    std::vector<Platform::ContentError> errors;
    BuildGameScene(e, library, errors);
  });
  engine.RegisterScene(GameScene::kArcadeIdleBuildIndex, "ArcadeIdle", [](Platform::Engine& e) { BuildArcadeIdleScene(e); });
}
