/*
 * Swaps an intact model for a broken one, once per object. DestroyObstacle sets isHit and starts
 * the Break coroutine, which waits and then works in a fixed order: models, player feedback,
 * collider, event.
 */
#include "game/level/ObstacleDestroyer.h"

#include "game/presentation/HapticsManager.h"
#include "platform/content/FieldReader.h"
#include "platform/physics/BoxCollider.h"

namespace {
void ReportBreak(bool isPlayer, SoundType sound) {
  if (!isPlayer) return;
  if (SoundDirector::Instance) SoundDirector::Instance->PlaySound(sound);
  if (HapticsManager::inst) HapticsManager::inst->PlayHaptics(HapticsType::Short, ObstacleDestroyer::kBreakHaptics);
}
}  // namespace

void ObstacleDestroyer::Reflect(Platform::FieldReader& f) {
  f("targetArt", targetArt)("fracturedArt", fracturedArt)("soundType", soundType)(
      "destroyingDelay", destroyingDelay)("onDestroyCall", onDestroyCall);
}

void ObstacleDestroyer::DestroyObstacle(bool isPlayer) {
  // The flag is set before the coroutine starts, so contacts during the delay cannot start a
  // second Break.
  if (isHit) return;
  isHit = true;
  StartCoroutine(Break(isPlayer));
}

Platform::Routine ObstacleDestroyer::Break(bool isPlayer) {
  co_await Platform::WaitForSeconds(destroyingDelay);
  if (targetArt) targetArt->SetActive(false);
  if (fracturedArt) fracturedArt->Instantiate(transform().position(), Platform::Quaternion(), &transform());
  ReportBreak(isPlayer, soundType);
  if (auto* box = GetComponent<Platform::BoxCollider>()) box->SetEnabled(false);
  // Raised last, so listeners find the models swapped and the collider off.
  onDestroyCall.Invoke();
}
