// WolverineController: the Wolverine form. The clawing form: goes on through steel gates,
// concrete walls and wooden boxes, breaking them, and leaves other breakables alone; fights
// with claws.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class WolverineController : public SuperHero {
 public:
  // The fight: attack after 1.1 / m s, the enemy reacts after 1.5 / m s, the buttons return 0.75 s after the attack.
  static constexpr float kAttackDelay = 1.1f;
  static constexpr float kReactionDelay = 1.5f;
  static constexpr std::string_view kReactionTrigger = "ironmanHitTriggerHenchman";
  static constexpr float kButtonsDelay = 0.75f;
  static constexpr std::string_view kBreakTrigger = "breakTrigger";

  void Initialize() override {}
  void Dispose() override {}
  void HandleTriggerEnter(Platform::Collider& other) override;
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  void HandleCollisionEnter(const Platform::Collision& collision) override;
  std::string_view TypeName() const override { return "WolverineController"; }

  // The barriers Wolverine cuts through without stopping.
  static bool Cuts(PlatformType type);

 protected:
  void PlaySnapping(const PlatformData& current) override;
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
