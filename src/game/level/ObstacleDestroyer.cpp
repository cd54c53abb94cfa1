#include "game/level/ObstacleDestroyer.h"

#include "game/presentation/HapticsManager.h"
#include "platform/physics/BoxCollider.h"

void ObstacleDestroyer::Reflect(Platform::FieldReader& f) {
  f("targetArt", targetArt)("fracturedArt", fracturedArt)("soundType", soundType)("destroyingDelay", destroyingDelay)(
      "onDestroyCall", onDestroyCall);
}

void ObstacleDestroyer::DestroyObstacle(bool isPlayer) {
  if (isHit) return;
  isHit = true;
  StartCoroutine("Destroying", Destroying(isPlayer));
}

Platform::Routine ObstacleDestroyer::Destroying(bool isPlayer) {
  co_await Platform::WaitForSeconds(destroyingDelay);
  if (targetArt) targetArt->SetActive(false);
  if (fracturedArt) fracturedArt->Instantiate(transform().position(), Platform::Quaternion::Identity(), &transform());
  if (isPlayer) {
    if (SoundDirector::Instance) SoundDirector::Instance->PlaySound(soundType);
    if (HapticsManager::inst) HapticsManager::inst->PlayHaptics(HapticsType::Short, kHapticsStrength);
  }
  if (auto* box = GetComponent<Platform::BoxCollider>()) box->SetEnabled(false);
  onDestroyCall.Invoke();
}
