/*
 * Scales both fight delays by the speed multiplier, while the buttons' delay goes to Fight
 * unscaled.
 */
#include "game/racers/HulkController.h"

#include "game/level/DragEnemy.h"

namespace TX::Structure {

void HulkController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger), kButtonsDelay);
}

}  // namespace TX::Structure
