#include "platform/render/RenderSystem.h"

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

bool RenderSystem::InView(const Renderer& renderer, const Frusta& frusta) {
  if (frusta.empty() || !renderer.isActiveAndEnabled()) return false;
  Bounds b = renderer.bounds();
  for (auto& planes : frusta)
    if (GeometryUtility::TestPlanesAABB(planes, b)) return true;
  return false;
}

void RenderSystem::UpdateVisibility() {
  std::swap(previous_, frusta_);
  frusta_.clear();
  for (Camera* c : Cameras()) frusta_.push_back(GeometryUtility::CalculateFrustumPlanes(*c));

  // One walk tests and drops: out-of-view renderers that are switched off (or destroyed)
  // leave the list until they are enabled again. Indexes: a callback may enable renderers.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    Renderer* r = renderers_[i].Get();
    if (!r) continue;
    bool active = r->isActiveAndEnabled();
    if (!r->watched()) {
      // Nobody hears or reads this one: out of view is certain only when it is switched off.
      r->visible_ = false;
      r->known_ = frusta_.empty() || !active;
    } else {
      // A listener arrived since the last pass: first the state that pass would have left.
      if (!r->known_) r->visible_ = InView(*r, previous_);
      r->known_ = true;
      bool inView = active && InView(*r, frusta_);
      if (inView != r->visible_) {
        r->visible_ = inView;
        for (Behaviour* b : r->gameObject().GetComponents<Behaviour>()) {
          if (!b->isActiveAndEnabled()) continue;
          if (inView) b->OnBecameVisible();
          else b->OnBecameInvisible();
        }
      }
    }
    if (r->isActiveAndEnabled() || r->visible_) {
      if (kept != i) renderers_[kept] = std::move(renderers_[i]);
      ++kept;
    } else {
      r->tracked_ = false;
    }
  }
  renderers_.resize(kept);
}

}  // namespace Platform
