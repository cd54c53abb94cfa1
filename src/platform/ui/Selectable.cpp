/*
 * Decides whether a control takes input now, from its own flag, its active state and the canvas
 * groups over it, and reads the authored settings.
 */
#include "platform/ui/Selectable.h"

#include "platform/content/FieldReader.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

void ColorBlock::Reflect(FieldReader& f) {
  f("normalColor", normalColor)("highlightedColor", highlightedColor)("pressedColor", pressedColor)(
      "selectedColor", selectedColor)("disabledColor", disabledColor)("colorMultiplier", colorMultiplier)(
      "fadeDuration", fadeDuration);
}

bool Selectable::IsInteractable() const {
  // The walk up the canvas groups comes last, so it is skipped when the control itself is already
  // off.
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::Reflect(FieldReader& f) {
  bool on = enabled();
  f("enabled", on)("interactable", interactable_)("colors", colors_)("targetGraphic", targetGraphic_);
  SetEnabled(on);
}

}  // namespace Platform
