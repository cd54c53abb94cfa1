/*
 * Hands the blow to the shared Fight, dividing the attack and reaction delays by speedMultiplier
 * but not the button delay.
 */
#include "game/racers/CapAmericaController.h"

#include "game/level/DragEnemy.h"

namespace TX::Structure {

void CapAmericaController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger), kButtonsDelay);
}

}  // namespace TX::Structure
