/*
 * Stages the collapse on a racer's first entry; the flag goes up before the animation and the
 * routine start, so later entries return early.
 */
#include "game/level/CraterHandler.h"

#include "game/racers/SuperHeroController.h"

void CraterHandler::OnTriggerEnter(Platform::Collider& other) {
  if (_isDestroyAnimationCalled || !other.gameObject().GetComponentInParent<TX::Structure::SuperHeroController>()) return;
  _isDestroyAnimationCalled = true;
  if (animator) animator->SetTrigger("destroyTrigger");
  StartCoroutine(CallAfter());
}

Platform::Routine CraterHandler::CallAfter() {
  co_await Platform::WaitForSeconds(delay);
  callAfterTrigger.Invoke();
}
