// SpidermanController: the Spiderman form. Climbs walls and fights with web lines: it holds
// the enemy with two lines from its hands while the attack plays.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"
#include "platform/render/LineRenderer.h"

namespace TX::Structure {

class SpidermanController : public SuperHero {
 public:
  // The fight: attack after 0.75 / m s, the enemy reacts after 1.27 / m s; the enemy is held
  // for 1.5 s after the attack, then the buttons return.
  static constexpr float kAttackDelay = 0.75f;
  static constexpr float kReactionDelay = 1.27f;
  static constexpr std::string_view kReactionTrigger = "spidermanHitTriggerHenchman";
  static constexpr float kHoldSeconds = 1.5f;

  Platform::Ref<Platform::Transform> enemyTransform;  // the enemy being held
  Platform::Ref<Platform::LineRenderer> leftLineRenderer, rightLineRenderer;  // taken from the racer
  Platform::Ref<Platform::Transform> leftLineCube, rightLineCube;            // taken from the enemy
  bool spidermanCanThrowRobe = false;
  bool isEnemyAlived = false;

  void Initialize() override;
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "SpidermanController"; }

 protected:
  void PlayerDeath() override {}

 private:
  Platform::Routine DelayHit(float delay);
  Platform::Routine AnimEvents();
};

}  // namespace TX::Structure
