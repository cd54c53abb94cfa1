// The shared scene of the racer tests and benchmarks: every component type registered, the
// shipped content loaded once, an in-memory preference store, the scene-wide objects a race
// needs (game data, main interface with its HUD of hero buttons, sound, haptics, camera rig,
// level run, level builder), a course fixture and the racers made from the shipped racer and
// form prefabs, the way the level builder makes them.
//
//   Tests::RaceScene scene({SuperHeroType::Boy, SuperHeroType::Spiderman});
//   scene.course.Road(40);                     // lay the course first
//   scene.Build();                             // objects, racers, first frame
//   scene.StartRace();                         // every racer in its first form
//   scene.driver.RunSeconds(2);
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "CourseFixture.h"
#include "game/GameComponents.h"
#include "game/data/GameLayers.h"
#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/HapticsManager.h"
#include "game/presentation/SoundDirector.h"
#include "game/racers/EnemyAIManager.h"
#include "game/racers/SuperHero.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/UIManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"

namespace Tests {


// The shipped content, loaded once for the whole test run, and what loading it reported.
struct ShippedContentState {
  Platform::ContentLibrary library;
  std::vector<Platform::ContentError> errors;
};
inline ShippedContentState& Shipped() {
  static ShippedContentState state;
  static const bool loaded = [] {
    ::RegisterGameComponents();
    state.errors = state.library.Load(Platform::ContentLibrary::DefaultRoot());
    return true;
  }();
  (void)loaded;
  return state;
}
inline Platform::ContentLibrary& ShippedContent() { return Shipped().library; }

// Runs a callback at every physics step (created after the racers, so it sees their step).
class StepHook : public Platform::Behaviour {
 public:
  std::function<void()> each;
  std::string_view TypeName() const override { return "StepHook"; }
  void FixedUpdate() override {
    if (each) each();
  }
};

class RaceScene {
 public:
  static constexpr int kHudButtons = 5;
  static constexpr float kStartZ = 2;

  // `forms`: the level's offered forms in HUD order. `computerRacers`: with the shipped three.
  explicit RaceScene(std::vector<SuperHeroType> forms, bool computerRacers = false, std::uint64_t seed = 1)
      : forms_(std::move(forms)), withRivals_(computerRacers) {
    Platform::PreferenceStore::SetCurrent(&store);
    Platform::Random::InitState(seed);
    ShippedContent();
  }
  ~RaceScene() { Platform::PreferenceStore::SetCurrent(nullptr); }
  RaceScene(const RaceScene&) = delete;
  RaceScene& operator=(const RaceScene&) = delete;

  Platform::MemoryPreferenceStore store;
  Platform::Engine engine;
  Platform::HeadlessDriver driver{engine};
  CourseFixture course{engine};

  GameManager* gameManager = nullptr;
  UIManager* ui = nullptr;
  GameplayPanelHelper* hud = nullptr;
  SoundDirector* sound = nullptr;
  HapticsManager* haptics = nullptr;
  CameraController* camera = nullptr;
  LevelManager* level = nullptr;
  LevelMakerManager* builder = nullptr;
  TX::Structure::EnemyAIManager* ai = nullptr;
  TX::Structure::SuperHeroController* player = nullptr;
  std::vector<TX::Structure::SuperHeroController*> rivals;

