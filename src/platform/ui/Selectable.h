// The common part of controls that take input (buttons, text fields): the interactable
// flag, the tints a front-end shows per state, and the graphic those tints apply to.
// A control takes input only when it is interactable, enabled, on an active object, and
// no enabled canvas group over it has switched interaction off.
// Authored fields: "enabled", "interactable", "colors", "targetGraphic".
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace Platform {

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds a front-end takes to blend between tints
  void Reflect(FieldReader& fields);
};

class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool IsInteractable() const;

  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; }
  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

  void Reflect(FieldReader& fields) override;

 protected:
  Selectable() = default;

 private:
  bool interactable_ = true;
  ColorBlock colors_;
  Ref<Graphic> targetGraphic_;
};

}  // namespace Platform
