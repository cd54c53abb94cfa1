// SuperHeroController: the racer. One per racer on the course, the player's and each computer
// racer's, with a rigid body and one form object (a SuperHero) per hero form the level offers;
// exactly one form is active at a time.
//
// The controller owns the racer's state: its speed and the easing of the speed towards a
// target, the three views of the course (the segment it counts as current, the one ahead, the
// one below), its stats, its landing and climbing flags, and its form objects. It switches
// forms, sets the body up for a form, offers the movement primitives the forms call, detects
// the segment ahead, snaps the racer to a stopping point and runs the two climbs. The active
// form drives each physics step (SuperHero). Computer racers choose their form on a timer and
// the player's racer points a hand at the recommended form (the decision and hint section).
//
// Sections of SuperHeroController.cpp: lifecycle; forms and stats; segment ahead and snapping;
// movement; climbing; presentation; computer racers and the form hint.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "game/data/PlatformData.h"
#include "game/data/PlatformDetection.h"
#include "game/data/SuperHeroesData.h"
#include "game/racers/AiTypes.h"
#include "game/racers/CallbackList.h"
#include "game/ui/SelectionButton.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"

class CameraController;
class CameraFollower;
class GameManager;
class HapticsManager;
class LevelMakerManager;
class LevelManager;
class SoundDirector;
class UIManager;

namespace TX::Structure {

class EnemyAIManager;
class PlayerOnLaddersMove;
class SuperHero;

// Raised after every form switch with the new form.
using SuperHeroUpdated = CallbackList<SuperHeroType>;

class SuperHeroController : public Platform::Behaviour {
 public:
  // Tunables of the race, fixed by the game's design.
  static constexpr float kStartSpeed = 12;
  static constexpr float kFlashStartSpeed = 36;
  static constexpr float kFrontCastDistance = 15;
  static constexpr float kSnapReach = 1.0f;        // the segment ahead counts within this distance
  static constexpr float kSnapStartGap = 0.1f;     // a snap starts when the racer is farther off than this
  static constexpr float kSnapSeconds = 0.1f;
  static constexpr float kSwitchSpeedTime = 2;     // speedTime after a form switch
  static constexpr float kMaxFallSpeed = 40;
  static constexpr float kIronmanHitSpeed = 27;
  static constexpr float kIronmanResetSpeed = 12;
  static constexpr float kIronmanResetDelay = 0.5f;
  static constexpr int kNoHandButton = 5;          // hint index that names no button
  static constexpr float kHintDelay = 1.5f;
  static constexpr float kNamesDelay = 0.1f;
  static constexpr float kLadderAlignSeconds = 0.1f;
  static constexpr float kLadderAlignTolerance = 0.01f;
  static constexpr float kLadderStepOver = 1.3f;   // rise above the top of a ladder
  static constexpr float kWallStepOver = 1.5f;     // rise above the top of a wall
  static constexpr float kClimbForwardFactor = 0.25f;
  static constexpr float kCameraLadderRise = 5;
  static constexpr float kCameraClimbRate = 5.63f;
  static constexpr float kClimbResetDelay = 5;
  static constexpr float kSpidermanAnimResetDelay = 5;
  static constexpr float kChaseIdleWait = 3;
  static constexpr float kChaseWait = 5;

  // The racer's body never leaves its lane and never tips.
  static constexpr Platform::RigidbodyConstraints kLaneConstraints =
      Platform::RigidbodyConstraints::FreezePositionX | Platform::RigidbodyConstraints::FreezeRotation;

  static inline SuperHeroController* PlayerController = nullptr;

  // --- identity and wiring
  bool isPlayer = false;
  Platform::Ref<Platform::Rigidbody> rb;
  bool isInitialized = false;  // takes part in the race; no speed easing while false
  std::vector<Platform::Ref<SuperHero>> superHeroes;  // slot i holds the form of SuperHeroType i
  Platform::Ref<SuperHero> currentSuperHeroType;      // the active form
  SuperHeroType _currentSuperHeroType = SuperHeroType::Boy;
  SuperHeroType _recommendedSuperHero = SuperHeroType::Boy;
  std::vector<SuperHeroType> availableSuperHeroes;  // the level's forms in HUD button order
  bool _isBatmanAvailable = false;
  SuperHeroStats currentSuperHeroStats;
  SuperHeroUpdated UpdateSuperHeroEvent;