  // Creates everything and runs the first frame (every Start).
  void Build() {
    Platform::Physics::IgnoreLayerCollision(GameLayers::Racer, GameLayers::Racer);
    AddOns::Prefs::CreateHeroLevelListIfMissing();
    for (SuperHeroType f : forms_)
      if (f != SuperHeroType::Boy && f != SuperHeroType::Superman && AddOns::Prefs::HeroLevel(f) < 0)
        AddOns::Prefs::SetHeroLevel(f, 0);

    gameManager = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    std::vector<Platform::ContentError> errors;
    if (!gameManager->LoadAssets(ShippedContent(), errors)) Fail("the shipped hero and shop data do not load");

    BuildInterface();
    BuildSound();
    haptics = engine.CreateObject("Haptics")->AddComponent<HapticsManager>();
    Platform::GameObject* rig = engine.CreateObject("CameraRig");
    rig->transform().SetPosition({0, 10, -15});
    camera = rig->AddComponent<CameraController>();

    Platform::GameObject* levelObject = engine.CreateObject("Level");
    levelObject->SetActive(false);
    level = levelObject->AddComponent<LevelManager>();
    level->playerStartingPoint = Point(*levelObject, "PlayerStart", {0, 0, kStartZ});
    const float lanes[] = {-3, 3, 5};
    for (float x : lanes) level->aiStartingPoint.emplace_back(Point(*levelObject, "AiStart", {x, 0, kStartZ}));
    levelObject->SetActive(true);

    Platform::GameObject* player_ = Racer(nullptr);
    player = player_->GetComponent<TX::Structure::SuperHeroController>();
    player->isPlayer = true;
    player_->transform().SetPosition({0, 0, kStartZ});
    camera->target = &player_->transform();

    Platform::GameObject* builderObject = engine.CreateObject("LevelMaker");
    builderObject->SetActive(false);
    builder = builderObject->AddComponent<LevelMakerManager>();
    builder->availableSuperHeroes = forms_;
    if (withRivals_) {
      const Platform::Prefab* prefab = ShippedContent().GetPrefab("ComputerRacers");
      if (!prefab) Fail("no ComputerRacers prefab");
      Platform::GameObject* manager = prefab->Instantiate();
      ai = manager->GetComponent<TX::Structure::EnemyAIManager>();
      for (std::size_t k = 0; k < ai->EnemyAiControllers.size(); ++k) {
        TX::Structure::SuperHeroController* r = ai->EnemyAiControllers[k].Get();
        AddForms(*r);
        r->transform().SetPosition({lanes[k], 0, kStartZ + 7.0f * static_cast<float>(k + 1)});
        rivals.push_back(r);
      }
      builder->aIManager = ai;
    }
    builderObject->SetActive(true);
    hud->levelMakerManager = builder;  // the HUD was switched on before the builder existed
    player_->SetActive(true);
    driver.Step();
  }

  // What the HUD does when the shuffle ends: every racer starts in its first form.
  void StartRace() {
    level->currentLevelState = LevelState::InPlay;
    int start = TX::Structure::SuperHeroController::StartsAsFlash(forms_) ? static_cast<int>(SuperHeroType::Flash) : 0;
    player->InitializeSuperHero(start);
    for (auto* r : rivals) r->InitializeSuperHero(start);
  }

  TX::Structure::SuperHero* Form(TX::Structure::SuperHeroController& racer, SuperHeroType type) const {
    auto i = static_cast<std::size_t>(type);
    return i < racer.superHeroes.size() ? racer.superHeroes[i].Get() : nullptr;
  }
  Platform::Animator* Animator(TX::Structure::SuperHeroController& racer) const {
    TX::Structure::SuperHero* form = racer.currentSuperHeroType.Get();
    return form ? form->animController.Get() : nullptr;
  }
  bool RunUntil(const std::function<bool()>& done, double seconds) { return driver.RunUntil(done, seconds); }
  Platform::AudioSource* SoundSource(SoundType type) const {
    for (const SoundData& d : sound->soundDatas)
      if (d.soundType == type) return d.audioSource.Get();
    return nullptr;
  }

  // Calls `each` at every physics step, after the racers' own step logic.
  void EveryStep(std::function<void()> each) {
    engine.CreateObject("StepHook")->AddComponent<StepHook>()->each = std::move(each);
  }
  // Runs frames until `n` more physics steps have run.
  void RunSteps(int n) {
    if (!stepCounter_) EveryStep([this] { ++steps_; });
    stepCounter_ = true;
    long goal = steps_ + n;
    if (!driver.RunUntil([&] { return steps_ >= goal; }, 60)) Fail("the physics steps do not run");
  }
  // Replaces one table speed of a form in the loaded hero data (after Build; racers read the
  // table when they take a form).
  void SetTableSpeed(SuperHeroType form, PlatformType type, float speed) {
    auto& stats = gameManager->superHeroesData.superHeroes[static_cast<std::size_t>(form)].superHeroStats.front();
    stats.platformBasedSpeeds[static_cast<std::size_t>(type)].speed = speed;
  }
  float Z(TX::Structure::SuperHeroController& racer) const { return racer.transform().position().z; }
  // Puts the racer at `at`, at rest.
  void Place(TX::Structure::SuperHeroController& racer, Platform::Vector3 at) {
    racer.transform().SetPosition(at);
    if (racer.rb) racer.rb->SetVelocity(Platform::Vector3::Zero());
  }

