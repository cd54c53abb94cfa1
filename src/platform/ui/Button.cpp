/*
 * Turns a tap into listener calls once both input checks pass; otherwise nothing runs.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"

namespace Platform {

bool Button::Press() {
  if (!IsInteractable() || !CanvasGroup::BlocksRaycastsAt(gameObject())) return false;
  onClick_.Invoke();
  return true;
}

}  // namespace Platform
