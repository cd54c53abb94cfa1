// GreenLanternController: the GreenLantern form. The bridge builder over falls and broken bridges; does not fight.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class GreenLanternController : public SuperHero {
 public:
  void Initialize() override {}
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "GreenLanternController"; }

 protected:
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
