/*
 * Turns racer positions into level progress and the end of a race into saved results and reports.
 * Start caches the other managers and the course's start and finish points; Update then measures
 * the player and the computer racers against that one line, for the onboarding milestones and the
 * progress bar. When the cached start point has gone, the next marker update reads the points
 * again from the course parent. LevelComplete reports the win before it raises the stored player
 * level, then leaves the progression panel to a delayed call by name; LevelFail opens its panel at
 * once.
 */
#include "game/level/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "game/data/Prefs.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelMakerManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/events/KV_Extensions.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/HapticsManager.h"
#include "game/presentation/SoundDirector.h"
#include "game/racers/EnemyAIManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Analytics.h"
#include "platform/services/Services.h"

void AttributionMilestone::Reflect(Platform::FieldReader& f) { f("level", level)("token", token); }

// The quoted names tie authored data to the members, so renaming one here also means renaming it
// in the data.
void LevelManager::Reflect(Platform::FieldReader& f) {
  f("playerStartingPoint", playerStartingPoint)("aiStartingPoint", aiStartingPoint)("attributionMilestones",
                                                                                    attributionMilestones);
}

using AddOns::Prefs;
using AddOns::SaturatingAdd;
using KorvaneMonetization::EventsTracking::EventsTracker;
using KorvaneMonetization::EventsTracking::LevelProgStatusType;
using KorvaneMonetization::EventsTracking::TutorialStepType;
using TX::Structure::SuperHeroController;

namespace {
constexpr std::string_view kOpenProgressionPanel = "OpenProgressionPanel";
// Indexed by the number of computer racers that finished ahead of the player: 0 gives "1", 3 gives
// "4TH".
constexpr const char* kWinTexts[] = {"1", "2", "3", "4TH"};
}  // namespace

std::vector<AttributionMilestone> LevelManager::DefaultAttributionMilestones() {
  return {{10, "k3v9qa"}, {15, "p7d2xm"}, {20, "w4n8tc"}, {25, "h6r1zb"},
          {30, "e9j5uf"}, {35, "s2c7ly"}, {40, "m8g3oi"}};
}

void LevelManager::Awake() {
  auto& screen = Platform::Services::Get<Platform::Screen>();
  screen.SetSleepTimeout(true);
  screen.SetTargetFrameRate(screen.refreshRate());
  instance = this;
  currentLevelState = LevelState::ToBeStart;
  // LevelComplete invokes this by the same name constant, so the registration has to be in place
  // before a win.
  RegisterCall(std::string(kOpenProgressionPanel), [this] { OpenProgressionPanel(); });
  // The tracker's onboarding reports name the level this run builds.
  EventsTracker::playedLevel.currentPlayerLevel = [] { return currentPlayerLevel; };
  // Both callbacks capture nothing and read static members when called, so they report the latest
  // build's values and do not depend on this object staying alive.
  EventsTracker::playedLevel.currentStageId = [] { return currentStageId; };
}

void LevelManager::OnDestroy() {
  // A newer manager may already have registered itself; clearing without the check would wipe its
  // pointer.
  if (instance == this) instance = nullptr;
}

void LevelManager::Start() {
  enemyAIManager = TX::Structure::EnemyAIManager::instance;
  uIManager = UIManager::Instance;
  playerController = SuperHeroController::PlayerController;
  levelMakerManager = LevelMakerManager::instance;
  soundDirector = SoundDirector::Instance;
  // With no builder or no course parent the points stay empty, the total distance becomes 0 and
  // Progress answers 0.
  if (levelMakerManager && levelMakerManager->levelHelper) {
    _currentLevelHelper = levelMakerManager->levelHelper;
    _startPoint = _currentLevelHelper->startPoint;
    _finishPoint = _currentLevelHelper->finishPoint;
  }
  CalculateTotalDistance();
  if (soundDirector) {
    soundDirector->StopSuperHeroSounds();
    soundDirector->SuperHeroSounds(false);
  }
  Prefs::SetInterCallCount(SaturatingAdd(Prefs::InterCallCount(), 1));
}

void LevelManager::CalculateTotalDistance() {
  totalDistance = _startPoint && _finishPoint ? Platform::Vector3::Distance(_startPoint->position(), _finishPoint->position()) : 0;
}

void LevelManager::UpdateLevelManagerStartFinishPoints(LevelHelper* helper) {
  if (helper) _currentLevelHelper = helper;
  if (!_currentLevelHelper) return;
  // Both points and the distance must change together; otherwise Progress would divide by the
  // length of the previous course.
  _startPoint = _currentLevelHelper->startPoint;
  _finishPoint = _currentLevelHelper->finishPoint;
  CalculateTotalDistance();
}

