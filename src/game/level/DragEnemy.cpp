/*
 * Plays a henchman's reaction to a hit as one timed routine, from the stars and animation to
 * switching the whole object off.
 */
#include "game/level/DragEnemy.h"

#include "game/presentation/SoundDirector.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"

void DragEnemy::Reflect(Platform::FieldReader& f) {
  f("enemy", enemy)("enemyEndPoint", enemyEndPoint)("rightLineCube", rightLineCube)("leftLineCube", leftLineCube)(
      "anim", anim)("stunnedStars", stunnedStars);
}

void DragEnemy::Start() { StartCoroutine(HideStars()); }

Platform::Routine DragEnemy::HideStars() {
  co_await Platform::WaitForSeconds(kStarsOffAfterStart);
  if (stunnedStars) stunnedStars->SetActive(false);
}

void DragEnemy::GotHitByPlayer(float delay, std::string triggerName, bool isPlayer) {
  // The trigger name is moved into the routine, which needs its own copy after this call has
  // returned.
  StartCoroutine(Hit(delay, std::move(triggerName), isPlayer));
}

Platform::Routine DragEnemy::Hit(float delay, std::string triggerName, bool isPlayer) {
  // Only the player's hits fetch the sound director, so hits by computer racers stay silent.
  if (isPlayer) soundDirector = SoundDirector::Instance;
  co_await Platform::WaitForSeconds(delay);
  if (stunnedStars && UIManager::Instance && UIManager::Instance->canPlayParticles) stunnedStars->SetActive(true);
  if (isPlayer && soundDirector) soundDirector->PlaySound(SoundType::EnemyHit);
  if (anim) anim->SetTrigger(triggerName);
  // With a delay of 0.2 s the body disappears 1.7 s after the hit and the whole henchman at 2.7 s.
  co_await Platform::WaitForSeconds(kBodyOffAfterHit);
  if (enemy) enemy->gameObject().SetActive(false);
  co_await Platform::WaitForSeconds(kGoneAfterBody);
  gameObject().SetActive(false);
}
