// A deformable mesh: a renderer with its own mesh and one weight per blend shape (0 = rest,
// 100 = fully applied, as authored meshes use). BakeMesh takes a standalone snapshot of the
// current shape and colours, which mesh copies (a trail of after-images) can show while the
// source goes on changing.
// Authored fields: those of Renderer, "mesh" and "blendShapeWeights".
#pragma once

#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace Platform {

class SkinnedMeshRenderer final : public Renderer {
 public:
  std::string_view TypeName() const override { return "SkinnedMeshRenderer"; }

  const Mesh& sharedMesh() const { return mesh_; }
  // Weights of shapes the new mesh still has are kept; new shapes start at 0.
  void SetSharedMesh(Mesh mesh);

  // An index outside the mesh's blend shapes is logged as an error and ignored (reads 0).
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);

  // A copy of the mesh with the current weights and material colours baked in.
  Mesh BakeMesh() const;

  Bounds bounds() const override;
  void Reflect(FieldReader& fields) override;

 private:
  bool ValidIndex(int index) const;
  Mesh mesh_;
  std::vector<float> weights_;
};

}  // namespace Platform
