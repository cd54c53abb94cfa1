// HulkController: the Hulk form. The smashing form: never stops before a smashable segment,
// smashes what lies below it there, breaks barriers and gates on contact, shrugs off bombs,
// skips ladders and never swims; fights with heavy blows.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class HulkController : public SuperHero {
 public:
  // The fight: attack after 0.89 / m s, the enemy reacts after 1.15 / m s, the buttons return 1.5 s after the attack.
  static constexpr float kAttackDelay = 0.89f;
  static constexpr float kReactionDelay = 1.15f;
  static constexpr std::string_view kReactionTrigger = "hulkHitTriggerHenchman";
  static constexpr float kButtonsDelay = 1.5f;
  static constexpr float kOffset = 2;
  static constexpr std::string_view kSmashTrigger = "hulkSmashTrigger";
  static constexpr std::string_view kIsBreaking = "isBreaking";

  void InitializeStats(BehaviorType category) override;
  void Initialize() override {}
  void Dispose() override {}
  void HandleTriggerEnter(Platform::Collider& other) override;
  void HandleTriggerExit(Platform::Collider& other) override;
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  void HandleCollisionEnter(const Platform::Collision& collision) override;
  std::string_view TypeName() const override { return "HulkController"; }

 protected:
  void PlaySnapping(const PlatformData& current) override;
  float GetPlayerOffset(BehaviorType) override { return kOffset; }
  void MoveSuperHero(const PlatformData& current) override;
  void MakeDecisionOnPlateform(PlatformType) override {}
  void PlayerDeath() override {}
  void ResetClimb() override {}
};

}  // namespace TX::Structure
