// The physics world of one engine, on Bullet, stepped at the engine's fixed step.
//
// PhysicsWorld::Of(engine) gets or adds it; colliders and bodies register themselves, so a
// scene needs no set-up call. Each FixedStep:
//   1. colliders and bodies added or changed since the last step are placed;
//   2. transforms moved since the last step are synced in (static colliders move, bodies
//      teleport, kinematic bodies take their MovePosition/MoveRotation targets);
//   3. exactly one simulation step of the fixed length runs (no sub-steps: a run replays
//      bit for bit);
//   4. dynamic bodies' poses are written back to their transforms;
//   5. contact callbacks are delivered, exits first, then enters, each in order of the pair's
//      collider instance ids. A step finds contacts at the poses it began with, so a contact
//      is reported after the step that brought the shapes together, and at the latest after
//      the next one.
//
// Contact rules: two solid colliders report OnCollisionEnter/Exit when at least one belongs to
// a dynamic body; a pair with a trigger reports OnTriggerEnter/Exit when at least one side has
// a body (a kinematic one will do). Each enter and each exit goes once to every active and
// enabled behaviour on the collider's object and, when that is another object, on its body's
// object, on both sides of the pair. A collider that is disabled, deactivated or destroyed ends
// its contacts silently (no exit callbacks); one whose contact stops because the pair became
// ignored does get its exits.
//
// Filtering: layers collide according to a 32 × 32 matrix; single collider pairs can be ignored
// too. A body's shape counts as one object for this: its layer is that of the body's object,
// and ignoring one of its solid colliders against another collider ignores the whole body.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace Platform {

// One ray (radius 0) or sphere cast as a query ran it: what the window draws of it, and what a
// benchmark needs to make the same query on another engine.
struct CastRecord {
  Vector3 origin;
  Vector3 direction;  // unit length
  float radius = 0;
  float maxDistance = 0;
  std::uint32_t layerMask = 0;
  bool hitTriggers = true;
  float distance = 0;  // how far it reached: to the nearest hit, else maxDistance
  bool hit = false;
};

class PhysicsWorld final : public EngineSystem {
 public:
  static PhysicsWorld& Of(Engine& engine);
  PhysicsWorld();
  ~PhysicsWorld() override;

  Vector3 gravity() const;
  void SetGravity(Vector3 value);
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool value);

  void FixedStep(float fixedDeltaTime) override;
  void SyncTransforms();
  // Wall-clock seconds spent stepping so far (the window's diagnostics show it per frame).
  double stepSeconds() const { return stepSeconds_; }
  // Told of every ray and sphere cast as it ends; empty (the default) for none.
  void SetCastWatcher(std::function<void(const CastRecord&)> watcher) { castWatcher_ = std::move(watcher); }

  // Queries and filtering: see Physics.h, which forwards here for the current engine.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
               QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                                     QueryTriggerInteraction triggers);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                  std::uint32_t layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                        std::uint32_t layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                       QueryTriggerInteraction triggers);
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // The Bullet side, known only to the physics sources.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  void Watch(CastRecord cast) const;

  std::unique_ptr<Impl> impl_;
  double stepSeconds_ = 0;
  std::function<void(const CastRecord&)> castWatcher_;
};

}  // namespace Platform