 private:
  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "RaceScene: %s\n", what);
    std::abort();
  }

  Platform::Transform* Point(Platform::GameObject& parent, std::string name, Platform::Vector3 at) {
    Platform::GameObject* g = engine.CreateObject(std::move(name), &parent.transform());
    g->transform().SetPosition(at);
    return &g->transform();
  }

  // A racer from the shipped prefab (still switched off), with the level's forms.
  Platform::GameObject* Racer(Platform::Transform* parent) {
    const Platform::Prefab* prefab = ShippedContent().GetPrefab("Racer");
    if (!prefab) Fail("no Racer prefab");
    Platform::GameObject* g = prefab->Instantiate(parent);
    if (!g) Fail("the Racer prefab does not build");
    AddForms(*g->GetComponent<TX::Structure::SuperHeroController>());
    return g;
  }

  // One copy of each offered form's model under the racer's first child, in its slot.
  void AddForms(TX::Structure::SuperHeroController& racer) {
    Platform::Transform* heroes = racer.transform().GetChild(0);
    for (SuperHeroType f : forms_) {
      const SuperHeroShop* shop = gameManager->superHeroesShopData.GetSuperHeroShop(f);
      if (!shop || !shop->superHero) Fail("a form without a model prefab");
      Platform::GameObject* model = shop->superHero->Instantiate(heroes);
      if (f == SuperHeroType::Flash && AddOns::Prefs::ABTest_Start_With_Flash()) model->SetActive(true);
      racer.superHeroes[static_cast<std::size_t>(f)] = model->GetComponent<TX::Structure::SuperHero>();
    }
  }

  void BuildInterface() {
    Platform::GameObject* root = engine.CreateObject("UI");
    root->SetActive(false);
    ui = root->AddComponent<UIManager>();
    ui->DisplayingSplashScreen = false;
    ui->SoundAllowed = true;
    ui->HapticsAllowed = true;
    ui->BlinkImage = Child(*root, "Blink", false);
    Platform::GameObject* superman = Child(*root, "SupermanButton", false);
    Child(*superman, "Button", true)->AddComponent<Platform::Button>();
    ui->supermanButton = superman;
    ui->supermanTimerParent = Child(*root, "SupermanTimer", false);
    ui->supermanFillImage = Child(*ui->supermanTimerParent, "Fill", true)->AddComponent<Platform::Image>();

    Platform::GameObject* panel = Child(*root, "GameplayPanel", true);
    hud = panel->AddComponent<GameplayPanelHelper>();
    hud->selectedIcon = "selected";
    hud->unSelectedIcon = "unselected";
    hud->warningImage = Child(*panel, "Warning", false);
    for (int i = 0; i < kHudButtons; ++i) {
      Platform::GameObject* b = Child(*panel, "HeroButton" + std::to_string(i), true);
      SelectionButton s;
      s.mainButton = b->AddComponent<Platform::Button>();
      s.mainButtonIcon = b->AddComponent<Platform::Image>();
      s.buttonIcon = Child(*b, "Icon", true)->AddComponent<Platform::Image>();
      s.highLighterIcon = Child(*b, "Highlighter", true)->AddComponent<Platform::Image>();
      s.highLighterIcon->SetEnabled(false);
      s.tutorialHand = Child(*b, "TutorialHand", false);
      hud->selectionButtons.push_back(s);
    }
    ui->gameplayPanelHelper = hud;
    root->SetActive(true);
  }

  void BuildSound() {
    Platform::GameObject* root = engine.CreateObject("Sound");
    root->SetActive(false);
    sound = root->AddComponent<SoundDirector>();
    sound->shiftingToSuperHeroAudioSource = Source(*root, "Shifting", nullptr);
    sound->superHeroRunningAudioSource = Source(*root, "Running", nullptr);
    for (SoundType type : {SoundType::EnemyHit, SoundType::FailSound, SoundType::WinSound}) {
      auto clip = std::make_shared<Platform::AudioClip>(std::string(EnumName(type)), 0.5f);
      sound->soundDatas.push_back({type, Source(*root, std::string(EnumName(type)), clip)});
    }
    for (SuperHeroType f : EnumTraits<SuperHeroType>::values) {
      std::string name(EnumName(f));
      SuperHeroSoundData data;
      data.superHeroType = f;
      data.shiftingAudioClip = std::make_shared<Platform::AudioClip>(name + "Shift", 0.6f);
      data.runningAudioClip = std::make_shared<Platform::AudioClip>(name + "Run", 1.0f);
      sound->superHeroSoundDatas.push_back(data);
    }
    root->SetActive(true);
  }

  Platform::GameObject* Child(Platform::GameObject& parent, std::string name, bool active) {
    Platform::GameObject* g = engine.CreateObject(std::move(name), &parent.transform());
    g->SetActive(active);
    return g;
  }
  Platform::AudioSource* Source(Platform::GameObject& parent, std::string name, std::shared_ptr<Platform::AudioClip> clip) {
    auto* s = Child(parent, std::move(name), true)->AddComponent<Platform::AudioSource>();
    s->SetPlayOnAwake(false);
    if (clip) s->SetClip(std::move(clip));
    return s;
  }

  std::vector<SuperHeroType> forms_;
  bool withRivals_;
  bool stepCounter_ = false;
  long steps_ = 0;
};

}  // namespace Tests
