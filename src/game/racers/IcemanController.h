// IcemanController: the Iceman form. The freezing form that puts out burning rubble; fights with ice.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class IcemanController : public SuperHero {
 public:
  // The fight: attack after 1.0 / m s, the enemy reacts after 1.5 / m s, the buttons return 0.75 s after the attack.
  static constexpr float kAttackDelay = 1.0f;
  static constexpr float kReactionDelay = 1.5f;
  static constexpr std::string_view kReactionTrigger = "flashHitTriggerHenchman";
  static constexpr float kButtonsDelay = 0.75f;

  void Initialize() override {}
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "IcemanController"; }

 protected:
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
