// IronmanController: the Ironman form. Flies with gravity off: climbs over what lies ahead
// (slowing as it nears it, hands blazing), keeps a height over the ground below and descends
// where there is none; never swims, snaps, lands or climbs, and ignores ladders, walls and
// quicksand. Fights with blasts.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "game/racers/Flight.h"
#include "game/racers/SuperHero.h"

namespace TX::Structure {

class IronmanController : public SuperHero {
 public:
  // The fight: attack after 0.5 / m s, the enemy reacts after 1.35 / m s, the buttons return 0.75 s after the attack.
  static constexpr float kAttackDelay = 0.5f;
  static constexpr float kReactionDelay = 1.35f;
  static constexpr std::string_view kReactionTrigger = "ironmanHitTriggerHenchman";
  static constexpr float kButtonsDelay = 0.75f;
  // The flight.
  static constexpr float kForwardCast = 18;
  static constexpr float kDownCast = 25;
  static constexpr float kFarDownAhead = 8, kNearDownAhead = 4;
  static constexpr float kSlowFrom = 7, kSlowSpan = 13;  // full speed 20 units from an obstacle
  // Ground exactly at the rise height is no hold for Ironman: it descends there (Superman holds).
  static constexpr GroundFollowing kGroundFollowing{
      .riseBelow = 5, .holdAtRiseBelow = false, .lowGroundHold = 6.5f, .reach = kDownCast, .noGroundRate = -1.3f};
  static constexpr std::string_view kLookingUpState = "IronMan Flying Looking up";
  static constexpr std::string_view kIsFlyingUpward = "isFlyingUpward";

  bool forwardcheck = false, downCheck = false;
  std::vector<Platform::Ref<Platform::GameObject>> ironmanHandParticles;
  bool isDisposed = false;

  void InitializeStats(BehaviorType category) override;
  void Initialize() override { isDisposed = false; }
  void Dispose() override { isDisposed = true; }
  void SetupRigidBody(Platform::Rigidbody& rb) override { rb.SetUseGravity(false); }
  void HandleTriggerEnter(Platform::Collider& other) override;
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "IronmanController"; }
  void Reflect(Platform::FieldReader& f) override;

  // The flight factors for an obstacle `h` ahead (negative: none) and ground `g` below on
  // `groundLayer` (negative: none), with `step` seconds per physics step: forward factor and
  // vertical factor (times upwardSpeed).
  static std::pair<float, float> FlightFactors(float h, float g, int groundLayer, float step);

 protected:
  void PlaySnapping(const PlatformData&) override {}
  void MoveSuperHero(const PlatformData& current) override;
  void MakeDecisionOnPlateform(PlatformType) override {}
  void PlayerOnGround(BehaviorType) override {}
  void PlayerNearGround(BehaviorType) override {}
  void PlayerIsInAir(BehaviorType) override {}
  void PlayerDeath() override {}
  void ResetClimb() override {}

 private:
  void ShowHandEffects(bool show);
};

}  // namespace TX::Structure
