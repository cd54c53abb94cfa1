#include "platform/render/RenderSystem.h"

#include <array>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GeometryUtility.h"
#include "platform/render/LookAtConstraint.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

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

void RenderSystem::Track(Renderer& renderer) { AddOnce(renderers_, renderer); }
void RenderSystem::Track(Camera& camera) { AddOnce(cameras_, camera); }
void RenderSystem::Track(ParticleSystem& particles) { AddOnce(particles_, particles); }
void RenderSystem::Track(LookAtConstraint& constraint) { AddOnce(constraints_, constraint); }

std::vector<Camera*> RenderSystem::Cameras() const {
  std::vector<Camera*> out;
  for (auto& c : cameras_)
    if (c && c->isActiveAndEnabled()) out.push_back(c.Get());
  return out;
}

Camera* RenderSystem::MainCamera() const {
  for (Camera* c : Cameras())
    if (c->CompareTag(Camera::kMainCameraTag)) return c;
  return nullptr;
}

void RenderSystem::EndOfFrame() {
  ForActive(constraints_, [](LookAtConstraint& c) { c.Apply(); });
  float dt = Time::deltaTime();
  ForActive(particles_, [dt](ParticleSystem& p) { p.Simulate(dt); });
  for (std::size_t i = 0; i < renderers_.size(); ++i)
    if (Renderer* r = renderers_[i].Get(); r && r->isActiveAndEnabled()) r->UpdateGeometry();
  UpdateVisibility();
}

void RenderSystem::UpdateVisibility() {
  std::vector<std::array<Plane, 6>> frusta;
  for (Camera* c : Cameras()) frusta.push_back(GeometryUtility::CalculateFrustumPlanes(*c));

  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    Renderer* r = renderers_[i].Get();
    if (!r) continue;
    bool inView = false;
    if (r->isActiveAndEnabled() && !frusta.empty()) {
      Bounds b = r->bounds();
      for (auto& planes : frusta)
        if (GeometryUtility::TestPlanesAABB(planes, b)) {
          inView = true;
          break;
        }
    }
    if (inView == r->visible_) continue;
    r->visible_ = inView;
    for (Behaviour* b : r->gameObject().GetComponents<Behaviour>()) {
      if (!b->isActiveAndEnabled()) continue;
      if (inView) b->OnBecameVisible();
      else b->OnBecameInvisible();
    }
  }
  // Out-of-view renderers that are switched off wait to be enabled again.
  std::erase_if(renderers_, [](const Ref<Renderer>& ref) {
    Renderer* r = ref.Get();
    if (r && (r->isActiveAndEnabled() || r->visible_)) return false;
    if (r) r->tracked_ = false;
    return true;
  });
}

}  // namespace Platform
