/*
 * Keeps a triangle mesh, set from code or read from authored fields, checks it either way, and
 * lends it out as a shape description.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/content/FieldReader.h"
#include "platform/core/Log.h"

namespace Platform {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  // A bad mesh is reported but still stored, so the accessors return it.
  if (!HasValidMesh())
    Log::Error("MeshCollider: the mesh of '" + name() +
               "' needs three vertex indices per triangle, each within its vertex list; it collides with nothing");
  ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
  convex_ = value;
  ShapeChanged();
}

bool MeshCollider::HasValidMesh() const {
  if (triangles_.empty() || triangles_.size() % 3 != 0) return false;
  // With 4 vertices, index 3 passes while 4 or -1 fails.
  for (int i : triangles_)
    if (i < 0 || i >= static_cast<int>(vertices_.size())) return false;
  return true;
}

ColliderShape MeshCollider::Shape(Vector3 lossyScale) const {
  ColliderShape s;
  s.kind = convex_ ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::Mesh;
  // Points at the members instead of copying them, so the description must not outlive this
  // collider.
  s.vertices = &vertices_;
  s.triangles = &triangles_;
  s.scale = lossyScale;
  return s;
}

void MeshCollider::Reflect(FieldReader& fields) {
  Collider::Reflect(fields);
  fields.Within("vertices", vertices_, -kMaxColliderExtent, kMaxColliderExtent)("triangles", triangles_)("convex", convex_);
  // Runs after both lists are read, because indices are judged against the vertex count.
  if (!HasValidMesh()) fields.Fail(fields.KeyPath("triangles"), "three vertex indices per triangle, each within \"vertices\"");
  ShapeChanged();
}

}  // namespace Platform
