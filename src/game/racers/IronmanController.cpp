#include "game/racers/IronmanController.h"

#include "game/level/DragEnemy.h"

namespace TX::Structure {

void IronmanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger), kButtonsDelay);
}

}  // namespace TX::Structure
