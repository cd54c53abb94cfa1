// AntmanController: the Antman form. Shrinks to a tenth of its size under police barrier wire
// and grows back after it, leaving a trail of after-images while it changes; does not fight.
#pragma once

#include <string_view>

#include "game/racers/MeshTrail.h"
#include "game/racers/SuperHero.h"

namespace TX::Structure {

class AntmanController : public SuperHero {
 public:
  static constexpr float kShrunkScale = 0.1f;
  static constexpr float kGrowDelay = 0.3f;

  bool _canAntmanIncrease = false;  // the form is shrunk
  bool enableAntmanMeshTrail = false;
  Platform::Ref<MeshTrail> antmanMeshTrail;
  float antmanScalingDuration = 0.7f;

  void Initialize() override {}
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "AntmanController"; }
  void Reflect(Platform::FieldReader& f) override;

 protected:
  void MoveSuperHero(const PlatformData& current) override;
  void PlayerDeath() override {}

 private:
  void Shrink();
  void Grow();
  void Scale(float from, float to, float delay, bool shrunkAfter);
  void SetTrail(bool on);
};

}  // namespace TX::Structure
