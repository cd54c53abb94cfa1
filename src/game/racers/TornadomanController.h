// TornadomanController: the Tornadoman form. The whirlwind form: spins over quicksand without
// sinking, its tornado showing everywhere but on ladders; fights with the whirlwind.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class TornadomanController : public SuperHero {
 public:
  // The fight: attack after 1.25 / m s, the enemy reacts after 1.875 / m s, the buttons return 0.75 s after the attack.
  static constexpr float kAttackDelay = 1.25f;
  static constexpr float kReactionDelay = 1.875f;
  static constexpr std::string_view kReactionTrigger = "flashHitTriggerHenchman";
  static constexpr float kButtonsDelay = 0.75f;

  Platform::Ref<Platform::GameObject> tornadoParticle;  // the tornado effect

  void Initialize() override {}
  void Dispose() override {}
  void HandleTriggerEnter(Platform::Collider& other) override;
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  void HandleCollisionEnter(const Platform::Collision& collision) override;
  std::string_view TypeName() const override { return "TornadomanController"; }
  void Reflect(Platform::FieldReader& f) override;

 protected:
  void MoveSuperHero(const PlatformData& current) override;
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
