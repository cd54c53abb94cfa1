// A picture on the UI: a sprite id drawn in a colour. A Filled image shows only part of its
// sprite, fillAmount (0..1) of it, growing from fillOrigin in the direction of fillMethod
// (a timer ring, a portrait filling from the bottom).
// Authored fields: those of Graphic, "sprite", "imageType" (the type; "type" names the
// component in content), "fillMethod", "fillOrigin",
// "fillClockwise", "fillAmount", "preserveAspect".
#pragma once

#include <string>
#include <string_view>

#include "platform/core/EnumTraits.h"
#include "platform/ui/Graphic.h"

namespace Platform {

// clang-format off
#define CAPELINE_IMAGE_TYPES(X, T) \
  X(T, Simple, 0) X(T, Filled, 1)
// clang-format on
CAPELINE_ENUM(ImageType, CAPELINE_IMAGE_TYPES)
// clang-format off
#define CAPELINE_FILL_METHODS(X, T)                                                             \
  X(T, Horizontal, 0) X(T, Vertical, 1) X(T, Radial90, 2) X(T, Radial180, 3) X(T, Radial360, 4)
// clang-format on
CAPELINE_ENUM(FillMethod, CAPELINE_FILL_METHODS)

class Image final : public Graphic {
 public:
  std::string_view TypeName() const override { return "Image"; }

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string id) { sprite_ = std::move(id); }
  ImageType type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; radial
  // fills 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool value) { fillClockwise_ = value; }
  float fillAmount() const { return fillAmount_; }
  // Limited to 0..1 (a value that is not a number reads as 0).
  void SetFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value) { preserveAspect_ = value; }

  void Reflect(FieldReader& fields) override;

 private:
  std::string sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace Platform
