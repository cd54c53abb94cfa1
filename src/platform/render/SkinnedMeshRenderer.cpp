/*
 * Keeps a mesh and a list of blend-shape weights in step: SetSharedMesh sizes the list to the
 * mesh, and the two weight accessors go through ValidIndex before they index it. Reflect takes the
 * same path for authored data. BakeMesh copies both, with the material colours, into a separate
 * Mesh.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/content/FieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Platform {

void SkinnedMeshRenderer::SetSharedMesh(Mesh mesh) {
  mesh_ = std::move(mesh);
  // Weights go by index, not shape name: going from three shapes to two drops the third weight.
  weights_.resize(mesh_.blendShapes.size(), 0.0f);
}

bool SkinnedMeshRenderer::ValidIndex(int index) const {
  if (index >= 0 && index < mesh_.blendShapeCount()) return true;
  Log::Error("SkinnedMeshRenderer on " + name() + ": blend shape " + std::to_string(index) + " is out of range (mesh has " +
             std::to_string(mesh_.blendShapeCount()) + ")");
  return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return ValidIndex(index) ? weights_[static_cast<std::size_t>(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (ValidIndex(index)) weights_[static_cast<std::size_t>(index)] = weight;
}

Mesh SkinnedMeshRenderer::BakeMesh() const {
  Mesh baked = mesh_;
  baked.baked = true;
  baked.bakedBlendShapeWeights = weights_;
  baked.bakedColors.clear();
  // A null material still adds an entry, white, so colours keep the indices of their materials.
  for (auto& m : sharedMaterials()) baked.bakedColors.push_back(m ? m->color() : Color::White());
  return baked;
}

Bounds SkinnedMeshRenderer::bounds() const { return mesh_.bounds().Transformed(transform()); }

void SkinnedMeshRenderer::Reflect(FieldReader& f) {
  Renderer::Reflect(f);
  Mesh mesh = mesh_;
  std::vector<float> weights = weights_;
  f("mesh", mesh)("blendShapeWeights", weights);
  // The mesh goes in first because it sets the size of weights_, which the check and the copy
  // below rely on.
  SetSharedMesh(std::move(mesh));
  if (weights.size() > weights_.size())
    f.Fail(f.KeyPath("blendShapeWeights"), "at most one weight per blend shape of the mesh (" +
                                             std::to_string(weights_.size()) + ")");
  // Stops at the shorter list; with two weights for three shapes, the third keeps its value.
  for (std::size_t i = 0; i < weights.size() && i < weights_.size(); ++i) weights_[i] = weights[i];
}

}  // namespace Platform
