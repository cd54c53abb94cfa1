// Bullet shapes from collider descriptions.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace Platform::PhysicsDetail {

namespace {

constexpr float kMinSize = 1e-4f;        // degenerate shapes are kept just above zero
constexpr float kBoxMargin = 0.04f;      // Bullet's default, shrunk for thin boxes
constexpr float kHullMargin = 0.01f;

// Returns 0 for a mesh that cannot be used, so the one number is both validity test and size. A
// missing vertex or index list, an empty index list, a count that is not a multiple of 3 (7
// indices, say) or a single index outside the vertices rejects the whole mesh.
std::size_t ValidTriangleCount(const ColliderShape& s) {
  if (!s.vertices || !s.triangles || s.triangles->empty() || s.triangles->size() % 3 != 0) return 0;
  auto n = static_cast<int>(s.vertices->size());
  for (int i : *s.triangles)
    if (i < 0 || i >= n) return 0;
  return s.triangles->size() / 3;
}

// Flattens the vertices to x, y, z triples with the scale baked in, as BuildShape sets no scaling
// on the Bullet shapes. The vertex list must exist; IsBuildable has to be asked first.
std::vector<float> ScaledVertices(const ColliderShape& s) {
  std::vector<float> out;
  out.reserve(s.vertices->size() * 3);
  for (const Vector3& v : *s.vertices) {
    Vector3 p = Vector3::Scale(v, s.scale);
    out.insert(out.end(), {p.x, p.y, p.z});
  }
  return out;
}

}  // namespace

bool IsWithinWorld(const ColliderShape& s, Vector3 position) {
  constexpr float kReach = 1e7f;
  auto within = [](Vector3 v) {
    // The finite test cannot be folded into the range test: a NaN compares false with kReach and
    // would pass as being within it.
    for (float x : {v.x, v.y, v.z})
      if (!std::isfinite(x) || std::fabs(x) > kReach) return false;
    return true;
  };
  return within(position) && within(s.center) && within(s.halfExtents) && within(s.scale) &&
         within({s.radius, s.height, 0});
}

bool IsBuildable(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Mesh: return ValidTriangleCount(shape) > 0;
    case ColliderShape::Kind::ConvexMesh: return shape.vertices && !shape.vertices->empty();
    default: return true;
  }
}

Primitive ToPrimitive(const ColliderShape& s) {
  Primitive p;
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      p.kind = Primitive::Kind::Box;
      p.halfExtents = {std::max(std::fabs(s.halfExtents.x), kMinSize), std::max(std::fabs(s.halfExtents.y), kMinSize),
                       std::max(std::fabs(s.halfExtents.z), kMinSize)};
      break;
    case ColliderShape::Kind::Sphere:
      p.kind = Primitive::Kind::Sphere;
      p.radius = std::max(s.radius, kMinSize);
      break;
    case ColliderShape::Kind::Capsule:
      p.radius = std::max(s.radius, kMinSize);
      // The height includes both round caps. Height 2 with radius 0.5 leaves a half height of 0.5,
      // and BuildShape hands Bullet a cylinder part of length 1. Height 1 with the same radius
      // leaves 0, so the next line turns the shape into a sphere.
      p.halfHeight = std::max(0.0f, s.height * 0.5f - p.radius);
      p.kind = p.halfHeight > 0 ? Primitive::Kind::Capsule : Primitive::Kind::Sphere;
      p.axis = s.direction;
      break;
    case ColliderShape::Kind::Mesh:
    case ColliderShape::Kind::ConvexMesh: p.kind = Primitive::Kind::Mesh; break;
  }
  return p;
}

std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& s, Entry& storage) {
  Primitive p = ToPrimitive(s);
  switch (p.kind) {
    case Primitive::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(p.halfExtents));
      float smallest = std::min({p.halfExtents.x, p.halfExtents.y, p.halfExtents.z});
      // The margin must stay inside the box. A smallest half extent of 0.05 gives 0.025, while 0.1
      // would give 0.05 and is capped at 0.04.
      box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
      return box;
    }
    case Primitive::Kind::Sphere: return std::make_unique<btSphereShape>(p.radius);
    case Primitive::Kind::Capsule:
      if (p.axis == 0) return std::make_unique<btCapsuleShapeX>(p.radius, 2 * p.halfHeight);
      if (p.axis == 2) return std::make_unique<btCapsuleShapeZ>(p.radius, 2 * p.halfHeight);
      return std::make_unique<btCapsuleShape>(p.radius, 2 * p.halfHeight);
    case Primitive::Kind::Mesh: break;
  }
  if (s.kind == ColliderShape::Kind::ConvexMesh) {
    std::vector<float> points = ScaledVertices(s);
    auto hull = std::make_unique<btConvexHullShape>(points.data(), static_cast<int>(points.size() / 3),
                                                    static_cast<int>(3 * sizeof(float)));
    hull->setMargin(kHullMargin);
    return hull;
  }
  // Bullet's index array keeps pointers to these buffers and the mesh shape keeps a pointer to the
  // array, so all three live in the entry and must stay unchanged as long as the shape. An entry
  // has room for one such mesh. The hull above copies its points and needs no storage.
  storage.meshVertices = ScaledVertices(s);
  storage.meshTriangles = *s.triangles;
  storage.meshIndex = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(ValidTriangleCount(s)), storage.meshTriangles.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(storage.meshVertices.size() / 3), storage.meshVertices.data(),
      static_cast<int>(3 * sizeof(float)));
  return std::make_unique<btBvhTriangleMeshShape>(storage.meshIndex.get(), true);
}

}  // namespace Platform::PhysicsDetail
