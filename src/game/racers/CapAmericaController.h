// CapAmericaController: the CaptainAmerica form. The shield form; fights with the shield.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class CapAmericaController : public SuperHero {
 public:
  // The fight: attack after 1.25 / m s, the enemy reacts after 1.625 / m s, the buttons return 0.75 s after the attack.
  static constexpr float kAttackDelay = 1.25f;
  static constexpr float kReactionDelay = 1.625f;
  static constexpr std::string_view kReactionTrigger = "flashHitTriggerHenchman";
  static constexpr float kButtonsDelay = 0.75f;

  void Initialize() override {}
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "CapAmericaController"; }

 protected:
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
