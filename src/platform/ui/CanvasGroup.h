// Settings shared by everything below an object: an alpha that multiplies the alpha of
// every graphic under it (a panel fading in), whether its controls take input, and whether
// it catches taps at all. Groups nest by multiplying alphas and and-ing the flags, up to a
// group that ignores its parents. Only enabled groups count.
// Authored fields: "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
#pragma once

#include "platform/core/Component.h"

namespace Platform {

class CanvasGroup final : public Component {
 public:
  static constexpr std::string_view kTypeName = "CanvasGroup";
  std::string_view TypeName() const override { return kTypeName; }

  float alpha() const { return alpha_; }
  void SetAlpha(float a);  // limited to 0..1
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // The combined effect of the groups on `object` and above it.
  static float AlphaAt(const GameObject& object);
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);

  void Reflect(FieldReader& fields) override;

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace Platform
