// AntmanController: the Antman form. The shrinking form that passes under wire; does not fight.
#pragma once

#include <string_view>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class AntmanController : public SuperHero {
 public:
  void Initialize() override {}
  void Dispose() override {}
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "AntmanController"; }

 protected:
  void PlayerDeath() override {}
};

}  // namespace TX::Structure
