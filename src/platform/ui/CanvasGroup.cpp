#include "platform/ui/CanvasGroup.h"

#include <cmath>

#include "platform/content/FieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Platform {

namespace {
// Visits the enabled groups that apply to `object`, nearest first.
template <class F>
void ForGroups(const GameObject& object, F&& visit) {
  for (const GameObject* g = &object; g; g = g->parentObject()) {
    bool stop = false;
    for (auto& c : g->components()) {  // no list built: buttons ask this every frame
      // The class is final, so its type name rules out every other component at the cost of
      // a virtual call; the cast then only confirms the rare match.
      if (c->TypeName() != CanvasGroup::kTypeName) continue;
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->enabled()) continue;
      visit(*group);
      stop = stop || group->ignoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) { alpha_ = std::isfinite(a) ? Mathf::Clamp01(a) : 0.0f; }

float CanvasGroup::AlphaAt(const GameObject& object) {
  float alpha = 1;
  ForGroups(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool on = true;
  ForGroups(object, [&](const CanvasGroup& g) { on = on && g.interactable(); });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool on = true;
  ForGroups(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts(); });
  return on;
}

void CanvasGroup::Reflect(FieldReader& f) {
  f("alpha", alpha_)("interactable", interactable_)("blocksRaycasts", blocksRaycasts_)(
      "ignoreParentGroups", ignoreParentGroups_);
  SetAlpha(alpha_);
}

}  // namespace Platform
