// BatmanController: the Batman form. Glides over gaps and fights with a rope: it pulls the
// enemy to the enemy's end point while the attack plays.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class BatmanController : public SuperHero {
 public:
  // The fight: the attack fires at once; the enemy reacts after 0.375 / m s and is pulled to
  // its end point over 1 / m s from 0.3 / m s on; the buttons return after 1.5 / m s.
  static constexpr float kReactionDelay = 0.375f;
  static constexpr std::string_view kReactionTrigger = "batmanHitTriggerHenchman";
  static constexpr float kButtonsDelay = 1.5f;
  static constexpr float kPullDelay = 0.3f;
  static constexpr float kPullSeconds = 1;

  Platform::Ref<Platform::Transform> enemyTransform;  // the enemy being pulled
  bool isEnemyAlived = false;
  bool batmanCanThrowRobe = false;

  void Initialize() override {}
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "BatmanController"; }

 protected:
  void PlayerDeath() override {}

 private:
  Platform::Routine AnimEvents();
  Platform::Routine DelayHit(float delay);
};

}  // namespace TX::Structure
