// Meshes are primitive shapes a front-end knows how to draw, sized per axis, with the names
// of the blend shapes they offer. MeshFilter holds the mesh a MeshRenderer draws; a baked
// mesh (SkinnedMeshRenderer::BakeMesh) also carries the pose and colours it was taken with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/EnumTraits.h"
#include "platform/core/Math.h"

namespace Platform {

// clang-format off
#define CAPELINE_PRIMITIVE_TYPES(X, T)                                                         \
  X(T, None, 0) X(T, Box, 1) X(T, Sphere, 2) X(T, Capsule, 3) X(T, Cylinder, 4) X(T, Plane, 5) \
  X(T, Quad, 6)
// clang-format on
CAPELINE_ENUM(PrimitiveType, CAPELINE_PRIMITIVE_TYPES)

struct Mesh {
  std::string name;
  PrimitiveType kind = PrimitiveType::None;
  // Full extent on each local axis, centred on the origin. A Plane lies in XZ and a Quad in
  // XY, so their third axis is ignored.
  Vector3 size{1, 1, 1};
  std::vector<std::string> blendShapes;  // names, by blend-shape index

  // Set by baking: blend-shape weights and material colours of the source at that moment.
  bool baked = false;
  std::vector<float> bakedBlendShapeWeights;
  std::vector<Color> bakedColors;

  int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  // -1 when the mesh has no blend shape of this name.
  int GetBlendShapeIndex(std::string_view shape) const;
  // Local bounds (empty at the origin for no mesh).
  Bounds bounds() const;
  void Reflect(FieldReader& fields);
};

class MeshFilter final : public Component {
 public:
  std::string_view TypeName() const override { return "MeshFilter"; }
  const Mesh& mesh() const { return mesh_; }
  Mesh& mesh() { return mesh_; }
  void SetMesh(Mesh mesh) { mesh_ = std::move(mesh); }
  void Reflect(FieldReader& fields) override;

 private:
  Mesh mesh_;
};

}  // namespace Platform
