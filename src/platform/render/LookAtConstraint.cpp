/*
 * Averages the source positions by weight, builds an aimed rotation with roll and offset applied
 * after the look direction, and blends to it from the rest rotation. Enabling the component
 * registers it with the render system.
 */
#include "platform/render/LookAtConstraint.h"

#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

void ConstraintSource::Reflect(FieldReader& f) { f("sourceTransform", sourceTransform)("weight", weight); }

int LookAtConstraint::AddSource(ConstraintSource source) {
  sources_.push_back(std::move(source));
  return sourceCount() - 1;
}

void LookAtConstraint::RemoveSource(int index) {
  if (index < 0 || index >= sourceCount()) {
    Log::Error("LookAtConstraint on " + name() + ": source " + std::to_string(index) + " is out of range");
    return;
  }
  // Later sources move down by one, so indices AddSource returned for them no longer match.
  sources_.erase(sources_.begin() + index);
}

void LookAtConstraint::Apply() {
  if (!constraintActive_) return;
  Transform& self = transform();
  Vector3 sum;
  float total = 0;
  for (auto& s : sources_) {
    // Missing targets and non-positive weights add to neither sum, so total never goes negative.
    if (!s.sourceTransform || s.weight <= 0) continue;
    sum += s.sourceTransform->position() * s.weight;
    total += s.weight;
  }
  Transform* parent = self.parent();
  // Rest angles are local, so the parent's rotation brings them into world space to be blended
  // with the aim.
  Quaternion rest = (parent ? parent->rotation() : Quaternion::Identity()) * Quaternion::Euler(rotationAtRest_);
  Quaternion aimed = rest;
  if (total > 0) {
    // Weights 1 and 3 at x = 0 and x = 4 aim at 12 / 4 = 3.
    Vector3 direction = sum / total - self.position();
    // A target practically on top of the object gives no usable direction, so the rest rotation
    // stands.
    if (direction.SqrMagnitude() > 1e-12f)
      aimed = Quaternion::LookRotation(direction) * Quaternion::AngleAxis(roll_, Vector3::Forward()) *
              Quaternion::Euler(rotationOffset_);
  }
  // Source weights below 1 in total hold part of the rest rotation, as the constraint weight does.
  self.SetRotation(Quaternion::Slerp(rest, aimed, weight_ * Mathf::Clamp01(total)));
}

void LookAtConstraint::Reflect(FieldReader& f) {
  f("sources", sources_)("weight", weight_)("constraintActive", constraintActive_)("rotationAtRest", rotationAtRest_)(
      "rotationOffset", rotationOffset_)("roll", roll_);
  // The reader bypasses SetWeight, so its clamp is repeated here.
  weight_ = Mathf::Clamp01(weight_);
}

void LookAtConstraint::OnEnable() { RenderSystem::Of(Engine::Current()).Track(*this); }

}  // namespace Platform
