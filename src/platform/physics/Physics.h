// Scene queries and collision filtering on the current engine's physics world.
//
//   RaycastHit hit;
//   if (Physics::Raycast(origin, Vector3::Down(), hit, 50, groundMask)) { ... hit.collider ... }
//
// Casts see enabled colliders on active objects whose layer is in `layerMask`. Triggers are seen
// unless the query says QueryTriggerInteraction::Ignore (UseGlobal follows the world's
// queriesHitTriggers setting, on by default). A shape that already overlaps the cast's start is
// not reported. Distances are along the normalised direction; a sphere cast reports how far the
// sphere's centre travels before it touches (a wall d ahead is hit at d - radius). The hit's
// pointers are valid until the end of the frame; keep a Ref<> to hold on to them longer.
// Transforms moved since the last physics step are seen by casts from the next step on, or after
// SyncTransforms().
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;                    // surface normal at the point, unit length
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;    // the collider's body, if any
  Transform* transform = nullptr;    // the body's transform, else the collider's
};

namespace Physics {

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             std::uint32_t layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider on the ray (nearest point of each), nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                   std::uint32_t layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                std::uint32_t layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
                                      std::uint32_t layerMask = kAllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Colliders touching or inside the sphere, in order of instance id.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool CheckSphere(Vector3 center, float radius, std::uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Collision matrix of layers 0-31 (all pairs collide by default). A layer outside 0-31 is
// refused with an error line.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
// Stops (or restarts) contacts between two colliders; kept while they are disabled, dropped
// when either is destroyed.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);

// Brings moved transforms into the world now instead of at the next step.
void SyncTransforms();
Vector3 gravity();
void SetGravity(Vector3 value);

}  // namespace Physics
}  // namespace Platform
