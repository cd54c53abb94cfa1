// The physics world: registration of colliders and bodies, their placement in Bullet, the sync
// with transforms and the fixed step. Contacts and queries live in their own sources.
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace Platform {

using PhysicsDetail::Entry;
using PhysicsDetail::EntryKind;
using PhysicsDetail::Pose;

namespace PhysicsDetail {

Entry::Entry() = default;
Entry::~Entry() = default;

// Maps a Bullet child index back to a collider. RebuildBody adds the children in the order of the
// parts, so the same number serves for both. Without a compound there is one shape at most and the
// index is ignored. The result can be null for a part detached since the last rebuild, so callers
// must check.
Collider* Entry::ColliderAt(int childIndex) const {
  if (kind != EntryKind::Body) return collider;
  if (!compound) return parts.empty() ? nullptr : parts.front();
  if (childIndex < 0 || childIndex >= static_cast<int>(parts.size())) return nullptr;
  return parts[static_cast<std::size_t>(childIndex)];
}

btRigidBody* Entry::rigidBody() const { return btRigidBody::upcast(object.get()); }

// The user pointer is set by AddBody and MakeOwnEntry to the entry that owns the object, so the
// result lives only as long as that entry.
Entry* EntryOf(const btCollisionObject* object) {
  return object ? static_cast<Entry*>(object->getUserPointer()) : nullptr;
}

Entry* EntryOf(const btBroadphaseProxy* proxy) {
  return proxy ? EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
btTransform ToBt(const Pose& pose) { return btTransform(ToBt(pose.rotation), ToBt(pose.position)); }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
Pose PoseFromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

// The position is read for its effect on the transform, not for its value: the stamp has to be
// taken from a transform that is up to date, or a later change might not show in it. Record stamps
// through here; a plain comparison can read changeStamp directly.
std::uint64_t CleanStamp(const Transform& t) {
  (void)t.position();
  return t.changeStamp();
}

// Rounds down rather than towards zero, so z just below 0 falls in cell -1 and not in cell 0. The
// clamp keeps the conversion to int in range, yet leaves far values beyond kReachCells, so that
// Place still recognizes them as out of reach.
int CourseIndex::Cell(float z) {
  float cell = std::floor(z / kCellLength);
  return static_cast<int>(std::clamp(cell, -2.0f * kReachCells, 2.0f * kReachCells));
}

// Files an entry under the cells its z range touches. One that spans too many cells or lies out of
// reach goes to the wide list, which keeps cells_ from growing without limit. Removing it first
// lets a moved entry simply be placed again.
void CourseIndex::Place(Entry& e, float zMin, float zMax) {
  Remove(e);
  int lo = Cell(zMin), hi = Cell(zMax);
  if (hi - lo >= kMaxCellsPerEntry || lo < -kReachCells || hi > kReachCells) {
    e.wide = true;
    wide_.push_back(&e);
    return;
  }
  if (cells_.empty()) first_ = lo;
  // The cells are a dense run starting at first_, so it has to grow at the front too. With cells 5
  // to 7 in use, an entry for 3 to 5 inserts two empty cells and sets first_ to 3; the old cells
  // keep their numbers because At counts from first_.
  if (lo < first_) {
    cells_.insert(cells_.begin(), static_cast<std::size_t>(first_ - lo), {});
    first_ = lo;
  }
  if (hi - first_ >= static_cast<int>(cells_.size())) cells_.resize(static_cast<std::size_t>(hi - first_ + 1));
  for (int i = lo; i <= hi; ++i) At(i).push_back(&e);
  e.cellLo = lo;
  e.cellHi = hi;
}

void CourseIndex::Remove(Entry& e) {
  if (e.wide) std::erase(wide_, &e);
  for (int i = e.cellLo; i <= e.cellHi; ++i) std::erase(At(i), &e);
  // The range 0 to -1 is empty, so removing an entry that is not placed does nothing.
  e.wide = false;
  e.cellLo = 0;
  e.cellHi = -1;
}

}  // namespace PhysicsDetail

using PhysicsDetail::CleanStamp;
using PhysicsDetail::FromBt;
using PhysicsDetail::PoseFromBt;
using PhysicsDetail::ToBt;

namespace {

// A body falls asleep after 2 s below both speeds (Bullet's defaults, 0.8 and 1, would put a
// slowly rolling body to sleep).
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;
// Refresh compares the count after a whole batch, so adding 300 static colliders at once costs one
// rebalance there, not one for each 16.
constexpr int kRebalanceAfterAdding = 16;
constexpr int kStepsUntilResting = 3;  // Bullet moves an unmoved object to its resting tree in 2

// The shape of a body without solid colliders. Such a body never pairs with anything, so its
// bounds stay at one point wherever it goes, and moving it costs the broadphase nothing.
struct NoShape final : btEmptyShape {
  void getAabb(const btTransform&, btVector3& aabbMin, btVector3& aabbMax) const override {
    aabbMin.setZero();
    aabbMax.setZero();
  }
};

// Touching surfaces use the average of their two values.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Trigger pairs are left to UpdateContacts; every other pair goes through Bullet's narrowphase.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const Entry* a = PhysicsDetail::EntryOf(pair.m_pProxy0);
  const Entry* b = PhysicsDetail::EntryOf(pair.m_pProxy1);
  if (a && b && PhysicsDetail::IsOverlapPair(*a, *b)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct PairFilter final : btOverlapFilterCallback {
  // This filter takes the place of Bullet's own group and mask test, so the layer matrix, triggers
  // and ignored pairs decide alone. An object without an entry pairs with nothing.
  explicit PairFilter(const PhysicsWorld::Impl& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const Entry* ea = PhysicsDetail::EntryOf(a);
    const Entry* eb = PhysicsDetail::EntryOf(b);
    return ea && eb && world.ShouldPair(*ea, *eb);
  }
  const PhysicsWorld::Impl& world;
};

Pose TransformPose(const Transform& t) { return {t.position(), t.rotation()}; }

// The world pose of the shape, not of the object. The center is rotated but not scaled here, so
// Collider::Shape has to be given the scale beforehand. An unrotated object at (1, 0, 0) with
// center (0, 2, 0) gives (1, 2, 0).
Pose ColliderPose(const Collider& c, const ColliderShape& shape) {
  const Transform& t = c.transform();
  return {t.position() + t.rotation() * shape.center, t.rotation()};
}

Pose Compose(const Pose& a, const Pose& b) { return {a.position + a.rotation * b.position, a.rotation * b.rotation}; }

// The inverse of Compose: composing base with the result gives p again, apart from rounding.
// Rotations are taken to be unit quaternions.
Pose Relative(const Pose& base, const Pose& p) {
  Quaternion inv = base.rotation.Inverse();
  return {inv * (p.position - base.position), inv * p.rotation};
}

// Tolerates the rounding that Relative leaves behind. The squared limit 1e-10 means a distance of
// 1e-5, and the dot limit an angle of roughly a thousandth of a radian. The absolute value is
// needed because q and -q are the same rotation.
bool Near(const Pose& a, const Pose& b) {
  float dot = std::fabs(a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y + a.rotation.z * b.rotation.z +
                        a.rotation.w * b.rotation.w);
  return (a.position - b.position).SqrMagnitude() < 1e-10f && dot > 1.0f - 1e-7f;
}

// Bullet multiplies motion by these factors axis by axis, so 0 freezes an axis and 1 leaves it
// free. Freezing X alone gives (0, 1, 1).
Vector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  return {HasAll(c, x) ? 0.0f : 1.0f, HasAll(c, y) ? 0.0f : 1.0f, HasAll(c, z) ? 0.0f : 1.0f};
}

Vector3 LinearFactor(const Rigidbody& rb) {
  return Factors(rb.constraints(), RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                 RigidbodyConstraints::FreezePositionZ);
}

Vector3 AngularFactor(const Rigidbody& rb) {
  return Factors(rb.constraints(), RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                 RigidbodyConstraints::FreezeRotationZ);
}

// Bullet keeps one friction and one restitution for a whole object, so a body with several
// colliders takes those of its first part. Without a collider the default material applies.
void SetFrictionFrom(btCollisionObject& object, const Collider* c) {
  PhysicMaterial m = c ? c->material() : PhysicMaterial{};
  object.setFriction(m.friction);
  object.setRestitution(m.bounciness);
}

// Group and mask are the same for all objects, since PairFilter does the real choosing.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

}  // namespace

// --- world ------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : self(owner) {
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  dispatcher->setNearCallback(&NearCallback);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                    configuration.get());
  world->setGravity(btVector3(0, 0, 0));  // each body carries its own (see ApplyBodySettings)
  // Static objects are asleep and only re-bounded when they move, so 300 of them cost nothing.
  world->setForceUpdateAllAabbs(false);
  pairFilter = std::make_unique<PairFilter>(*this);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
  // All bodies without solid colliders share this one shape. It is also recognized by its address,
  // in Interacts and ApplyBodySettings, so a second instance would not count as empty.
  emptyShape = std::make_unique<NoShape>();
  // One row of 32 bits for each layer, all set: every layer meets every other until
  // IgnoreLayerCollision clears a bit.
  layerMatrix.fill(0xFFFFFFFFu);
  // These two callbacks are globals of Bullet, so they hold for every Bullet world in the process.
  // Friction 0.2 against 0.6 gives 0.4, where Bullet's own rule would multiply them to 0.12.
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

PhysicsWorld::Impl::~Impl() {
  // Normally empty by now: the engine deletes its objects before its systems.
  for (auto& e : entries) {
    // Taken out while the object, its shapes and the Bullet world all still exist. The components
    // may outlive this world, so their pointers back to it are cleared below.
    RemoveFromWorld(*e);
    if (e->collider) {
      e->collider->world_ = nullptr;
      e->collider->entry_ = nullptr;
    }
    if (e->kind == EntryKind::Body) {
      e->body->world_ = nullptr;
      e->body->entry_ = nullptr;
    }
    for (Collider* p : e->parts)
      if (p) {
        p->world_ = nullptr;
        p->entry_ = nullptr;
      }
  }
  // A pending collider may have no entry yet, in which case the loop above did not reach it.
  for (Collider* c : pending) c->world_ = nullptr;
  entries.clear();
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* w = engine.GetSystem<PhysicsWorld>()) return *w;
  return engine.AddSystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

// Each body stores its own share of gravity, so a new value has to be handed to all of them.
void PhysicsWorld::SetGravity(Vector3 value) {
  impl_->gravity = value;
  for (Entry* b : impl_->bodies) impl_->ApplyBodySettings(*b);
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool value) { impl_->queriesHitTriggers = value; }
void PhysicsWorld::FixedStep(float fixedDeltaTime) {
  // The measured time covers the whole step, with transform sync and contacts, and adds up over
  // calls.
  auto start = std::chrono::steady_clock::now();
  impl_->Step(fixedDeltaTime);
  stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
void PhysicsWorld::SyncTransforms() { impl_->SyncTransforms(); }

// --- registration -----------------------------------------------------------------------

void PhysicsWorld::Impl::AddCollider(Collider& c) {
  // Only registers and queues the collider. The shape and the entry are made by Place at the next
  // Refresh, so several changes before that cost one build.
  c.world_ = &self;
  c.transform().AddWatcher(c);
  MarkPending(c);
}

void PhysicsWorld::Impl::MarkPending(Collider& c) {
  // The flag keeps the list free of duplicates without searching it. Place clears it, after which
  // the collider can be queued again.
  if (c.pending_) return;
  c.pending_ = true;
  pending.push_back(&c);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  // The pending list holds plain pointers, so a collider that is going away must leave it before
  // the next Refresh.
  if (c.pending_) {
    std::erase(pending, &c);
    c.pending_ = false;
  }
  Detach(c);
  DropContacts(c);
  c.transform().RemoveWatcher(c);
  c.world_ = nullptr;
  c.owner_ = nullptr;
}

// Undoes a placement. A part only leaves its body, which is then rebuilt; a static or follower
// entry belongs to this one collider and is destroyed with it. A collider without an entry is left
// as it is, so Place can call this every time.
void PhysicsWorld::Impl::Detach(Collider& c) {
  Entry* e = c.entry_;
  c.entry_ = nullptr;
  if (!e) return;
  if (e->kind == EntryKind::Body) {
    // The slot stays (as nullptr) until the rebuild, so child indices keep naming the others.
    e->parts[static_cast<std::size_t>(c.part_)] = nullptr;
    c.part_ = -1;
    MarkDirty(*e);
    return;
  }
  if (e->kind == EntryKind::Follower && e->body && e->body->entry_) std::erase(e->body->entry_->followers, e);
  RemoveEntry(*e);
}

// Destroys the entry, so the reference is dead afterwards. The lists of plain pointers are cleared
// first, with the two flags telling whether a search is needed. Pointers held by the collider, the
// body, the bodies list and the followers are the caller's to clear.
void PhysicsWorld::Impl::RemoveEntry(Entry& e) {
  if (e.boundsStale) std::erase(moved, &e);
  if (e.queued) std::erase(changed, &e);
  RemoveFromWorld(e);
  auto it = std::find_if(entries.begin(), entries.end(), [&](auto& p) { return p.get() == &e; });
  if (it != entries.end()) entries.erase(it);
}

// Static objects live in the broadphase only, not in the list of Bullet's world: its step walks
// every object of that list (bounds, islands, kinematic velocities), so a longer course would
// make every step dearer. Pairs, casts and contact tests find them through the broadphase.
void PhysicsWorld::Impl::AddStatic(Entry& e) {
  btCollisionObject& object = *e.object;
  btVector3 lo, hi;
  // Nothing in Bullet's world list will compute bounds for this object, so they are worked out
  // here, and the pose and shape must be set already.
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  object.setBroadphaseHandle(broadphase->createProxy(lo, hi, object.getCollisionShape()->getShapeType(), &object,
                                                     kGroup, kMask, dispatcher.get()));
  e.inWorld = true;
  IndexStatic(e);
}

// Takes the bounds from the proxy, so it has to run after Bullet has refreshed them: after
// createProxy, updateSingleAabb or refreshBroadphaseProxy.
void PhysicsWorld::Impl::IndexStatic(Entry& e) {
  const btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
  course.Place(e, proxy->m_aabbMin.z(), proxy->m_aabbMax.z());
}

// For bodies and followers. ApplyBodySettings must have run on a dynamic body by now, as Bullet
// would otherwise give it the world's gravity on adding it.
void PhysicsWorld::Impl::AddMover(Entry& e) {
  world->addRigidBody(e.rigidBody(), kGroup, kMask);
  e.inWorld = true;
  movers.push_back(&e);
}

void PhysicsWorld::Impl::RemoveFromWorld(Entry& e) {
  if (!e.inWorld) return;
  e.inWorld = false;
  if (e.kind != EntryKind::Static) {
    world->removeCollisionObject(e.object.get());
    std::erase(movers, &e);
    return;
  }
  course.Remove(e);
  // Bullet's world does not list static objects, so AddStatic is undone by hand. The pairs go
  // first, as they refer to the proxy, and the handle is cleared so that nothing uses the
  // destroyed proxy.
  btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
  broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
  broadphase->destroyProxy(proxy, dispatcher.get());
  e.object->setBroadphaseHandle(nullptr);
}

void PhysicsWorld::Impl::MarkDirty(Entry& body) {
  body.dirty = true;
  anyDirtyBody = true;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  GameObject& g = rb.gameObject();
  // One body for each object, as FindOwner looks bodies up by object. The ignored second component
  // gets neither a world nor an entry.
  if (bodyObjects.count(&g)) {
    Log::Warning("Rigidbody: '" + g.name() + "' already has a Rigidbody; the second one is ignored");
    return;
  }
  auto e = std::make_unique<Entry>();
  e->kind = EntryKind::Body;
  e->order = ++entriesMade;
  e->body = &rb;
  e->layer = g.layer();
  // No motion state is given: poses travel through SyncBody and FinishBodies instead. Mass and
  // shape are provisional until ApplyBodySettings and RebuildBody set them.
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, emptyShape.get());
  auto body = std::make_unique<btRigidBody>(info);
  body->setUserPointer(e.get());
  btTransform pose = ToBt(TransformPose(rb.transform()));
  body->setWorldTransform(pose);
  body->setInterpolationWorldTransform(pose);
  // RemoveBody saves the velocities in these fields, so a body that is removed and added again
  // carries on at the same speed.
  body->setLinearVelocity(ToBt(rb.velocity_));
  body->setAngularVelocity(ToBt(rb.angularVelocity_));
  body->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
  body->setDamping(0, 0);  // drag is applied per step
  e->object = std::move(body);
  e->stamp = CleanStamp(rb.transform());
  rb.world_ = &self;
  rb.entry_ = e.get();
  rb.transform().AddWatcher(rb);
  bodies.push_back(e.get());
  bodyObjects[&g] = &rb;
  ApplyBodySettings(*e);
  // The body is not in Bullet's world yet. RebuildBody puts it there at the next Refresh, once its
  // colliders are known.
  MarkDirty(*e);
  entries.push_back(std::move(e));
  // Colliders already in the world below this object now belong to it.
  for (Collider* c : g.GetComponentsInChildren<Collider>())
    if (c->world_ == &self) MarkPending(*c);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
  Entry* e = rb.entry_;
  rb.world_ = nullptr;
  rb.entry_ = nullptr;
  // A move that was asked for but not yet carried out is dropped with the body.
  rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
  rb.transform().RemoveWatcher(rb);
  if (!e) return;
  btRigidBody* b = e->rigidBody();
  rb.velocity_ = FromBt(b->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b->getAngularVelocity());
  // Its colliders find their new place (static, or an ancestor's body) at the next refresh.
  for (Collider* p : e->parts)
    if (p) {
      p->entry_ = nullptr;
      p->part_ = -1;
      MarkPending(*p);
    }
  auto followers = e->followers;
  for (Entry* f : followers) {
    Collider* c = f->collider;
    // Cleared by hand because the entry is destroyed here; Place would otherwise detach the
    // collider from a dead entry.
    c->entry_ = nullptr;
    MarkPending(*c);
    RemoveEntry(*f);
  }
  std::erase(bodies, e);
  // Has to be gone before the next Refresh, or FindOwner would give the waiting colliders back to
  // this body.
  bodyObjects.erase(&rb.gameObject());
  RemoveEntry(*e);
}

// --- placement --------------------------------------------------------------------------

Rigidbody* PhysicsWorld::Impl::FindOwner(const Collider& c) const {
  // Starts at the collider's own object and climbs, so the nearest body wins: one on a child
  // object hides one on its parent.
  for (const GameObject* g = &c.gameObject(); g; g = g->parentObject())
    if (auto it = bodyObjects.find(g); it != bodyObjects.end()) return it->second;
  return nullptr;
}

// Collects moved entries so that several moves before the next UpdateBounds cost one update. An
// entry outside the world is skipped, as it gets fresh bounds when it is added.
void PhysicsWorld::Impl::MarkMoved(Entry& e) {
  if (e.boundsStale || !e.inWorld) return;
  e.boundsStale = true;
  moved.push_back(&e);
}

void PhysicsWorld::Impl::UpdateBounds() {
  for (Entry* e : moved) {
    e->boundsStale = false;
    // RebuildBody can take an entry out of the world after it was marked and leave it out if it is
    // inert.
    if (!e->inWorld) continue;
    world->updateSingleAabb(e->object.get());
    // The course index reads the proxy, so it follows the update above.
    if (e->kind == EntryKind::Static) IndexStatic(*e);
  }
  moved.clear();
}

// Brings the world up to date with the queued colliders and dirty bodies. Bodies come after
// colliders because placing a part marks its body dirty: ten new parts on one body lead to one
// rebuild. Both queues are reset before they are worked on, so marks made meanwhile are kept for
// another round.
void PhysicsWorld::Impl::Refresh() {
  while (!pending.empty() || anyDirtyBody) {
    auto list = std::move(pending);
    pending.clear();
    for (Collider* c : list) Place(*c);
    if (anyDirtyBody) {
      anyDirtyBody = false;
      for (Entry* b : bodies)
        if (b->dirty) RebuildBody(*b);
    }
  }
  UpdateBounds();
  if (addedSinceRebalance >= kRebalanceAfterAdding) {
    Rebalance();
    // Newly added objects are not in the resting tree yet, so the rebalance is repeated by Step
    // once they have moved there.
    rebalanceInSteps = kStepsUntilResting;
  }
}

void PhysicsWorld::Impl::Rebalance() {
  static_cast<btDbvtBroadphase*>(broadphase.get())->optimize();
  addedSinceRebalance = 0;
}

// Decides where a collider belongs: a static entry without a body above it, a follower entry for
// triggers and concave meshes, or else a part of the body's shape. It starts by undoing the old
// placement, so it works equally for new, moved, rescaled and disabled colliders.
void PhysicsWorld::Impl::Place(Collider& c) {
  c.pending_ = false;
  Detach(c);
  c.owner_ = nullptr;
  if (c.world_ != &self || !c.isActiveAndEnabled()) return;
  Rigidbody* owner = FindOwner(c);
  c.owner_ = owner;
  Vector3 scale = c.transform().lossyScale();
  ColliderShape shape = c.Shape(scale);
  // Scale and stamp are recorded even if the collider ends up with no shape. SyncOwn and SyncBody
  // compare against them to notice later changes.
  c.builtScale_ = scale;
  c.syncedStamp_ = CleanStamp(c.transform());
  if (!PhysicsDetail::IsBuildable(shape)) return;  // registered, but nothing to collide with
  if (!PhysicsDetail::IsWithinWorld(shape, ColliderPose(c, shape).position)) {
    Log::Error("Physics: the collider of '" + c.name() + "' is too large or too far out for the world; it collides with nothing");
    return;
  }
  if (!owner) {
    MakeOwnEntry(c, EntryKind::Static, nullptr, shape);
  } else if (c.isTrigger() || shape.kind == ColliderShape::Kind::Mesh) {
    if (!c.isTrigger() && !owner->isKinematic())
      Log::Warning("MeshCollider: the concave mesh of '" + c.name() +
                   "' cannot shape a dynamic Rigidbody; it only follows the body (set convex to use its hull)");
    // A trigger needs an object of its own because the no-response flag holds for a whole Bullet
    // object; as a part it would make the entire body a ghost or become solid itself.
    MakeOwnEntry(c, EntryKind::Follower, owner, shape);
  } else {
    Entry& b = *owner->entry_;
    c.entry_ = &b;
    // This index holds until RebuildBody, which closes the gaps left by detached parts and numbers
    // them again.
    c.part_ = static_cast<int>(b.parts.size());
    b.parts.push_back(&c);
    MarkDirty(b);
  }
}

void PhysicsWorld::Impl::MakeOwnEntry(Collider& c, EntryKind kind, Rigidbody* owner, const ColliderShape& shape) {
  auto e = std::make_unique<Entry>();
  e->kind = kind;
  e->order = ++entriesMade;
  e->collider = &c;
  e->body = owner;
  e->trigger = c.isTrigger();
  e->layer = c.gameObject().layer();
  e->shapes.push_back(PhysicsDetail::BuildShape(shape, *e));
  e->primitives.push_back(PhysicsDetail::ToPrimitive(shape));
  btTransform pose = ToBt(ColliderPose(c, shape));
  int response = c.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (kind == EntryKind::Static) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e->shapes.front().get());
    object->setWorldTransform(pose);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | response);
    e->object = std::move(object);
  } else {
    // Mass 0 makes Bullet flag the body as static. The flags below turn that into kinematic, so
    // that Bullet derives a velocity from its moves.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e->shapes.front().get());
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT | response);
    e->object = std::move(body);
  }
  SetFrictionFrom(*e->object, &c);
  // Adding the object can ask PairFilter about it at once, and the filter finds the entry through
  // this pointer. It must be set before AddStatic or AddMover, as must the layer, the body and the
  // trigger flag.
  e->object->setUserPointer(e.get());
  if (kind == EntryKind::Static) {
    AddStatic(*e);
    e->object->setActivationState(ISLAND_SLEEPING);
    ++addedSinceRebalance;
  } else {
    AddMover(*e);
    // A follower is moved from outside, so it must not fall asleep and be left out of Bullet's
    // updates.
    e->object->forceActivationState(DISABLE_DEACTIVATION);
    owner->entry_->followers.push_back(e.get());
  }
  e->inWorld = true;
  c.entry_ = e.get();
  c.part_ = -1;
  entries.push_back(std::move(e));
}

