// FlashController: the Flash form. The fastest runner on roads; fights with quick blows.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class FlashController : public SuperHero {
 public:
  // The fight: attack after 0.35 / m s, the enemy reacts after 0.75 / m s, the buttons return 0.75 s after the attack.
  static constexpr float kAttackDelay = 0.35f;
  static constexpr float kReactionDelay = 0.75f;
  static constexpr std::string_view kReactionTrigger = "flashHitTriggerHenchman";
  static constexpr float kButtonsDelay = 0.75f;

  void Initialize() override {}
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "FlashController"; }

 protected:
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
