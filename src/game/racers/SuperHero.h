// SuperHero: the base of the hero-form classes. One form object per offered form lives under
// each racer; only the active one is enabled, and it drives its racer every physics step: it
// detects the segments ahead and below, decides which segment is current and what the target
// speed is, swims, moves the racer, measures the speed, plays the landing states, and reacts
// to enemies, ladders, walls, hazards and quicksand. The forms override the virtual
// operations below (declared in slot order); the abstract ones have no base behaviour.
//
// Sections of SuperHero.cpp: lifecycle and the physics step; detection below and the segment
// decision; movement; swimming and landing; contacts; hazards and the forced form hint;
// ladders; the fight pattern the fighting forms share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/PlatformData.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

class CameraFollower;
class DragEnemy;
class UIManager;

namespace TX::Structure {

class PlayerOnLaddersMove;
class SuperHeroController;

class SuperHero : public Platform::Behaviour {
 public:
  // Animation parameters and tags of the game's content.
  static constexpr std::string_view kIsGrounded = "isGrounded";
  static constexpr std::string_view kCanRun = "canRun";
  static constexpr std::string_view kCanSwim = "canSwim";
  static constexpr std::string_view kIsClimbingDone = "isClimbingDone";
  static constexpr std::string_view kLandingTrigger = "SuperHeroLandingTrigger";
  static constexpr std::string_view kClimbingTrigger = "climbingTrigger";
  static constexpr std::string_view kSpeedMultiplier = "speedMultiplier";
  static constexpr std::string_view kAttackTrigger = "attackTrigger";
  static constexpr std::string_view kYValue = "yValue";
  static constexpr std::string_view kEnemyTag = "Enemy";
  static constexpr std::string_view kLadderTag = "Ladder";
  static constexpr std::string_view kWallClimbTag = "WallClimb";
  static constexpr std::string_view kHeroFailedTag = "HeroFailed";
  static constexpr std::string_view kSandTag = "Sand";
  static constexpr std::string_view kDeathAvoidTag = "DeathAvoid";

  static constexpr float kDownCastDistance = 50;
  static constexpr float kInAirHeight = 10;     // farther above ground: in the air
  static constexpr float kNearGroundHeight = 8;  // farther: near the ground; closer: on it
  static constexpr float kBelowSpeedTime = 0.35f;
  static constexpr float kSlopeRayDistance = 10;
  static constexpr float kSlopeRayLift = 0.5f;
  static constexpr float kSlopeRayAhead = 0.5f;
  static constexpr float kDirectionTolerance = 0.1f;
  static constexpr float kDirectionRate = 50;
  static constexpr float kCrawlingOffset = 1.5f;
  static constexpr float kDefaultOffset = 0.6f;
  static constexpr float kEnemyDecisionTimer = 3;
  static constexpr float kDeathAvoidDecisionTimer = -5;
  static constexpr float kFailDelay = 0.75f;
  static constexpr float kFallenBelowTop = 2;  // leaving a wall this far below its top is a fall

  Platform::Ref<SuperHeroController> mainController;
  Platform::Ref<Platform::Animator> animController;
  Platform::Ref<Platform::GameObject> heroRig;  // shown while the form is enabled; carries the ragdoll
  std::vector<Platform::Ref<Platform::GameObject>> skins;
  Platform::Ref<Platform::Transform> sphereCastPoint;  // origin of the sphere cast ahead
  Platform::Ref<Platform::Transform> playerPoint;      // reference point for stopping distances
  float sphereCastRadius = 0.5f;
  Platform::Ref<DragEnemy> dragEnemy;  // the enemy being fought
  Platform::Ref<UIManager> uIManager;
  bool frontPlatform = false;  // this step's detection ahead

  // --- virtual operations, in slot order
  // Arms the landing after a switch in mid-air.
  virtual void InitializeStats(BehaviorType category);

 protected:
  virtual void PlaySnapping(const PlatformData& current);
  virtual float GetPlayerOffset(BehaviorType category);
  virtual void CalculateSpeed(float distance);
  virtual void MoveSuperHero(const PlatformData& current);
  virtual void MovePosition();
  virtual void MakeDecisionOnPlateform(PlatformType type);
  virtual void CancelSwim();
  virtual void Swiming();
  virtual void Swim();
  virtual void PlayerOnGround(BehaviorType category);
  virtual void PlayerNearGround(BehaviorType category);
  virtual void PlayerIsInAir(BehaviorType category);
  virtual void PlayerSelected() {}
  virtual void ChangeRBKinematic(bool status);

 public:
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual void SetupRigidBody(Platform::Rigidbody& rb);
  virtual void HandleTriggerEnter(Platform::Collider& other);

 protected:
  virtual void PlayerDeath() = 0;

 public:
  virtual void HandleTriggerExit(Platform::Collider& other);

 protected:
  virtual void LadderMovement(PlayerOnLaddersMove& ladder);
  virtual void ResetClimb();

 public:
  virtual void EnemyDetected(float speedMultiplier, DragEnemy& enemy) = 0;
  virtual void HandleCollisionEnter(const Platform::Collision& collision);
  virtual void HandleCollisionExit(const Platform::Collision& /*collision*/) {}

  // --- other operations
  // The player's target speed for this form on a segment kind, scaled by the stored
  // upgrade level; reads the controller's current stats.
  float GetPlayerSpeed(PlatformType type);
  // Waits `delay` seconds, then ResetClimb().
  Platform::Routine DelayClimbReset(float delay);
  float GetYValue() const;
  void SetYValue(float value);

  void Reflect(Platform::FieldReader& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 protected:
  // Fight pattern: attack after `attackDelay` (the "DelayHit" routine), the enemy reacts
  // after `reactionDelay` with `reactionTrigger`; for the player the hero buttons return
  // `buttonsDelay` seconds after the attack (a negative value keeps them as they are).
  void Fight(DragEnemy& enemy, float attackDelay, float reactionDelay, std::string reactionTrigger, float buttonsDelay);
  // The player's hero buttons are usable again (for forms that do not fight).
  void ReenableUserActivity();
  bool IsPlayer() const;
  bool IsTag(const Platform::GameObject& object, std::string_view tag) const { return object.CompareTag(tag); }
  // The hazard sequence of a fatal contact with `hazard`.
  void HeroFailed(Platform::GameObject& hazard);

 private:
  void DetectBelow();
  void DecideSegment(const PlatformData& candidate, bool fromBelow);
  static float WallTop(const CameraFollower& wall, const Platform::Collider& trigger);
  void ResetPositionAtWall(const CameraFollower& wall);
  void ChangePlayerForcefully(PlatformType type);
  bool CallSand(Platform::GameObject& object);
  Platform::Routine DelayFailed();
  Platform::Routine DelayHit(float delay, float buttonsDelay);
};

}  // namespace TX::Structure