Pose PhysicsWorld::Impl::PartPose(const Collider& part, const Rigidbody& rb, const ColliderShape& shape) const {
  // Going through Relative could leave a tiny offset. The exact value lets RebuildBody recognize a
  // centered single collider and do without a compound.
  if (&part.gameObject() == &rb.gameObject()) return {shape.center, Quaternion::Identity()};  // exact
  return Relative(TransformPose(rb.transform()), ColliderPose(part, shape));
}

// Builds the body's shape anew from its parts and puts it back into the world. The body is out of
// Bullet's world meanwhile, because its proxy and pairs depend on the old shape.
void PhysicsWorld::Impl::RebuildBody(Entry& e) {
  e.dirty = false;
  Rigidbody& rb = *e.body;
  btRigidBody* b = e.rigidBody();
  RemoveFromWorld(e);
  std::erase(e.parts, nullptr);
  // The old shapes are freed on the next line, so the body must let go of them first.
  b->setCollisionShape(emptyShape.get());
  e.shapes.clear();
  e.primitives.clear();
  e.compound = false;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::vector<Pose> poses;
  for (std::size_t i = 0; i < e.parts.size(); ++i) {
    Collider& p = *e.parts[i];
    Vector3 scale = p.transform().lossyScale();
    ColliderShape shape = p.Shape(scale);
    Pose pose = PartPose(p, rb, shape);
    p.part_ = static_cast<int>(i);
    p.builtScale_ = scale;
    p.syncedStamp_ = CleanStamp(p.transform());
    // The pose within the body is kept so that SyncBody can tell a part that shifted from one that
    // merely rode along.
    p.partPosition_ = pose.position;
    p.partRotation_ = pose.rotation;
    children.push_back(PhysicsDetail::BuildShape(shape, e));
    e.primitives.push_back(PhysicsDetail::ToPrimitive(shape));
    poses.push_back(pose);
  }
  // A single shape at the body's origin needs no compound, which spares Bullet a level of work.
  // Any offset or rotation needs one, as a plain shape sits exactly at the body's pose.
  if (children.size() == 1 && poses[0].position == Vector3::Zero() && poses[0].rotation == Quaternion::Identity()) {
    e.shapes.push_back(std::move(children[0]));
  } else if (!children.empty()) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) compound->addChildShape(ToBt(poses[i]), children[i].get());
    e.compound = true;
    e.shapes.push_back(std::move(compound));
    // A compound does not own its children, so the entry keeps them alive. The compound goes in
    // first because front() is taken as the body's shape below.
    for (auto& c : children) e.shapes.push_back(std::move(c));
  }
  if (!e.shapes.empty()) b->setCollisionShape(e.shapes.front().get());
  if (rb.transform().changeStamp() != e.stamp) {  // placed after the body was added
    e.stamp = CleanStamp(rb.transform());
    TeleportBody(e, TransformPose(rb.transform()));
  }
  SetFrictionFrom(*b, e.parts.empty() ? nullptr : e.parts.front());
  e.layer = rb.gameObject().layer();
  // Comes after the shape is set, since inertia is computed from it, and before AddMover, since
  // Bullet reads the flags on adding.
  ApplyBodySettings(e);
  // A kinematic body without a shape (a ragdoll bone riding its racer) can touch nothing: it
  // stays out of Bullet's world, which would only re-bound it in its trees every step.
  e.inert = rb.isKinematic() && e.parts.empty();
  if (e.inert) {
    // No step of Bullet's will update this body while it stays outside, so an old velocity would
    // linger.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    AddMover(e);
  }
  if (rb.isKinematic()) b->forceActivationState(DISABLE_DEACTIVATION);
}

