/*
 * Manages a renderer's material slots, reports its switching on and off to the RenderSystem, and
 * caches a mesh renderer's world bounds. materials_ and owned_ run in parallel and must keep the
 * same length; owned_ marks slots that hold this renderer's private copy. OwnSlot makes that copy
 * on first access through material() or materials(), and setting a shared material clears the
 * mark, so the next access copies again.
 */
#include "platform/render/Renderer.h"

#include "platform/content/AssetLibrary.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    owned_[0] = false;
  }
}

std::shared_ptr<Material>& Renderer::OwnSlot(std::size_t index) {
  auto& slot = materials_[index];
  if (!owned_[index]) {
    // An empty slot gets a new default material, so the returned slot is never null.
    Material copy = slot ? *slot : Material("Default-Material");
    copy.SetName(copy.name() + " (Instance)");
    slot = std::make_shared<Material>(std::move(copy));
    owned_[index] = true;
  }
  return slot;
}

Material& Renderer::material() {
  // Adds one empty slot, since OwnSlot indexes without a range check.
  if (materials_.empty()) SetSharedMaterial(nullptr);
  return *OwnSlot(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) OwnSlot(i);
  return materials_;
}

void Renderer::Reflect(FieldReader& f) {
  bool on = enabled();
  f("enabled", on);
  // Goes through the setter with a local value, as the enabled state isn't read in place.
  SetEnabled(on);
  std::vector<std::shared_ptr<Material>> slots = materials_;
  MaterialLibrary().Read(f, "materials", slots);
  SetSharedMaterials(std::move(slots));
}

void Renderer::OnEnable() { RenderSystem::Of(Engine::Current()).Track(*this); }

void Renderer::OnDisable() {
  // Also on the way out of a closing engine, whose systems are still there.
  if (auto* system = gameObject().engine().GetSystem<RenderSystem>()) system->Untrack(*this);
}

bool Renderer::isVisible() const {
  askedFor_ = true;
  // Watch sets visible_ from the last pass's view before it is returned; once listed, the pass
  // keeps it current.
  if (!listed_) RenderSystem::Of(gameObject().engine()).Watch(*this);
  return visible_;
}

// Filters are only ever added after the first one or destroyed, so the first one found stays
// the first until it is gone.
const MeshFilter* MeshRenderer::Filter() const {
  if (MeshFilter* f = filter_.Get()) return f;
  filter_ = GetComponent<MeshFilter>();
  return filter_.Get();
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = Filter();
  Bounds local = filter ? filter->mesh().bounds() : Bounds{};
  std::uint64_t stamp = transform().changeStamp();
  // A stamp of 0 means nothing is cached yet. Local bounds are compared too, because a mesh can be
  // resized without its transform changing.
  if (boundsStamp_ != 0 && stamp == boundsStamp_ && local.center == localBounds_.center &&
      local.extents == localBounds_.extents)
    return worldBounds_;
  worldBounds_ = local.Transformed(transform());  // brings the world values up to date
  localBounds_ = local;
  // Read again because the call above may have moved the stamp on.
  boundsStamp_ = transform().changeStamp();
  return worldBounds_;
}

}  // namespace Platform
