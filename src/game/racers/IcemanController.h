// IcemanController: the Iceman form. The freezing form: puts out burning rubble ahead of it,
// freezing the way while on it, and lays ice on the ice patches it touches; fights with ice.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class IcemanController : public SuperHero {
 public:
  // The fight: attack after 1 / m s, the enemy reacts after 1.5 / m s, the buttons return 0.75 s after the attack.
  static constexpr float kAttackDelay = 1.0f;
  static constexpr float kReactionDelay = 1.5f;
  static constexpr std::string_view kReactionTrigger = "flashHitTriggerHenchman";
  static constexpr float kButtonsDelay = 0.75f;
  static constexpr std::string_view kCanFreeze = "canFreeze";

  Platform::Ref<Platform::GameObject> snowMakingCollider;  // shown while freezing

  void Initialize() override {}
  void Dispose() override {}
  void HandleTriggerEnter(Platform::Collider& other) override;
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "IcemanController"; }
  void Reflect(Platform::FieldReader& f) override;

 protected:
  void MakeDecisionOnPlateform(PlatformType type) override;
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