// Carries the component's settings over to Bullet: mass, inertia, kinematic state, gravity and
// frozen axes. It can be called again at will, as it works out the whole state each time.
void PhysicsWorld::Impl::ApplyBodySettings(Entry& e) {
  Rigidbody& rb = *e.body;
  btRigidBody* b = e.rigidBody();
  int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb.isKinematic()) {
    // Setting mass 0 raises Bullet's static flag. The flags were therefore read before and are
    // written after it, which leaves the body kinematic only.
    b->setMassProps(0, btVector3(0, 0, 0));
    b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    const btCollisionShape* shape = b->getCollisionShape();
    if (shape && shape != emptyShape.get()) shape->calculateLocalInertia(rb.mass(), inertia);
    else inertia = btVector3(1, 1, 1) * (0.1f * rb.mass());  // a small ball's, for a body without shape
    b->setMassProps(rb.mass(), inertia);
    b->setCollisionFlags(flags);
    b->updateInertiaTensor();
    // A body that was kinematic until now was barred from sleeping; a dynamic one gets its normal
    // state back.
    if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
  }
  // Half of gravity acts inside Bullet's step; the other half is added after it (FinishBodies),
  // which integrates free flight exactly.
  b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // With gravity 10 and dt 0.02, a body at rest gains 0.1 and moves 0.1 * 0.02 = 0.002, which is
  // exactly 10 * dt * dt / 2. FinishBodies adds the other 0.1, giving the right final speed of
  // 0.2.
  b->setGravity(rb.useGravity() && !rb.isKinematic() ? ToBt(gravity * 0.5f) : btVector3(0, 0, 0));
  b->setLinearFactor(ToBt(LinearFactor(rb)));
  b->setAngularFactor(ToBt(AngularFactor(rb)));
}

