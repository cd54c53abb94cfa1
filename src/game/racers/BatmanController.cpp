#include "game/racers/BatmanController.h"

#include "game/level/DragEnemy.h"
#include "platform/tween/Tweens.h"

namespace TX::Structure {

void BatmanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  enemyTransform = &enemy.transform();
  isEnemyAlived = true;
  if (animController) animController->SetTrigger(kAttackTrigger);
  StartCoroutine("AnimEvents", AnimEvents());
  enemy.GotHitByPlayer(kReactionDelay / speedMultiplier, std::string(kReactionTrigger), IsPlayer());
  StartCoroutine("DelayHit", DelayHit(kButtonsDelay / speedMultiplier));
  if (!enemy.enemyEndPoint) return;
  Platform::Ref<BatmanController> self(this);
  Platform::Tweens::DOMove(enemy.transform(), enemy.enemyEndPoint->position(), kPullSeconds / speedMultiplier)
      .SetDelay(kPullDelay / speedMultiplier)
      .OnComplete([self] {
        if (self) self->isEnemyAlived = false;
      });
}

Platform::Routine BatmanController::AnimEvents() {
  co_await Platform::WaitForSeconds(0.3);
  batmanCanThrowRobe = true;
  co_await Platform::WaitForSeconds(0.4);
  batmanCanThrowRobe = false;
}

Platform::Routine BatmanController::DelayHit(float delay) {
  if (!IsPlayer()) co_return;
  co_await Platform::WaitForSeconds(delay);
  ReenableUserActivity();
}

}  // namespace TX::Structure
