/*
 * Shows and hides the form's two props and times its blow. EnemyDetected starts two clocks at the
 * same moment, the DelayHit coroutine for the attack and the enemy's own delay for its reaction.
 */
#include "game/racers/AquamanController.h"

#include "game/level/DragEnemy.h"

namespace TX::Structure {

void AquamanController::Reflect(Platform::FieldReader& f) {
  SuperHero::Reflect(f);
  f("aquamanDolphin", aquamanDolphin)("aquamanTrident", aquamanTrident);
}

void AquamanController::ShowMount(bool dolphin, bool trident) {
  if (aquamanDolphin) aquamanDolphin->SetActive(dolphin);
  if (aquamanTrident) aquamanTrident->SetActive(trident);
}

void AquamanController::Initialize() { ShowMount(false, false); }

void AquamanController::Dispose() {
  ShowMount(false, false);
  if (heroRig) {
    // Only the height is reset; x and z stay as they are.
    Platform::Vector3 p = heroRig->transform().localPosition();
    p.y = kRaisedRigY;
    heroRig->transform().SetLocalPosition(p);
  }
}

void AquamanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  // Only this first wait is scaled. At multiplier 2 the attack comes at 0.4 s, the trident shows
  // at 0.56 s, the buttons return at 1.15 s and the trident goes at 1.5 s.
  StartCoroutine("DelayHit", DelayHit(kAttackDelay / speedMultiplier));
  enemy.GotHitByPlayer(kReactionDelay / speedMultiplier, std::string(kReactionTrigger), IsPlayer());
}

Platform::Routine AquamanController::DelayHit(float delay) {
  co_await Platform::WaitForSeconds(delay);
  if (animController) animController->SetTrigger(kAttackTrigger);
  co_await Platform::WaitForSeconds(0.16);
  if (aquamanTrident) aquamanTrident->SetActive(true);
  co_await Platform::WaitForSeconds(0.59);
  ReenableUserActivity();
  co_await Platform::WaitForSeconds(0.35);
  if (aquamanTrident) aquamanTrident->SetActive(false);
}

}  // namespace TX::Structure
