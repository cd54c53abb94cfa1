// Runs one level from the built course to the result, reached through LevelManager::instance.
//
// It holds the level's state, measures how far the racers have come (a straight line from the
// start point, against the start-to-finish distance), moves their markers along the race
// screen's progress bar, reports the onboarding milestones of the first levels, and on the
// result plays the win or fail feedback, saves progress, reports the level events and hands
// over to the result panels. LevelComplete comes from the finish line, LevelFail from the end
// of the player's death sequence.
//
// The attribution milestones (a win at player level 10, 15, ... 40) are sent as the tokens
// the attribution service was configured with; they are authored values, with the shipped
// configuration as defaults.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/racers/CallbackList.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EnumTraits.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

// clang-format off
#define CAPELINE_LEVEL_STATES(X, T)                                  \
  X(T, ToBeStart, 0) X(T, InPlay, 1) X(T, Failed, 2) X(T, Passed, 3)
// clang-format on
CAPELINE_ENUM(LevelState, CAPELINE_LEVEL_STATES)

class LevelHelper;
class LevelMakerManager;
class SoundDirector;
class UIManager;
namespace TX::Structure {
class EnemyAIManager;
class SuperHeroController;
}  // namespace TX::Structure

// One attribution milestone: the player level whose win sends it, and the event's token.
struct AttributionMilestone {
  int level = 0;
  std::string token;

  void Reflect(Platform::FieldReader& f);
};

class LevelManager : public Platform::Behaviour {
 public:
  using OnLevelComplete = TX::Structure::CallbackList<>;
  using OnLevelFail = TX::Structure::CallbackList<>;

  static constexpr float kBarStart = -220;   // marker x at the start of the progress bar
  static constexpr float kBarLength = 440;   // from -220 to 220
  static constexpr float kOpenProgressionDelay = 1;
  static constexpr int kWinHaptics = 35;
  static constexpr int kOnboardingLevels = 3;  // milestones are reported up to this level and stage
  static constexpr std::string_view kNoItem = "none";
  static constexpr std::string_view kRewardedAdCost = "RewardedAd";
  static constexpr std::string_view kEnvironment = "main";

  static inline LevelManager* instance = nullptr;
  static inline int currentPlayerLevel = 1;  // UserLev at the last build
  static inline int currentStageId = 1;      // the level index at the last build

  LevelState currentLevelState = LevelState::ToBeStart;
  float totalDistance = 0;
  Platform::Ref<LevelHelper> _currentLevelHelper;
  Platform::Ref<Platform::Transform> _startPoint, _finishPoint;
  Platform::Ref<Platform::Transform> playerStartingPoint;  // its x is the player's lane
  std::vector<Platform::Ref<Platform::Transform>> aiStartingPoint;  // one per computer racer; x is its lane
  std::vector<bool> _checkAiFinish = std::vector<bool>(3, false);
  OnLevelComplete onLevelComplete;
  OnLevelFail onLevelFailed;
  bool canPlayAudioAd = false;  // the player is in the first half of the course
  bool percent25 = false, percent50 = false, percent75 = false;
  std::vector<AttributionMilestone> attributionMilestones = DefaultAttributionMilestones();

  Platform::Ref<LevelMakerManager> levelMakerManager;
  Platform::Ref<TX::Structure::SuperHeroController> playerController;
  Platform::Ref<UIManager> uIManager;
  Platform::Ref<SoundDirector> soundDirector;
  Platform::Ref<TX::Structure::EnemyAIManager> enemyAIManager;

  // The player crossed the finish line after `position` computer racers.
  void LevelComplete(int position);
  // The player has lost: state Failed, the fail notification, panel, sound and event.
  void LevelFail();
  void OpenProgressionPanel();
  // Places `marker` on the progress bar for a racer at `p`.
  void UpdateIconPosition(Platform::Vector3 p, Platform::RectTransform* marker, bool isPlayer);
  // Takes the course's start and finish points; null keeps the previous course parent.
  void UpdateLevelManagerStartFinishPoints(LevelHelper* helper);
  void CalculateTotalDistance();
  void SendLevelCompleteEvent();
  void SendLevelFailEvent();
  void SendAttributionMilestone(std::string_view token);

  static std::vector<AttributionMilestone> DefaultAttributionMilestones();

  std::string_view TypeName() const override { return "LevelManager"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float Progress(Platform::Vector3 p) const;
  void ReportMilestone();
  void ResetMarkers(Platform::RectTransform* marker);
  std::vector<Platform::RectTransform*> AiMarkers() const;
  std::string ItemUsed() const;
};
