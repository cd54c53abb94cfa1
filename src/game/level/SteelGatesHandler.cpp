/*
 * Bends a gate open once after a hit. DestroyObstacle sets isHit, raises the event at once and
 * starts Destroying, which waits, animates and then gives feedback.
 */
#include "game/level/SteelGatesHandler.h"

#include <algorithm>
#include <cmath>

#include "game/presentation/HapticsManager.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"

void SteelGatesHandler::Reflect(Platform::FieldReader& f) {
  f("skinnedMeshRenderer", skinnedMeshRenderer)("soundType", soundType)("destroyingDelay", destroyingDelay)(
      "hideOnTrigger", hideOnTrigger);
}

void SteelGatesHandler::DestroyObstacle(bool isPlayer) {
  if (isHit) return;
  isHit = true;
  hideOnTrigger.Invoke();
  StartCoroutine("Destroying", Destroying(isPlayer));
}

Platform::Routine SteelGatesHandler::Destroying(bool isPlayer) {
  co_await Platform::WaitForSeconds(destroyingDelay);
  for (float t = 0; t < kBendSeconds; t += Platform::Time::deltaTime()) {
    // Rounded down to whole weights: 0.123 s gives 24.6, so 24.
    if (skinnedMeshRenderer) skinnedMeshRenderer->SetBlendShapeWeight(0, std::floor(100 * t / kBendSeconds));
    co_await Platform::NextFrame();
  }
  // The loop ends before reaching 100, so the fully open shape is set here.
  if (skinnedMeshRenderer) skinnedMeshRenderer->SetBlendShapeWeight(0, 100);
  if (isPlayer) {
    if (SoundDirector::Instance) SoundDirector::Instance->PlaySound(soundType);
    if (HapticsManager::inst) HapticsManager::inst->PlayHaptics(HapticsType::Short, kHapticsStrength);
  }
  // The gate stays solid until it has finished bending.
  if (auto* box = GetComponent<Platform::BoxCollider>()) box->SetEnabled(false);
}