// Bullet makes the proxy anew, which drops its pairs and asks PairFilter about each overlap again.
// Call it after something ShouldPair depends on has changed, as existing pairs are not otherwise
// asked again.
void PhysicsWorld::Impl::Refilter(Entry& e) {
  if (!e.inWorld) return;
  world->refreshBroadphaseProxy(e.object.get());
  if (e.kind == EntryKind::Static) IndexStatic(e);
}

void PhysicsWorld::Impl::TeleportBody(Entry& e, const Pose& pose) {
  btRigidBody* b = e.rigidBody();
  btTransform t = ToBt(pose);
  b->setWorldTransform(t);
  // Bullet derives kinematic velocity from the distance between these two poses. Setting both
  // makes this a jump without speed; the linear and angular velocity the body already has are
  // kept.
  b->setInterpolationWorldTransform(t);
  b->activate(true);
  MarkMoved(e);
}

// A null position or rotation means that part stays as it is.
void PhysicsWorld::Impl::SetBodyPose(Entry& e, const Vector3* position, const Quaternion* rotation) {
  // A transform change made before this call comes first, as it was asked for first.
  std::uint64_t stamp = CleanStamp(e.body->transform());
  if (stamp != e.stamp) {
    e.stamp = stamp;
    TeleportBody(e, TransformPose(e.body->transform()));
  }
  // The rotation comes from the transform because Bullet's matrix would return it slightly
  // rounded.
  Pose pose{FromBt(e.object->getWorldTransform().getOrigin()), e.body->transform().rotation()};
  if (position) pose.position = *position;
  if (rotation) pose.rotation = *rotation;
  TeleportBody(e, pose);
  // The transform follows at once, so between steps it always tells the body's pose.
  e.body->transform().SetPositionAndRotation(pose.position, pose.rotation);
  // Recorded after the write, so the next sync does not take our own change for one from outside.
  e.stamp = CleanStamp(e.body->transform());
}

