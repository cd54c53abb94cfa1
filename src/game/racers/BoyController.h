// BoyController: the Boy form. The plain starting form: runs with the base behaviour and does not fight.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class BoyController : public SuperHero {
 public:
  void Initialize() override {}
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "BoyController"; }

 protected:
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
