/*
 * Runs its own fight routines instead of the base Fight, because the enemy's nodes must stay
 * referenced while the lines hold it. DelayHit plays the attack, starts AnimEvents alongside and
 * ends the hold.
 */
#include "game/racers/SpidermanController.h"

#include "game/level/DragEnemy.h"
#include "game/racers/SuperHeroController.h"

namespace TX::Structure {

void SpidermanController::Initialize() {
  // The racer supplies the line renderers, so without a controller there is nothing to take.
  if (!mainController) return;
  leftLineRenderer = mainController->spidermanLeftLineRenderer;
  rightLineRenderer = mainController->spidermanRightLineRenderer;
}

void SpidermanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  isEnemyAlived = true;
  enemyTransform = enemy.enemy;
  leftLineCube = enemy.leftLineCube;
  rightLineCube = enemy.rightLineCube;
  StartCoroutine("DelayHit", DelayHit(kAttackDelay / speedMultiplier));
  // Both delays count from this moment; at multiplier 1 the enemy reacts 0.52 s after the attack.
  enemy.GotHitByPlayer(kReactionDelay / speedMultiplier, std::string(kReactionTrigger), IsPlayer());
}

Platform::Routine SpidermanController::DelayHit(float delay) {
  co_await Platform::WaitForSeconds(delay);
  if (animController) animController->SetTrigger(kAttackTrigger);
  StartCoroutine("AnimEvents", AnimEvents());
  co_await Platform::WaitForSeconds(kHoldSeconds);
  enemyTransform = nullptr;
  isEnemyAlived = false;
  ReenableUserActivity();
}

Platform::Routine SpidermanController::AnimEvents() {
  co_await Platform::WaitForSeconds(0.021);
  // The flag is up from 0.021 to 0.601 s after the attack, and the trigger is reset at 0.966 s,
  // before the 1.5 s hold ends.
  spidermanCanThrowRobe = true;
  co_await Platform::WaitForSeconds(0.58);
  spidermanCanThrowRobe = false;
  co_await Platform::WaitForSeconds(0.365);
  if (animController) animController->ResetTrigger(kAttackTrigger);
}

}  // namespace TX::Structure