PhysicsWorld::Impl::Pose PhysicsWorld::Impl::BodyPose(const Entry& e) const {
  return PoseFromBt(e.object->getWorldTransform());
}

// --- filtering --------------------------------------------------------------------------

namespace {
bool Interacts(const Entry& e, const btCollisionShape* emptyShape) {
  switch (e.kind) {
    case EntryKind::Static: return true;
    case EntryKind::Follower: return e.body->detectCollisions();
    // A body with no solid colliders has the shared empty shape and meets nothing, while its
    // followers are judged as entries of their own.
    case EntryKind::Body: return e.body->detectCollisions() && e.object->getCollisionShape() != emptyShape;
  }
  return false;
}
bool IsDynamic(const Entry& e) { return e.kind == EntryKind::Body && !e.body->isKinematic(); }
}  // namespace

// Decides whether two entries may meet, with the cheap tests first and the search through ignored
// pairs last. The answer is the same with a and b swapped, as IgnoreLayerCollision keeps the
// matrix symmetric.
bool PhysicsWorld::Impl::ShouldPair(const Entry& a, const Entry& b) const {
  // A body does not meet its own followers, nor do they meet each other. Static entries have a
  // null body, so the null test keeps two of them from counting as the same body.
  if (&a == &b || (a.body && a.body == b.body)) return false;
  if (!Interacts(a, emptyShape.get()) || !Interacts(b, emptyShape.get())) return false;
  if (a.trigger || b.trigger) {
    if (!a.body && !b.body) return false;  // a trigger needs a body on one side
  } else if (!IsDynamic(a) && !IsDynamic(b)) {
    return false;  // static and kinematic shapes neither push nor report each other
  }
  // The layer is used as an index and a shift count below, so a value out of range must stop here.
  if (a.layer < 0 || a.layer >= Layers::kCount || b.layer < 0 || b.layer >= Layers::kCount) return false;
  // For layers 2 and 5 this reads bit 5 of row 2.
  if (!((layerMatrix[static_cast<std::size_t>(a.layer)] >> b.layer) & 1u)) return false;
  return !IsIgnored(a, b);
}

