// HulkController: the Hulk form. The smashing form; fights with heavy blows.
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

  void Initialize() override {}
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "HulkController"; }

 protected:
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
