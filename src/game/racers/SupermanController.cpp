#include "game/racers/SupermanController.h"

#include "game/level/DragEnemy.h"

namespace TX::Structure {

void SupermanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger), -1);
}

}  // namespace TX::Structure
