// A mesh collider from authored vertices and triangles (three vertex indices each).
//
// A concave mesh (the default) suits static scenery and kinematic bodies; under a dynamic body
// it only follows the body and does not shape it (a warning says so). Set `convex` to collide
// with its convex hull instead, which a dynamic body can use. Invalid data (a triangle list that
// is not a multiple of three, or an index outside the vertex list) is a content error when
// authored, and an error line plus an empty collider when set from code.
#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace Platform {

class MeshCollider final : public Collider {
 public:
  std::string_view TypeName() const override { return "MeshCollider"; }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  bool convex() const { return convex_; }
  void SetConvex(bool value);

  // True when the mesh has at least one triangle and every index is in range.
  bool HasValidMesh() const;
  ColliderShape Shape(Vector3 lossyScale) const override;
  // Authored fields: those of Collider, "vertices", "triangles", "convex".
  void Reflect(FieldReader& fields) override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  bool convex_ = false;
};

}  // namespace Platform