float LevelManager::Progress(Platform::Vector3 p) const {
  // The distance test also prevents a division by zero when the finish point is missing or lies on
  // the start.
  if (!_startPoint || totalDistance <= 0) return 0;
  // A straight-line distance, so sideways offset counts too, and the result passes 1 beyond the
  // finish. On a course 200 long, a racer 50 from the start gives 0.25.
  return Platform::Vector3::Distance(_startPoint->position(), p) / totalDistance;
}

void LevelManager::Update() {
  // The player may not have existed when Start ran, so the lookup is repeated until it succeeds.
  if (!playerController) playerController = SuperHeroController::PlayerController;
  if (!playerController || !playerController->isInitialized) return;
  // Both values must be within the limit: player level 3 on stage 4 reports nothing. This comes
  // before the HUD check, so milestones do not need a race screen.
  if (currentPlayerLevel <= kOnboardingLevels && currentStageId <= kOnboardingLevels) ReportMilestone();
  GameplayPanelHelper* hud = uIManager ? uIManager->gameplayPanelHelper.Get() : nullptr;
  if (!hud) return;
  UpdateIconPosition(playerController->transform().position(), hud->playerCharacterIcon.Get(), true);
  if (!levelMakerManager || !levelMakerManager->useAI || !enemyAIManager) return;
  const auto& racers = enemyAIManager->EnemyAiControllers;
  // Racer k owns marker k; the shorter of the two lists sets the limit, and surplus racers or
  // markers are left alone.
  for (std::size_t k = 0; k < racers.size() && k < hud->aiCharacterIcons.size(); ++k)
    if (racers[k]) UpdateIconPosition(racers[k]->transform().position(), hud->aiCharacterIcons[k].Get(), false);
}

// At most one milestone a frame, the first that applies.
void LevelManager::ReportMilestone() {
  float f = Progress(playerController->transform().position());
  TutorialStepType step = TutorialStepType::None;
  // Each flag lets its step through once. If progress jumps straight to 0.6, this frame reports
  // 25% and the next reports 50%. The flag is set even when no tracker exists, so that step is not
  // sent later.
  if (f >= 0.25f && !percent25) {
    percent25 = true;
    step = TutorialStepType::completion25;
  } else if (f >= 0.5f && !percent50) {
    percent50 = true;
    step = TutorialStepType::completion50;
  } else if (f >= 0.75f && !percent75) {
    percent75 = true;
    step = TutorialStepType::completion75;
  }
  if (step != TutorialStepType::None && EventsTracker::Instance)
    EventsTracker::Instance->TrackTutorialStepStatus(step, Prefs::CurrentLevelIndexPlaying(), 0);
}

std::vector<Platform::RectTransform*> LevelManager::AiMarkers() const {
  // Entries may be null, since a marker reference can be empty; SetBarX skips those.
  std::vector<Platform::RectTransform*> markers;
  if (GameplayPanelHelper* hud = uIManager ? uIManager->gameplayPanelHelper.Get() : nullptr)
    for (const auto& m : hud->aiCharacterIcons) markers.push_back(m.Get());
  return markers;
}

namespace {
void SetBarX(Platform::RectTransform* marker, float x) {
  if (!marker) return;
  Platform::Vector2 p = marker->anchoredPosition();
  p.x = x;
  marker->SetAnchoredPosition(p);
}
}  // namespace

void LevelManager::ResetMarkers(Platform::RectTransform* marker) {
  SetBarX(marker, kBarStart);
  for (Platform::RectTransform* m : AiMarkers()) SetBarX(m, kBarStart);
}

void LevelManager::UpdateIconPosition(Platform::Vector3 p, Platform::RectTransform* marker, bool isPlayer) {
  if (!_startPoint) {
    // The previous course went after an in-place rebuild: read the new one's points.
    ResetMarkers(marker);
    // The helper has to refresh its own points first, because the next call copies them; null
    // there means keep the current helper. This marker waits at the bar's start until its next
    // update.
    if (_currentLevelHelper) _currentLevelHelper->SetStartandFinishPoints();
    UpdateLevelManagerStartFinishPoints(nullptr);
    return;
  }
  float f = Progress(p);
  // Progress 0.25 gives 0.25 × 440 − 220 = −110; anything past the finish is held at 220.
  SetBarX(marker, f < 0 ? kBarStart : std::min(f, 1.0f) * kBarLength + kBarStart);
  if (isPlayer) canPlayAudioAd = f < 0.5f;
}

