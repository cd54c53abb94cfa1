/*
 * Passes its timings to the shared Fight; a higher speedMultiplier shortens the attack and
 * reaction delays, while the button delay stays fixed.
 */
#include "game/racers/FlashController.h"

#include "game/level/DragEnemy.h"

namespace TX::Structure {

void FlashController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger), kButtonsDelay);
}

}  // namespace TX::Structure
