/*
 * Starts a crater's collapse on a racer's contact and raises the follow-up event after a delay.
 */
#include "game/level/CraterHandler.h"

#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"

void CraterHandler::Reflect(Platform::FieldReader& f) {
  f("animator", animator)("delay", delay)("callAfterTrigger", callAfterTrigger);
}

void CraterAnimatorHelper::Reflect(Platform::FieldReader& f) { f("bombDroppedEvent", bombDroppedEvent); }

void CraterHandler::OnTriggerEnter(Platform::Collider& other) {
  // The parents are searched because the collider may sit below the racer's controller; other
  // objects leave the crater ready.
  if (_isDestroyAnimationCalled || !other.gameObject().GetComponentInParent<TX::Structure::SuperHeroController>()) return;
  _isDestroyAnimationCalled = true;
  if (animator) animator->SetTrigger("destroyTrigger");
  StartCoroutine(CallAfter());
}

Platform::Routine CraterHandler::CallAfter() {
  co_await Platform::WaitForSeconds(delay);
  callAfterTrigger.Invoke();
}
