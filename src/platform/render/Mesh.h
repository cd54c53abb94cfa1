// Meshes are primitive shapes a front-end knows how to draw, sized per axis, with the names
// of the blend shapes they offer. MeshFilter holds the mesh a MeshRenderer draws; a baked
// mesh (SkinnedMeshRenderer::BakeMesh) also carries the pose and colours it was taken with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace Platform {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };
bool ParseEnum(std::string_view name, PrimitiveType& out);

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
