#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GeometryUtility.h"
#include "platform/render/LookAtConstraint.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace Platform {

// Adds a component once; it stays listed until a pass finds it gone or switched off.
template <class T>
void RenderSystem::AddOnce(std::vector<Ref<T>>& list, T& item) {
  if (item.tracked_) return;
  item.tracked_ = true;
  list.push_back(&item);
}

// Runs `step` on every listed component that is active and enabled, and drops the others
// (and the destroyed). Indexes, not iterators: a step may enable components that join.
template <class T, class F>
void RenderSystem::ForActive(std::vector<Ref<T>>& list, F&& step) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    T* item = list[i].Get();
    if (item && item->isActiveAndEnabled()) step(*item);
  }
  std::erase_if(list, [](const Ref<T>& r) {
    T* item = r.Get();
    if (item && item->isActiveAndEnabled()) return false;
    if (item) item->tracked_ = false;
    return true;
  });
}

RenderSystem& RenderSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<RenderSystem>()) return *s;
  return engine.AddSystem(std::make_unique<RenderSystem>());
}

void RenderSystem::Track(Renderer& renderer) {
  if (renderer.switchedAfter_ != passes_) {
    renderer.switchedAfter_ = passes_;
    renderer.activeBefore_ = false;
  }
  // A renderer keeps its place when no pass found it switched off since it took it.
  bool keepsPlace = renderer.order_ != 0 && (renderer.activeBefore_ || renderer.order_ > lastOrderAtPass_);
  if (!keepsPlace) {
    renderer.order_ = ++lastOrder_;
    if (renderer.listed_) {  // still followed at the old place: a pass ran while it waited to join
      for (auto& w : watched_)
        if (w.renderer == &renderer) w.renderer = nullptr;
      renderer.listed_ = false;
    }
  }
  if (renderer.watched()) Watch(renderer);
}

void RenderSystem::Untrack(Renderer& renderer) {
  if (renderer.switchedAfter_ == passes_) return;
  renderer.switchedAfter_ = passes_;
  renderer.activeBefore_ = true;
}

void RenderSystem::Track(TrailRenderer& trail) { AddOnce(trails_, trail); }
void RenderSystem::Track(Camera& camera) { AddOnce(cameras_, camera); }
void RenderSystem::Track(ParticleSystem& particles) { AddOnce(particles_, particles); }
void RenderSystem::Track(LookAtConstraint& constraint) { AddOnce(constraints_, constraint); }

bool RenderSystem::ActiveAtLastPass(const Renderer& renderer) const {
  return renderer.switchedAfter_ == passes_ ? renderer.activeBefore_ : renderer.isActiveAndEnabled();
}

// Whether a pass over every renderer would still visit this one: switched on once, and not
// found switched off by a pass since.
bool RenderSystem::StillListed(const Renderer& renderer) const {
  return renderer.order_ != 0 &&
         (renderer.isActiveAndEnabled() || ActiveAtLastPass(renderer) || renderer.order_ > lastOrderAtPass_);
}

bool RenderSystem::InLastView(const Renderer& renderer) const {
  if (frusta_.empty() || !ActiveAtLastPass(renderer)) return false;
  Bounds b = renderer.bounds();
  for (auto& planes : frusta_)
    if (GeometryUtility::TestPlanesAABB(planes, b)) return true;
  return false;
}

void RenderSystem::Watch(const Renderer& renderer) {
  if (renderer.listed_) return;
  renderer.visible_ = InLastView(renderer);
  // One that is off and out of view joins when it is switched on again.
  if (!StillListed(renderer)) return;
  renderer.listed_ = true;
  auto at = std::upper_bound(watched_.begin(), watched_.end(), renderer.order_,
                             [](std::uint64_t order, const Watched& w) { return order < w.order; });
  // Joining behind the pass's place waits for the next pass, as in a walk over all of them.
  if (walking_ && static_cast<std::size_t>(at - watched_.begin()) <= walk_) ++walk_;
  watched_.insert(at, Watched{&renderer, renderer.order_});
}

void RenderSystem::OnHearsVisibility(GameObject& object) {
  for (Renderer* r : object.GetComponents<Renderer>()) Watch(*r);
}

std::vector<Camera*> RenderSystem::Cameras() const {
  std::vector<Camera*> out;
  for (auto& c : cameras_)
    if (c && c->isActiveAndEnabled()) out.push_back(c.Get());
  return out;
}

Camera* RenderSystem::MainCamera() const {
  for (auto& ref : cameras_)
    if (Camera* c = ref.Get(); c && c->isActiveAndEnabled() && c->CompareTag(Camera::kMainCameraTag)) return c;
  return nullptr;
}

void RenderSystem::EndOfFrame() {
  ForActive(constraints_, [](LookAtConstraint& c) { c.Apply(); });
  float dt = Time::deltaTime();
  ForActive(particles_, [dt](ParticleSystem& p) { p.Simulate(dt); });
  ForActive(trails_, [](TrailRenderer& t) { t.Record(); });
  UpdateVisibility();
}

bool RenderSystem::InView(const Renderer& renderer, const Frusta& frusta) {
  if (frusta.empty() || !renderer.isActiveAndEnabled()) return false;
  Bounds b = renderer.bounds();
  for (auto& planes : frusta)
    if (GeometryUtility::TestPlanesAABB(planes, b)) return true;
  return false;
}

void RenderSystem::UpdateVisibility() {
  frusta_.clear();
  for (auto& ref : cameras_)
    if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) frusta_.push_back(GeometryUtility::CalculateFrustumPlanes(*c));
  ++passes_;
  lastOrderAtPass_ = lastOrder_;

  // Out-of-view renderers that are switched off (or destroyed) leave the list until they are
  // switched on again. Indexes: a callback may switch renderers on or watch new ones.
  walking_ = true;
  for (walk_ = 0; walk_ < watched_.size(); ++walk_) {
    const Renderer* r = watched_[walk_].renderer.Get();
    if (!r) continue;
    bool inView = InView(*r, frusta_);
    if (inView != r->visible_) {
      r->visible_ = inView;
      for (Behaviour* b : r->gameObject().GetComponents<Behaviour>()) {
        if (!b->isActiveAndEnabled()) continue;
        if (inView) b->OnBecameVisible();
        else b->OnBecameInvisible();
      }
    }
    if (!r->visible_ && !r->isActiveAndEnabled() && watched_[walk_].renderer == r) {
      watched_[walk_].renderer = nullptr;
      r->listed_ = false;
    }
  }
  walking_ = false;
  std::erase_if(watched_, [](const Watched& w) { return !w.renderer; });
}

}  // namespace Platform
