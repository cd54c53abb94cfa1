/*
 * Schedules a single delayed call that gives the look-at constraint the tagged camera as its one
 * source and switches it on.
 */
#include "game/presentation/LookAtAssigner.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/LookAtConstraint.h"

namespace {
constexpr std::string_view kAssign = "Assign";
}

void LookAtAssigner::Awake() {
  RegisterCall(std::string(kAssign), [this] { Assign(); });
  Invoke(kAssign, Platform::Random::Range(kMinDelay, kMaxDelay));
}

void LookAtAssigner::Assign() {
  auto* constraint = GetComponent<Platform::LookAtConstraint>();
  Platform::GameObject* camera = gameObject().engine().FindWithTag(kCameraTag);
  if (constraint && camera) {
    Platform::ConstraintSource source;
    source.sourceTransform = &camera->transform();
    source.weight = 1;
    constraint->SetSources({source});
    constraint->SetConstraintActive(true);
  }
  // Removes this component, not its object, and does so even when the constraint or camera was not
  // found, so there is no second try.
  Platform::Destroy(this);
}
