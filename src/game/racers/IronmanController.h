// IronmanController: the Ironman form. The flying form; fights with blasts.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class IronmanController : public SuperHero {
 public:
  // The fight: attack after 0.5 / m s, the enemy reacts after 1.35 / m s, the buttons return 0.75 s after the attack.
  static constexpr float kAttackDelay = 0.5f;
  static constexpr float kReactionDelay = 1.35f;
  static constexpr std::string_view kReactionTrigger = "ironmanHitTriggerHenchman";
  static constexpr float kButtonsDelay = 0.75f;

  void Initialize() override {}
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "IronmanController"; }

 protected:
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
