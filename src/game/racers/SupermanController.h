// SupermanController: the Superman form. The timed power: flies and cannot fail; strikes without touching the hero buttons, which the power keeps locked.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class SupermanController : public SuperHero {
 public:
  // The fight: attack after 0.25 / m s, the enemy reacts after 0.55 / m s.
  static constexpr float kAttackDelay = 0.25f;
  static constexpr float kReactionDelay = 0.55f;
  static constexpr std::string_view kReactionTrigger = "ironmanHitTriggerHenchman";

  void Initialize() override {}
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "SupermanController"; }

 protected:
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
