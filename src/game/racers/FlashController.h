// FlashController: the Flash form. The fastest runner on roads; fights with quick blows and
// leaves a trail of after-images at full speed (for a computer racer only near the player).
#pragma once

#include <string_view>

#include "game/racers/MeshTrail.h"
#include "game/racers/SuperHero.h"

namespace TX::Structure {

class FlashController : public SuperHero {
 public:
  // The fight: attack after 0.35 / m s, the enemy reacts after 0.75 / m s, the buttons return 0.75 s after the attack.
  static constexpr float kAttackDelay = 0.35f;
  static constexpr float kReactionDelay = 0.75f;
  static constexpr std::string_view kReactionTrigger = "flashHitTriggerHenchman";
  static constexpr float kButtonsDelay = 0.75f;
  static constexpr float kTrailSpeed = 36;   // the trail shows from this speed on
  static constexpr float kTrailReach = 150;  // a computer racer's trail only this close to the player

  bool enableFlashMeshTrail = false;
  Platform::Ref<MeshTrail> flashMeshTrail;
  bool levelFinished = false;
  Platform::Ref<Platform::Transform> playerTransform;  // the player's racer, for a computer racer

  void Initialize() override;
  void Dispose() override;
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "FlashController"; }
  void Reflect(Platform::FieldReader& f) override;
  void Update() override;

 protected:
  void PlayerDeath() override {}

 private:
  void LevelFinished();
  void SetTrail(bool on);
  int completeSubscription_ = 0, failSubscription_ = 0;
};

}  // namespace TX::Structure