// Bullet pairs whole objects, so one ignored pair of colliders among the parts is enough to drop
// the pair of entries. Colliders are compared by id with the smaller first, the way
// IgnoreCollision stores them.
bool PhysicsWorld::Impl::IsIgnored(const Entry& a, const Entry& b) const {
  if (ignoredPairs.empty()) return false;
  auto each = [](const Entry& e, auto&& f) {
    if (e.kind != EntryKind::Body) return f(e.collider);
    for (Collider* p : e.parts)
      if (p && f(p)) return true;
    return false;
  };
  return each(a, [&](const Collider* x) {
    return each(b, [&](const Collider* y) {
      std::uint64_t lo = std::min(x->InstanceId(), y->InstanceId());
      std::uint64_t hi = std::max(x->InstanceId(), y->InstanceId());
      for (auto& p : ignoredPairs)
        if (p.a == lo && p.b == hi) return true;
      return false;
    });
  });
}

void PhysicsWorld::Impl::RefilterLayers(int layerA, int layerB) {
  for (auto& e : entries)
    if (e->layer == layerA || e->layer == layerB) Refilter(*e);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= Layers::kCount || layerB < 0 || layerB >= Layers::kCount) {
    Log::Error("Physics: IgnoreLayerCollision needs layers 0-31 (got " + std::to_string(layerA) + ", " +
               std::to_string(layerB) + ")");
    return;
  }
  auto set = [&](int row, int bit) {
    auto& r = impl_->layerMatrix[static_cast<std::size_t>(row)];
    // Layer 5 is bit 1u << 5, or 32. Both rows are written so that the order of the layers does
    // not matter to the readers.
    r = ignore ? (r & ~(1u << bit)) : (r | (1u << bit));
  };
  set(layerA, layerB);
  set(layerB, layerA);
  // Queued colliders are placed first, so that the refilter finds them among the entries.
  impl_->Refresh();
  impl_->RefilterLayers(layerA, layerB);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= Layers::kCount || layerB < 0 || layerB >= Layers::kCount) return false;
  return !((impl_->layerMatrix[static_cast<std::size_t>(layerA)] >> layerB) & 1u);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  auto& pairs = impl_->ignoredPairs;
  // Pairs whose colliders are gone are cleared out here, which keeps the list short for IsIgnored.
  std::erase_if(pairs, [](const Impl::IgnoredPair& p) { return !p.first || !p.second; });
  std::uint64_t lo = std::min(a.InstanceId(), b.InstanceId());
  std::uint64_t hi = std::max(a.InstanceId(), b.InstanceId());
  auto it = std::find_if(pairs.begin(), pairs.end(), [&](auto& p) { return p.a == lo && p.b == hi; });
  if (ignore && it == pairs.end()) pairs.push_back({lo, hi, &a, &b});
  if (!ignore && it != pairs.end()) pairs.erase(it);
  impl_->Refresh();
  // A collider without an entry needs no refilter: PairFilter sees the new rule when it enters the
  // world.
  for (Collider* c : {&a, &b})
    if (c->entry_) impl_->Refilter(*c->entry_);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  std::uint64_t lo = std::min(a.InstanceId(), b.InstanceId());
  std::uint64_t hi = std::max(a.InstanceId(), b.InstanceId());
  for (auto& p : impl_->ignoredPairs)
    if (p.a == lo && p.b == hi && p.first && p.second) return true;
  return false;
}

