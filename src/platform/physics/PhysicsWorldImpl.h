// Internal to the physics sources: the records behind PhysicsWorld.
//
// Included only by the .cpp files of this folder. Bullet types are declared here, never
// included, so no header of the project pulls Bullet in; the sources include it themselves.
//
// Every collider in the world is either a part of its body's shape (a solid collider on the
// body's object or on a descendant without a body of its own), or an object of its own: static
// (no body) or a follower of its body (triggers and concave meshes, which Bullet cannot mix into
// a body's shape). Each Bullet collision object carries its Entry as user pointer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

class btBroadphaseInterface;
class btBroadphaseProxy;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btQuaternion;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTransform;
class btTriangleIndexVertexArray;
class btVector3;
struct btOverlapFilterCallback;

namespace Platform {
namespace PhysicsDetail {

enum class EntryKind { Static, Body, Follower };

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

// A collider's shape as the casts test it exactly (meshes go to Bullet instead).
struct Primitive {
  enum class Kind { Box, Sphere, Capsule, Mesh } kind = Kind::Box;
  Vector3 halfExtents;   // Box
  float radius = 0;      // Sphere, Capsule
  float halfHeight = 0;  // Capsule: half the length of its straight part
  int axis = 1;          // Capsule
};

struct Entry {
  Entry();
  ~Entry();
  EntryKind kind = EntryKind::Static;
  Collider* collider = nullptr;   // Static and Follower: its collider
  Rigidbody* body = nullptr;      // Body: the body; Follower: the body it follows
  std::vector<Collider*> parts;   // Body: collider of each child of the shape (nullptr once gone)
  std::vector<Entry*> followers;  // Body
  std::vector<Primitive> primitives;  // per collider, as `parts` for a body, else one
  std::unique_ptr<btCollisionObject> object;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the object's shape first
  std::unique_ptr<btTriangleIndexVertexArray> meshIndex;   // what a concave shape reads from
  std::vector<float> meshVertices;
  std::vector<int> meshTriangles;
  bool compound = false;  // Body: its shape is a compound, child index = part index
  bool trigger = false;
  bool inWorld = false;
  bool inert = false;      // Body: kinematic without a shape, kept out of Bullet's world
  bool dirty = false;      // Body: shape to rebuild at the next refresh
  bool boundsStale = false; // moved since its broadphase bounds were last updated
  bool queued = false;      // in the world's list of entries to sync
  std::uint64_t order = 0;  // when it was made: entries sync in this order
  int cellLo = 0, cellHi = -1;  // Static: the course cells it is listed in (none when lo > hi)
  bool wide = false;            // Static: listed apart, as too long or too far out for cells
  std::uint32_t castMark = 0;   // the last cast that looked at it
  int layer = 0;           // layer the pair filter last saw
  std::uint64_t stamp = 0;  // Body: its transform's stamp at the last sync (an inert body's
                            // pose is only brought up to date when something reads it)
  // Body, within a step.
  bool awakeAtStart = false;
  bool movedThisStep = false;
  bool movedLastStep = false;
  Vector3 stepVelocity;    // velocity the step's contacts were found with
  Pose held;               // pose at the start of the step (frozen axes), or a kinematic target

  // The collider a contact or cast result names, given Bullet's child index.
  Collider* ColliderAt(int childIndex) const;
  btRigidBody* rigidBody() const;  // Body and Follower
};

// A touching pair of colliders, first below second by instance id.
struct ContactPair {
  Collider* a;
  Collider* b;
  bool trigger;
};

// A contact found after a step, a below b by instance id; the point as seen from a.
struct FoundContact {
  Collider* a;
  Collider* b;
  bool trigger;
  ContactPoint point;
};

// A touching pair with its contacts: `count` of them from `first` in the step's found list.
struct Touch {
  ContactPair pair;
  std::size_t first, count;
};

// A pair that began or stopped touching in the step, with its contacts for an enter.
struct ContactEvent {
  Ref<Collider> a, b;
  bool trigger;
  bool enter;
  std::size_t first, count;
};

// The static objects along the course's axis (Z), in cells of kCellLength: a cast looks only at
// the statics listed in the cells its path crosses, however long the course is. One longer than
// kMaxCellsPerEntry cells or beyond kReachCells of the origin is kept apart and always looked at.
class CourseIndex {
 public:
  static constexpr float kCellLength = 8;
  static constexpr int kMaxCellsPerEntry = 64;
  static constexpr int kReachCells = 4096;

  void Place(Entry& e, float zMin, float zMax);  // lists e over these bounds, moving it if listed
  void Remove(Entry& e);
  // Calls f on the entries listed in the cells [zMin, zMax] reaches and on the ones kept apart;
  // an entry listed in several of those cells comes more than once.
  template <class F>
  void Visit(float zMin, float zMax, F&& f) const {
    int lo = std::max(Cell(zMin), first_), hi = std::min(Cell(zMax), first_ + static_cast<int>(cells_.size()) - 1);
    for (int i = lo; i <= hi; ++i)
      for (Entry* e : cells_[static_cast<std::size_t>(i - first_)]) f(e);
    for (Entry* e : wide_) f(e);
  }

