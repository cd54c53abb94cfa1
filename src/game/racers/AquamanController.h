// AquamanController: the Aquaman form. Rides a dolphin in water and fights with a trident,
// shown only while the blow plays.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class AquamanController : public SuperHero {
 public:
  // The fight: attack after 0.8 / m s, the enemy reacts after 1.37 / m s; the trident shows
  // 0.16 s after the attack, the buttons return 0.59 s later and the trident goes 0.35 s after.
  static constexpr float kAttackDelay = 0.8f;
  static constexpr float kReactionDelay = 1.37f;
  static constexpr std::string_view kReactionTrigger = "aquamanHitTriggerHenchman";
  static constexpr float kRaisedRigY = 0;

  Platform::Ref<Platform::GameObject> aquamanDolphin;  // the mount
  Platform::Ref<Platform::GameObject> aquamanTrident;

  void Initialize() override;
  void Dispose() override;
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "AquamanController"; }
  void Reflect(Platform::FieldReader& f) override;

 protected:
  void PlayerDeath() override {}

 private:
  void ShowMount(bool dolphin, bool trident);
  Platform::Routine DelayHit(float delay);
};

}  // namespace TX::Structure