// --- sync with transforms ---------------------------------------------------------------

void PhysicsWorld::Impl::Changed(Entry& e) {
  // Stays set until SyncTransforms takes the entry up, so many changes between two steps queue it
  // once. RemoveEntry relies on it too.
  if (e.queued) return;
  e.queued = true;
  changed.push_back(&e);
}

void PhysicsWorld::Impl::SyncTransforms() {
  Refresh();
  // Only what its watchers were told of, in the order the entries were made (the order the
  // broadphase sees their moves in), so a step costs the same on a course of any length.
  syncing.swap(changed);
  // Runs over a swapped-out list, so changes reported meanwhile are queued for the next sync. No
  // entry may be destroyed inside this loop, since RemoveEntry does not clear this list; the sync
  // methods therefore only mark, and the Refresh at the end does the work.
  std::sort(syncing.begin(), syncing.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  for (Entry* e : syncing) {
    e->queued = false;
    if (e->kind == EntryKind::Body) SyncBody(*e);
    else SyncOwn(*e);
  }
  syncing.clear();
  Refresh();  // colliders that changed body or scale
}

void PhysicsWorld::Impl::SyncOwn(Entry& e) {
  Collider& c = *e.collider;
  if (int layer = c.gameObject().layer(); layer != e.layer) {
    e.layer = layer;
    Refilter(e);
  }
  // A stamp is only ever recorded from a clean transform, whose next change moves it on.
  if (c.transform().changeStamp() == c.syncedStamp_) return;
  c.syncedStamp_ = CleanStamp(c.transform());
  Vector3 scale = c.transform().lossyScale();
  // A new body above the collider or a new scale calls for another entry or shape, so the collider
  // is placed anew. A mere move only needs the pose below.
  if (FindOwner(c) != c.owner_ || scale != c.builtScale_) {
    MarkPending(c);
    return;
  }
  e.object->setWorldTransform(ToBt(ColliderPose(c, c.Shape(scale))));
  MarkMoved(e);
}

void PhysicsWorld::Impl::SyncBody(Entry& e) {
  Rigidbody& rb = *e.body;
  if (int layer = rb.gameObject().layer(); layer != e.layer) {
    e.layer = layer;
    Refilter(e);
  }
  // An inert body (a ragdoll bone riding its model) touches nothing: it takes its transform's
  // pose only when it is read or moved.
  if (!e.inert && rb.transform().changeStamp() != e.stamp) {
    e.stamp = CleanStamp(rb.transform());
    TeleportBody(e, TransformPose(rb.transform()));
  }
  for (Collider* p : e.parts) {
    if (!p || p->transform().changeStamp() == p->syncedStamp_) continue;
    bool own = &p->gameObject() == &rb.gameObject();
    p->syncedStamp_ = CleanStamp(p->transform());
    // A collider on the body's own object has this body as its nearest owner, so the climb is
    // skipped for it.
    if (!own && FindOwner(*p) != &rb) {
      MarkPending(*p);
      continue;
    }
    Vector3 scale = p->transform().lossyScale();
    // When the whole body moves, its child objects get new stamps but keep their pose within it,
    // so nothing is rebuilt. Only a part that was shifted, turned or rescaled relative to the body
    // costs a rebuild.
    if (scale != p->builtScale_ || !Near(PartPose(*p, rb, p->Shape(scale)), {p->partPosition_, p->partRotation_}))
      MarkDirty(e);
  }
}

void PhysicsWorld::Impl::SyncInert(Entry& e) {
  if (!e.inert || e.body->transform().changeStamp() == e.stamp) return;
  e.stamp = CleanStamp(e.body->transform());
  TeleportBody(e, TransformPose(e.body->transform()));
}

// With a target, the transform still shows the body's old pose, so the follower's offset is taken
// from there and applied to the target: body at x 0, follower at 2, target 5 gives 7. Without one,
// the transforms are already final.
void PhysicsWorld::Impl::PlaceFollower(Entry& f, const Pose* bodyTarget) {
  Collider& c = *f.collider;
  Pose pose = ColliderPose(c, c.Shape(c.builtScale_));
  if (bodyTarget) pose = Compose(*bodyTarget, Relative(TransformPose(f.body->transform()), pose));
  f.object->setWorldTransform(ToBt(pose));
  MarkMoved(f);
}

// --- the step ---------------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
  // The order matters: outside changes come in first, then velocities and targets are prepared,
  // and the bounds follow before Bullet looks for pairs. Results go back to the transforms before
  // contacts are worked out.
  SyncTransforms();
  PrepareBodies(dt);
  UpdateBounds();
  // Bullet's step begins by giving each kinematic body in its world the velocity from its last
  // pose to this one; a body kept out of it gets that here while MovePosition moves it (and one
  // step after, which brings it back to rest). One that only follows its transform has none.
  for (Entry* e : bodies)
    if (e->inert && (e->movedThisStep || e->movedLastStep)) {
      if (!e->movedThisStep) SyncInert(*e);
      e->rigidBody()->saveKinematicState(dt);
    }
  world->stepSimulation(dt, 0, dt);  // no sub-steps: exactly one step of dt
  if (rebalanceInSteps > 0 && --rebalanceInSteps == 0) Rebalance();
  FinishBodies(dt);
  UpdateContacts();
}

