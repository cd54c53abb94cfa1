// Turns an object so its forward axis points at the weighted centre of its sources (a name
// label facing the camera). Applied by the render system after LateUpdate, so it sees every
// movement of the frame. `weight` blends from the rest rotation (0) to the full aim (1); an
// inactive constraint leaves the rotation alone.
// Authored fields: "sources" ([{ "sourceTransform": path, "weight": 1 }]), "weight",
// "constraintActive", "rotationAtRest", "rotationOffset" (Euler degrees), "roll".
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Platform {

struct ConstraintSource {
  Ref<Transform> sourceTransform;
  float weight = 1;
  void Reflect(FieldReader& fields);
};

class LookAtConstraint final : public Component {
 public:
  std::string_view TypeName() const override { return "LookAtConstraint"; }

  int sourceCount() const { return static_cast<int>(sources_.size()); }
  // Returns the new source's index.
  int AddSource(ConstraintSource source);
  void SetSources(std::vector<ConstraintSource> sources) { sources_ = std::move(sources); }
  const std::vector<ConstraintSource>& sources() const { return sources_; }
  // An index outside the list is logged as an error and ignored.
  void RemoveSource(int index);

  float weight() const { return weight_; }
  void SetWeight(float w) { weight_ = Mathf::Clamp01(w); }
  bool constraintActive() const { return constraintActive_; }
  void SetConstraintActive(bool value) { constraintActive_ = value; }
  Vector3 rotationAtRest() const { return rotationAtRest_; }  // local Euler degrees
  void SetRotationAtRest(Vector3 euler) { rotationAtRest_ = euler; }
  Vector3 rotationOffset() const { return rotationOffset_; }  // Euler degrees after aiming
  void SetRotationOffset(Vector3 euler) { rotationOffset_ = euler; }
  float roll() const { return roll_; }
  void SetRoll(float degrees) { roll_ = degrees; }

  // Sets the rotation from the sources now (the render system calls it every frame).
  void Apply();

  void Reflect(FieldReader& fields) override;
  void OnEnable() override;

 private:
  friend class RenderSystem;
  std::vector<ConstraintSource> sources_;
  float weight_ = 1;
  bool constraintActive_ = false;
  Vector3 rotationAtRest_;
  Vector3 rotationOffset_;
  float roll_ = 0;
  bool tracked_ = false;
};

}  // namespace Platform