std::string LevelManager::ItemUsed() const { return uIManager ? uIManager->itemUsed : std::string(kNoItem); }

void LevelManager::LevelComplete(int position) {
  // The level's result (the completed level, the new level, the counters the events keep) is
  // one commit: a crash half-way would leave the stored level one behind the level played.
  Platform::PreferenceGroup result;
  if (soundDirector) soundDirector->EnableSuperHeroSound(false);
  Prefs::SetPreviousLevelIndexCompleted(Prefs::CurrentLevelIndexPlaying());
  // Must precede the SetUserLev below: the event compares the stored level with the milestones, so
  // a win at level 10 has to be seen as 10, not 11.
  SendLevelCompleteEvent();
  Prefs::SetUserLev(SaturatingAdd(Prefs::UserLev(), 1));
  currentLevelState = LevelState::Passed;
  if (soundDirector) {
    soundDirector->StopSuperHeroSounds();
    soundDirector->PlaySound(SoundType::WinSound);
  }
  if (HapticsManager::inst) HapticsManager::inst->PlayHaptics(HapticsType::Medium, kWinHaptics);
  // A position outside the table leaves the win text unchanged.
  if (uIManager && uIManager->winbarText && position >= 0 && position < static_cast<int>(std::size(kWinTexts)))
    uIManager->winbarText->SetText(kWinTexts[position]);
  Invoke(kOpenProgressionPanel, kOpenProgressionDelay);
  GameplayPanelHelper* hud = uIManager ? uIManager->gameplayPanelHelper.Get() : nullptr;
  ResetMarkers(hud ? hud->playerCharacterIcon.Get() : nullptr);
  onLevelComplete.Invoke();
  if (CameraController::inst) CameraController::inst->target = nullptr;
}

void LevelManager::OpenProgressionPanel() {
  if (soundDirector) {
    soundDirector->StopSuperHeroSounds();
    soundDirector->SuperHeroSounds(false);
  }
  if (uIManager) uIManager->OpenVehicleProgression();
}

void LevelManager::LevelFail() {
  // Set before the listeners run, so they already see the failed state.
  currentLevelState = LevelState::Failed;
  onLevelFailed.Invoke();
  if (uIManager && uIManager->levelFailPanelManager) uIManager->levelFailPanelManager->OpenPanel();
  // Falls back to the global instance when the cached reference is empty, as it is before Start.
  if (SoundDirector* sound = soundDirector ? soundDirector.Get() : SoundDirector::Instance) sound->PlaySound(SoundType::FailSound);
  SendLevelFailEvent();
}

void LevelManager::SendLevelCompleteEvent() {
  int level = Prefs::UserLev();
  std::string item = ItemUsed();
  // An item other than "none" is reported as paid for with a rewarded ad; without a UIManager both
  // values are "none".
  std::string_view cost = item == kNoItem ? kNoItem : kRewardedAdCost;
  if (EventsTracker* tracker = EventsTracker::Instance) {
    tracker->TrackLevelProgressionStatus(LevelProgStatusType::Win, Prefs::CurrentLevelIndexPlaying(), item, cost,
                                         kEnvironment);
    if (currentPlayerLevel <= kOnboardingLevels && currentStageId <= kOnboardingLevels)
      tracker->TrackTutorialStepStatus(TutorialStepType::levelComplete, Prefs::CurrentLevelIndexPlaying(), 0);
  }
  for (const AttributionMilestone& milestone : attributionMilestones) {
    // An exact match, so a win at level 12 sends nothing. The loop runs on after a match, so two
    // entries for the same level are both sent, and neither needs the events tracker.
    if (milestone.level != level) continue;
    SendAttributionMilestone(milestone.token);
    KorvaneMonetization::KV_Extensions::LogDebug("LevelManager: level " + std::to_string(level) +
                                                 " milestone sent to attribution");
  }
}

void LevelManager::SendAttributionMilestone(std::string_view token) {
  Platform::Services::Get<Platform::Attribution>().TrackEvent(token);
}

// Unlike a win, a loss sends no onboarding step and no attribution milestone.
void LevelManager::SendLevelFailEvent() {
  std::string item = ItemUsed();
  std::string_view cost = item == kNoItem ? kNoItem : kRewardedAdCost;
  if (EventsTracker* tracker = EventsTracker::Instance)
    tracker->TrackLevelProgressionStatus(LevelProgStatusType::Failed, Prefs::CurrentLevelIndexPlaying(), item, cost,
                                         kEnvironment);
}