void PhysicsWorld::Impl::PrepareBodies(float dt) {
  for (Entry* e : bodies) {
    if (!e->inWorld && !e->inert) continue;
    Rigidbody& rb = *e->body;
    btRigidBody* b = e->rigidBody();
    // Both flags are needed because Step gives an inert body one further update after its last
    // move, which brings its velocity back to 0.
    e->movedLastStep = e->movedThisStep;
    e->movedThisStep = false;
    e->stepVelocity = Vector3::Zero();
    if (rb.isKinematic()) {
      if (!rb.hasMovePosition_ && !rb.hasMoveRotation_) continue;
      SyncInert(*e);  // Bullet's velocity runs from the pose it holds
      Pose now = TransformPose(rb.transform());
      Pose target{rb.hasMovePosition_ ? rb.movePosition_ : now.position,
                  rb.hasMoveRotation_ ? rb.moveRotation_ : now.rotation};
      // A requested move lasts for one step and has to be asked for again.
      rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
      // Bullet derives the kinematic velocity from the old pose to this one.
      b->setWorldTransform(ToBt(target));
      e->held = target;
      e->movedThisStep = true;
      // Going from 0 to 0.1 in 0.02 seconds is a velocity of 5.
      e->stepVelocity = (target.position - now.position) / dt;
      for (Entry* f : e->followers) PlaceFollower(*f, &target);
      continue;
    }
    e->awakeAtStart = b->isActive();
    if (!e->awakeAtStart) continue;
    Vector3 linear = LinearFactor(rb), angular = AngularFactor(rb);
    // With drag 0.5 and dt 0.02 a speed of 10 becomes 9.9. The lower limit of 0 makes very strong
    // drag stop the body instead of reversing it.
    Vector3 v = Vector3::Scale(FromBt(b->getLinearVelocity()), linear) * std::max(0.0f, 1.0f - rb.drag() * dt);
    Vector3 w = Vector3::Scale(FromBt(b->getAngularVelocity()), angular) * std::max(0.0f, 1.0f - rb.angularDrag() * dt);
    b->setLinearVelocity(ToBt(v));
    b->setAngularVelocity(ToBt(w));
    e->stepVelocity = v;
    // The transform holds the exact rotation (Bullet keeps a matrix).
    e->held = {FromBt(b->getWorldTransform().getOrigin()), rb.transform().rotation()};
  }
}

void PhysicsWorld::Impl::FinishBodies(float dt) {
  written.clear();
  for (Entry* e : bodies) {
    if (!e->inWorld && !e->inert) continue;
    Rigidbody& rb = *e->body;
    btRigidBody* b = e->rigidBody();
    if (rb.isKinematic()) {
      if (!e->movedThisStep) continue;
      // Writes the stored target instead of reading Bullet's pose back, which would round the
      // rotation.
      rb.transform().SetPositionAndRotation(e->held.position, e->held.rotation);  // the exact target
      written.push_back(e);
      continue;
    }
    if (!e->awakeAtStart) continue;
    Vector3 linear = LinearFactor(rb);
    RigidbodyConstraints c = rb.constraints();
    if (b->isActive() && rb.useGravity()) {
      // The second half of gravity, scaled by the linear factor because setLinearVelocity does not
      // apply it: a frozen axis must not gather speed. A body that went to sleep in this step is
      // left at rest.
      Vector3 v = FromBt(b->getLinearVelocity()) + Vector3::Scale(gravity * (0.5f * dt), linear);
      b->setLinearVelocity(ToBt(v));
    }
    Pose pose = BodyPose(*e);
    bool restored = false;
    // Puts a frozen axis back to its value from before the step, in case solving contacts pushed
    // it. An axis that did not move leaves restored as it was, so the pose is not written back to
    // Bullet for nothing.
    auto hold = [&](float& value, float heldValue, RigidbodyConstraints flag) {
      if (HasAll(c, flag) && value != heldValue) value = heldValue, restored = true;
    };
    hold(pose.position.x, e->held.position.x, RigidbodyConstraints::FreezePositionX);
    hold(pose.position.y, e->held.position.y, RigidbodyConstraints::FreezePositionY);
    hold(pose.position.z, e->held.position.z, RigidbodyConstraints::FreezePositionZ);
    // Applies when all three axes are frozen, as the old rotation can then be kept whole. With
    // fewer frozen, the angular factor alone limits the turning.
    if (HasAll(c, RigidbodyConstraints::FreezeRotation)) {
      restored = true;
      pose.rotation = e->held.rotation;
    }
    if (restored) {
      btTransform t = ToBt(pose);
      b->setWorldTransform(t);
      b->setInterpolationWorldTransform(t);
    }
    rb.transform().SetPositionAndRotation(pose.position, pose.rotation);
    written.push_back(e);
  }
  // Stamps are taken once every body is written, as writing one may move another's children.
  for (Entry* e : written) {
    // These stamps mark the step's own writes as known. Without them the next sync would take each
    // moved body for one teleported from outside, and wake it.
    e->stamp = CleanStamp(e->body->transform());
    for (Collider* p : e->parts)
      if (p) p->syncedStamp_ = CleanStamp(p->transform());
    for (Entry* f : e->followers) {
      // The body's transform is final now, so the follower takes its pose straight from its own
      // transform.
      PlaceFollower(*f, nullptr);
      f->collider->syncedStamp_ = CleanStamp(f->collider->transform());
    }
  }
}

}  // namespace Platform
