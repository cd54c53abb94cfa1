// CapAmericaController: the CaptainAmerica form. The shield form: goes on through the beam
// and drone segments blocking their fire with the shield and breaking what it blocks, puts
// out bombs in every mode; fights with the shield.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class CapAmericaController : public SuperHero {
 public:
  // The fight: attack after 1.25 / m s, the enemy reacts after 1.625 / m s, the buttons return 0.75 s after the attack.
  static constexpr float kAttackDelay = 1.25f;
  static constexpr float kReactionDelay = 1.625f;
  static constexpr std::string_view kReactionTrigger = "flashHitTriggerHenchman";
  static constexpr float kButtonsDelay = 0.75f;
  static constexpr std::string_view kCanBlock = "canBlock";

  void Initialize() override {}
  void Dispose() override {}
  void HandleTriggerEnter(Platform::Collider& other) override;
  void HandleTriggerExit(Platform::Collider& other) override;
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  void HandleCollisionEnter(const Platform::Collision& collision) override;
  std::string_view TypeName() const override { return "CapAmericaController"; }

  // The segments whose fire the shield blocks.
  static bool Shielded(PlatformType type) {
    return type == PlatformType::IceBeamMachine || type == PlatformType::EnemyDrone;
  }

 protected:
  void PlaySnapping(const PlatformData& current) override;
  void PlayerDeath() override {}

 private:
  void Block(bool on);
};

}  // namespace TX::Structure
