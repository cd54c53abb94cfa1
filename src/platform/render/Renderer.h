// Renderers: what makes an object appear. Each has material slots, an enabled flag and
// world bounds; the render system tests those bounds against every camera once a frame and
// tells the object's behaviours when the renderer comes into view or leaves it (renderers
// nobody listens to or reads are left out of that pass).
//
// Materials follow the engine convention: sharedMaterial(s) are the shared assets; the
// first call of material()/materials() replaces each slot with the renderer's own copy
// (named "<name> (Instance)"), after which the shared accessors read that copy too.
// Authored fields: "enabled" and "materials" (names of shared materials).
#pragma once

#include <cstdint>

#include <memory>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

namespace Platform {

class MeshFilter;

class Renderer : public Component {
 public:
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first slot, or null when there is none.
  std::shared_ptr<Material> sharedMaterial() const;
  // Puts `material` in the first slot (making one when there is none).
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own copy of the first material (a default one when it has none).
  Material& material();
  // This renderer's own copies of every slot.
  std::vector<std::shared_ptr<Material>> materials();

  // World-space box around what this renderer draws.
  virtual Bounds bounds() const = 0;
  // In view of at least one camera at the last visibility pass. The pass follows only the
  // renderers someone watches (a listening behaviour on the object, or a read of this); the
  // first read of another one answers for that pass on the spot, then follows it.
  bool isVisible() const;

  void Reflect(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  Renderer() = default;

 private:
  friend class RenderSystem;
  std::shared_ptr<Material>& OwnSlot(std::size_t index);

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;  // per slot: already this renderer's own copy
  // Whether the visibility pass should follow this renderer.
  bool watched() const { return askedFor_ || gameObject().hearsVisibility(); }

  // Kept by the render system. visible_ is current while listed_ (followed by the pass).
  mutable bool visible_ = false;
  mutable bool askedFor_ = false;
  mutable bool listed_ = false;
  std::uint64_t order_ = 0;                 // place in the pass's order; 0 before first switched on
  std::uint64_t switchedAfter_ = UINT64_MAX;  // pass count at the first switch since a pass
  bool activeBefore_ = false;               // on or off before that switch
};

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer final : public Renderer {
 public:
  std::string_view TypeName() const override { return "MeshRenderer"; }
  // Cached until the transform or the mesh changes: most of a course never moves, and every
  // renderer's bounds are asked for once a frame.
  Bounds bounds() const override;

 private:
  const MeshFilter* Filter() const;

  mutable Ref<MeshFilter> filter_;  // the object's first MeshFilter, once found
  mutable std::uint64_t boundsStamp_ = 0;  // 0: nothing cached
  mutable Bounds localBounds_;
  mutable Bounds worldBounds_;
};

}  // namespace Platform
