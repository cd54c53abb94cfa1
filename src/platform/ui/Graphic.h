// The drawable UI elements (images, texts): a colour whose alpha is the element's own
// opacity, and whether it catches taps. What a front-end draws is the colour with its alpha
// multiplied by the canvas groups above (EffectiveAlpha).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }
  // The colour's alpha times the alphas of the canvas groups over it.
  float EffectiveAlpha() const;

  // Fields "enabled", "color", "raycastTarget".
  void Reflect(FieldReader& fields) override;

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace Platform
