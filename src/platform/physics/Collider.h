// Colliders: the shapes the physics world collides, casts against and reports contacts for.
//
// A collider belongs to the nearest Rigidbody on its own object or up its parents
// (attachedRigidbody). The solid colliders of a body together are the body's shape, so a
// body's capsule may sit on a child object; a trigger collider there reports its contacts as
// part of that body and pushes nothing. A collider with no body is static: it can still be
// moved through its Transform and is picked up at the next physics step (or at
// Physics::SyncTransforms). Shapes follow the Transform's lossyScale.
//
// Disabling the component (SetEnabled(false)) or deactivating its object takes the collider
// out of the world at once: casts no longer see it, and its contacts end silently, without exit
// callbacks on either side. Destroying it does the same.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace Platform {

class PhysicsWorld;
class Rigidbody;
namespace PhysicsDetail {
struct Entry;
}

// Surface response. Two touching surfaces use the average of their values; a body with several
// colliders uses the material of its first.
// The largest size or offset a collider may be authored with, in its object's units.
inline constexpr double kMaxColliderExtent = 1e4;

struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;  // 0 = no bounce, 1 = keeps all its speed
  void Reflect(FieldReader& fields);
};

// A collider's shape in its object's space with the object's scale applied (what physics
// builds, and what a front-end can draw).
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh, ConvexMesh };
  Kind kind = Kind::Box;
  Vector3 center;       // offset from the object's origin
  Vector3 halfExtents;  // Box
  float radius = 0;     // Sphere, Capsule
  float height = 0;     // Capsule, end to end (at least 2 × radius)
  int direction = 1;    // Capsule axis: 0 = X, 1 = Y, 2 = Z
  // Meshes: the authored data and the scale to apply to its vertices.
  const std::vector<Vector3>* vertices = nullptr;
  const std::vector<int>* triangles = nullptr;
  Vector3 scale{1, 1, 1};
};

class Collider : public Component, private TransformWatcher {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // Changing it ends the collider's current contacts silently, as disabling does.
  void SetIsTrigger(bool value);
  const PhysicMaterial& material() const { return material_; }
  void SetMaterial(const PhysicMaterial& value);

  // The body this collider is part of, or nullptr when it is static or out of the world.
  Rigidbody* attachedRigidbody() const;
  // World-space bounds; an empty box at the object's position while out of the world.
  Bounds bounds() const;

  virtual ColliderShape Shape(Vector3 lossyScale) const = 0;

  // Authored fields: "enabled", "isTrigger", "material" {"friction", "bounciness"}.
  void Reflect(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // Subclasses call this whenever a field that shapes the collider changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  void TransformChanged() override;
  bool isTrigger_ = false;
  PhysicMaterial material_;

  // Placement in the world, kept by PhysicsWorld while the collider is registered.
  PhysicsWorld* world_ = nullptr;
  PhysicsDetail::Entry* entry_ = nullptr;  // the collision object it is (part of)
  Rigidbody* owner_ = nullptr;
  int part_ = -1;                // child index in its body's shape, -1 for an object of its own
  std::uint64_t syncedStamp_ = 0;
  Vector3 builtScale_;
  Vector3 partPosition_;         // pose relative to its body, for parts
  Quaternion partRotation_;
  bool pending_ = false;         // placement to be (re)decided at the next refresh
};

}  // namespace Platform
