/*
 * Gives game code free functions for casts, overlap tests, collision filters and gravity, without
 * passing a world around. Each call finds the current engine's world and forwards its arguments
 * unchanged. Nothing is stored here, so filters and gravity belong to the world that was current
 * when they were set.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform::Physics {

namespace {
// Looked up on every call rather than cached, so a change of current engine takes effect at the
// next call. An engine must therefore be current before any function here is used.
PhysicsWorld& World() { return PhysicsWorld::Of(Engine::Current()); }
}  // namespace

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
             QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
  return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return World().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return World().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                     QueryTriggerInteraction triggers) {
  return World().OverlapSphere(center, radius, layerMask, triggers);
}

bool CheckSphere(Vector3 center, float radius, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Gathers the full list of colliders just to test whether it is empty, so it costs no less than
  // OverlapSphere(). Call that one directly when the colliders are needed too, rather than both.
  return !World().OverlapSphere(center, radius, layerMask, triggers).empty();
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) { World().IgnoreLayerCollision(layerA, layerB, ignore); }
bool GetIgnoreLayerCollision(int layerA, int layerB) { return World().GetIgnoreLayerCollision(layerA, layerB); }
void IgnoreCollision(Collider& a, Collider& b, bool ignore) { World().IgnoreCollision(a, b, ignore); }
bool GetIgnoreCollision(const Collider& a, const Collider& b) { return World().GetIgnoreCollision(a, b); }
// Needed between moving a Transform and casting against it within the same step.
void SyncTransforms() { World().SyncTransforms(); }
Vector3 gravity() { return World().gravity(); }
void SetGravity(Vector3 value) { World().SetGravity(value); }

}  // namespace Platform::Physics