  // --- sensing
  std::uint32_t frontLayerMask = 0;  // the sphere cast ahead
  std::uint32_t groundLayerMask = 0;  // the ray down
  std::uint32_t slopeLayerMask = 0;   // the slope ray of the default movement
  std::uint32_t layerForIcePatch = 0;  // one layer: given to rubble once frozen
  Platform::Ref<Platform::Transform> downRayCast;
  PlatformData currentPlatform, currentFrontPlatform, currentDownPlatform;
  Platform::Ref<Platform::Collider> forwardDetection, downwardsDetection;
  Platform::Ref<PlatformDetection> mainFront;

  // --- speed model (world units per second)
  float currentSpeed = 0, previousSpeed = 0, targetSpeed = 0;
  float speedTime = 0.3f;  // seconds of one easing from previousSpeed to targetSpeed
  float speedTimerT = 0;   // easing progress, 0 to 1
  Platform::AnimationCurve speedUpCurve, speedDownCurve, stopCurve;
  bool skipSpeedLerp = false;  // the current speed jumps to the target at once
  float speed = 0;             // measured in the last physics step
  Platform::Vector3 lastPosition;
  Platform::Vector3 currentDir;  // direction of motion, not normalised

  // --- snapping
  bool canSnap = false;
  float animationTime = 0;

  // --- landing
  float landingDuration = 1;  // seconds in the air before the landing is armed
  float landingTimer = 0;
  bool canLand = false, isGrounded = false, fallingAllow = false;

  // --- climbing and swimming
  bool ladderInFront = false, isClimb = false;
  bool canMoveForward = true;  // cleared while a ladder is climbed
  bool canSwim = false;
  Platform::RoutineHandle wallClimb, ladderClimb;
  // The ladder or wall trigger the racer is inside. A form switch stops a climb where it is;
  // the new form then meets this contact as if it had just touched it, so that a climber
  // goes on climbing and any other form is dealt with as the wall or ladder deals with it
  // (a racer left inside a ladder's trigger would otherwise never touch it again).
  Platform::Ref<Platform::Collider> climbContact;

  // --- computer-racer decision
  float aiChangeCallTimer = 0;  // seconds since the last decision
  float aiChangeCallDelay = 5;  // the decision period
  bool canChangeShape = false;  // a decision was taken in this step
  EnemyAiType enemyAiType = EnemyAiType::Competitive;
  AiDifficultyType aiDifficultyType = AiDifficultyType::Perfect;

  // --- scene references of particular forms
  Platform::Ref<Platform::LineRenderer> spidermanLeftLineRenderer, spidermanRightLineRenderer;
  std::vector<Platform::Ref<Platform::MeshRenderer>> flashRenders;
  std::vector<Platform::Ref<Platform::MeshFilter>> flashFilters;
  std::vector<Platform::Ref<Platform::Transform>> greenLanternPlateforms;
  Platform::Ref<Platform::Transform> supermanCastPoint, batmanDownRayCast;
  bool isEnemyAlived = false, canBatmanGlide = false;

  // --- presentation
  Platform::Ref<Platform::Text> playerNameText;
  std::vector<SelectionButton> selectionButtons;  // the HUD's hero buttons, taken at first frame
  Platform::RoutineHandle _tutorialRoutine;
  Platform::Ref<Platform::Transform> lightningPlaceholder;
  Platform::Ref<Platform::ParticleSystem> lightning;
  std::vector<Platform::Ref<Platform::GameObject>> woodRubbles;  // rubble frozen by Iceman

