/*
 * Starts the tornado form's fight through the shared Fight.
 */
#include "game/racers/TornadomanController.h"

#include "game/level/DragEnemy.h"

namespace TX::Structure {

// A multiplier of 2 brings the attack at 0.625 s; kButtonsDelay is not scaled.
void TornadomanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger), kButtonsDelay);
}

}  // namespace TX::Structure
