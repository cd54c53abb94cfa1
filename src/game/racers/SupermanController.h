// SupermanController: the Superman form, the timed power. Flies with gravity off: climbs over
// anything seen far ahead, keeps level until past the last obstacle point it saw, then
// follows the ground; turns towards its motion; cannot fail on hazards, sink or climb. When
// its time runs out the HUD hands the racer back to the form chosen before the power.
// Strikes without touching the hero buttons, which the power keeps locked.
#pragma once

#include <string_view>
#include <utility>

#include "game/racers/Flight.h"
#include "game/racers/SuperHero.h"

namespace TX::Structure {

class SupermanController : public SuperHero {
 public:
  // The fight: attack after 0.25 / m s, the enemy reacts after 0.55 / m s.
  static constexpr float kAttackDelay = 0.25f;
  static constexpr float kReactionDelay = 0.55f;
  static constexpr std::string_view kReactionTrigger = "ironmanHitTriggerHenchman";
  // The flight.
  static constexpr float kForwardCast = 250;
  static constexpr float kDownCast = 25;
  static constexpr float kFarDownAhead = 16, kNearDownAhead = 6;
  static constexpr float kSlowFrom = 7, kSlowSpan = 18;
  static constexpr float kClimbRate = 1.75f;
  static constexpr GroundFollowing kGroundFollowing{
      .riseBelow = 6, .holdAtRiseBelow = true, .lowGroundHold = 8.5f, .reach = kDownCast, .noGroundRate = -1.1f};
  static constexpr float kTurnMoveMin = 0.15f;   // moves shorter than this do not turn the rig
  static constexpr float kTurnRate = 1.5f;

  bool forwardcheck = false, downCheck = false;
  float lastPoint = 0;  // Z of the last point hit ahead
  float supermanTimer = 0;  // seconds left
  float supermanDuration = 10;
  bool isDisposed = false;

  void InitializeStats(BehaviorType category) override;
  void Initialize() override;
  void Dispose() override;
  void SetupRigidBody(Platform::Rigidbody& rb) override { rb.SetUseGravity(false); }
  void HandleTriggerEnter(Platform::Collider& other) override;
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  void HandleCollisionEnter(const Platform::Collision& collision) override;
  std::string_view TypeName() const override { return "SupermanController"; }
  void Reflect(Platform::FieldReader& f) override;

  // The flight factors (forward, vertical times upwardSpeed) for an obstacle `h` ahead
  // (negative: none), whether the last obstacle point is still ahead, and ground `g` below
  // on `groundLayer` (negative: none).
  static std::pair<float, float> FlightFactors(float h, bool obstacleStillAhead, float g, int groundLayer, float step);

 protected:
  void PlaySnapping(const PlatformData&) override {}
  void CalculateSpeed(float distance) override;
  void MoveSuperHero(const PlatformData& current) override;
  void MakeDecisionOnPlateform(PlatformType) override {}
  void PlayerOnGround(BehaviorType) override {}
  void PlayerNearGround(BehaviorType) override {}
  void PlayerIsInAir(BehaviorType) override {}
  void PlayerSelected() override;
  void PlayerDeath() override {}
  void ResetClimb() override {}

 private:
  // Hazards cannot hurt the power: a bomb is put out, anything else is ignored.
  static bool Immune(Platform::GameObject& object);
};

}  // namespace TX::Structure