 private:
  static int Cell(float z);
  std::vector<Entry*>& At(int cell) { return cells_[static_cast<std::size_t>(cell - first_)]; }
  int first_ = 0;  // cell number of cells_[0]
  std::vector<std::vector<Entry*>> cells_;
  std::vector<Entry*> wide_;
};

// A pair with a trigger on a side whose shapes are all convex: its overlap is tested directly
// after the step, and Bullet builds no contact points for it (they would only be thrown away).
bool IsOverlapPair(const Entry& a, const Entry& b);

Entry* EntryOf(const btCollisionObject* object);
Entry* EntryOf(const btBroadphaseProxy* proxy);

btVector3 ToBt(Vector3 v);
btQuaternion ToBt(Quaternion q);
btTransform ToBt(const Pose& pose);
Vector3 FromBt(const btVector3& v);
Quaternion FromBt(const btQuaternion& q);
Pose PoseFromBt(const btTransform& t);
// Reads the world pose first so that any later change moves the stamp on.
std::uint64_t CleanStamp(const Transform& t);

// Builds the Bullet shape of a collider; concave mesh data is kept in `storage`.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape, Entry& storage);
Primitive ToPrimitive(const ColliderShape& shape);  // the same sizes BuildShape gives Bullet
bool IsBuildable(const ColliderShape& shape);
// Whether a shape at `position` is finite and within the world's reach. Bullet's broadphase
// corrupts its tree on bounds beyond that; authored sizes are bounded, but enough nested scales
// can still multiply them out of range.
bool IsWithinWorld(const ColliderShape& shape, Vector3 position);

}  // namespace PhysicsDetail

struct PhysicsWorld::Impl {
  using Entry = PhysicsDetail::Entry;
  using Pose = PhysicsDetail::Pose;

  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  // Registration, called by the components.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void MarkPending(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void RebuildBody(Entry& body);          // shape, mass and kind, now
  void ApplyBodySettings(Entry& body);    // mass, gravity and constraints, in place
  void Refilter(Entry& entry);            // pairs decided again by the filter
  void TeleportBody(Entry& body, const Pose& pose);
  void SetBodyPose(Entry& body, const Vector3* position, const Quaternion* rotation);
  Pose BodyPose(const Entry& body) const;

  // Placement and sync. Moves only mark an object's broadphase bounds stale: an object moved
  // several times between steps is re-bounded (and its new pairs found) once, by Refresh.
  void Refresh();
  void Changed(Entry& e);  // its transform or layer changed: sync it at the next step
  void SyncInert(Entry& body);
  void MarkMoved(Entry& e);
  void UpdateBounds();
  void SyncTransforms();
  void Step(float dt);

  // Filtering.
  bool ShouldPair(const Entry& a, const Entry& b) const;
  bool IsIgnored(const Entry& a, const Entry& b) const;
  void RefilterLayers(int layerA, int layerB);

  // Contacts (PhysicsContacts.cpp).
  void UpdateContacts();
  void DropContacts(const Collider& c);
  Vector3 VelocityOf(const Collider& c) const;  // of its body during the last step

  // Queries (PhysicsQueries.cpp).
  float QueryLength(Vector3 origin, Vector3 direction, float maxDistance, float padding) const;
  bool HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  }

  PhysicsWorld& self;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> pairFilter;
  std::unique_ptr<btCollisionShape> emptyShape;  // shape of a body without solid colliders

  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;

  std::vector<std::unique_ptr<Entry>> entries;  // in the order they were made
  std::vector<Entry*> bodies;
  std::unordered_map<const GameObject*, Rigidbody*> bodyObjects;
  std::vector<Collider*> pending;
  std::vector<Entry*> moved;  // entries with stale bounds
  std::vector<Entry*> changed;  // entries whose transform or layer changed since the last sync
  std::vector<Entry*> syncing;  // the list being synced (kept for its capacity)
  std::vector<Entry*> written;  // bodies whose transforms a step wrote (kept for its capacity)
  std::uint64_t entriesMade = 0;
  PhysicsDetail::CourseIndex course;  // static entries, for casts
  std::vector<Entry*> movers;         // the other entries in Bullet's world (bodies, followers)
  std::uint32_t castsMade = 0;
  bool anyDirtyBody = false;
  // Bounding-volume trees grown one object at a time degenerate (a course is a long line of
  // boxes), so they are rebuilt after many additions, and again once Bullet has moved the new
  // static objects to its tree of resting ones.
  int addedSinceRebalance = 0;
  int rebalanceInSteps = 0;

  std::array<std::uint32_t, Layers::kCount> layerMatrix{};  // bit b of [a]: layers a and b collide
  struct IgnoredPair {
    std::uint64_t a, b;  // instance ids, a < b
    Ref<Collider> first, second;
  };
  std::vector<IgnoredPair> ignoredPairs;
  std::vector<PhysicsDetail::ContactPair> touching;  // sorted by instance ids
  // UpdateContacts' lists, kept for their capacity.
  std::vector<PhysicsDetail::FoundContact> found;
  std::vector<PhysicsDetail::Touch> current;
  std::vector<PhysicsDetail::ContactEvent> events, enters;

 private:
  void Place(Collider& c);
  void Detach(Collider& c);
  void MakeOwnEntry(Collider& c, PhysicsDetail::EntryKind kind, Rigidbody* owner, const ColliderShape& shape);
  void RemoveEntry(Entry& e);
  void AddStatic(Entry& e);
  void AddMover(Entry& e);  // a body or follower into Bullet's world
  void IndexStatic(Entry& e);
  void RemoveFromWorld(Entry& e);
  void MarkDirty(Entry& body);
  Rigidbody* FindOwner(const Collider& c) const;
  Pose PartPose(const Collider& part, const Rigidbody& rb, const ColliderShape& shape) const;
  void SyncOwn(Entry& e);
  void SyncBody(Entry& e);
  void PlaceFollower(Entry& f, const Pose* bodyTarget);
  void Rebalance();
  void PrepareBodies(float dt);
  void FinishBodies(float dt);
};

}  // namespace Platform