  // --- scene-wide objects, taken at first frame
  Platform::Ref<GameManager> gameManager;
  Platform::Ref<CameraController> camera;
  Platform::Ref<HapticsManager> hapticsManager;
  Platform::Ref<SoundDirector> soundDirector;
  Platform::Ref<LevelMakerManager> levelMakerManager;
  Platform::Ref<UIManager> uIManager;
  Platform::Ref<LevelManager> levelManager;
  Platform::Ref<EnemyAIManager> enemyAIManager;

  // --- forms and stats
  // Starts the race in the form of slot `index` (4 with the start-with-Flash experiment).
  void InitializeSuperHero(int index);
  // Whether racers start as Flash: the experiment is on and the level offers Flash (a racer
  // has no Flash form to start in otherwise, and would stand still for good).
  static bool StartsAsFlash(const std::vector<SuperHeroType>& offered);
  void ChangeSuperHero(SuperHeroType type);
  void InitializeSuperHeroStat();
  void SetupRigidBody();
  int GetSuperHeroIndex(const SuperHero* form) const;
  int GetSuperHeroIndex() const;

  // --- segment ahead and snapping
  // Casts ahead; true once the racer is within 1 unit of the stop position of the segment
  // ahead (its stopping point less `playerOffset`).
  bool FrontPlatform(Platform::Vector3 castPoint, Platform::Vector3 playerPoint, float radius, float playerOffset);
  void Snapping(float playerZOffset);

  // --- movement primitives: each moves the body to the racer's position plus an offset
  void MovePlayer();
  void MovePlayer(Platform::Vector3 direction);
  void MovePlayer(Platform::Vector3 direction, float distance);
  void CalculateSpeed(float distance);
  void ChangeIronmanSpeed(Platform::Animator& animator);

  // --- climbing
  void PlayClimb(PlayerOnLaddersMove& laddersMove, Platform::Animator* animator);
  void PlayClimb(CameraFollower& wall, Platform::Animator* animator);
  void ApplyLaneConstraints();

  // --- presentation
  void ChangeUserActivity(bool status);
  void AssignFlagsAndNames();
  void UpdatePlayerName();
  void CallLevelFail();

  // --- computer racers and the form hint
  void AssignAIDifficultyValues();
  void AssignAIValues();
  void AIHeroDecision();
  void ChangeSuperHeroBasedOnPlatform(BehaviorType category, PlatformType type);
  SuperHeroType GetHighSpeedSuperHero(BehaviorType category, PlatformType type) const;
  void RecommendBestSuperHero();
  // The hint routine: after kHintDelay points the hand of button j (kNoHandButton: none).
  Platform::Routine SetupTutorialHand(int j);

  std::string_view TypeName() const override { return "SuperHeroController"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnTriggerEnter(Platform::Collider& other) override;
  void OnTriggerExit(Platform::Collider& other) override;
  void OnCollisionEnter(const Platform::Collision& collision) override;
  void OnCollisionExit(const Platform::Collision& collision) override;

 private:
  SuperHero* ActiveForm() const;
  SuperHero* Slot(SuperHeroType type) const;
  void EaseSpeed();
  void PlayRunningSound(bool play);
  void PlayLightning();
  void CleanPrevious();
  void ChangeLayerOnWoodle();
  void RestartHint(int buttonIndex);
  void StopHint();
  void HideTutorialHands();
  int ButtonIndexOf(SuperHeroType type) const;
  bool Offered(SuperHeroType type) const;
  float TableSpeedForAI(SuperHeroType form, PlatformType type) const;
  Platform::Routine AssignFlagsnNames();
  Platform::Routine LadderClimb(Platform::Ref<PlayerOnLaddersMove> ladder, Platform::Ref<Platform::Animator> animator);
  Platform::Routine WallClimb(Platform::Ref<CameraFollower> wall, Platform::Ref<Platform::Animator> animator);
  Platform::Routine ResetIronmanSpeed(Platform::Ref<Platform::Animator> animator);
  Platform::Routine ResetAnim(Platform::Ref<Platform::Animator> animator);
  Platform::Routine Chase();
};

}  // namespace TX::Structure
