// Contacts: which collider pairs touch after a step, and the enter/exit callbacks.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <tuple>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace Platform {

using PhysicsDetail::ContactPair;
using PhysicsDetail::Entry;
using PhysicsDetail::EntryKind;
using PhysicsDetail::EntryOf;
using PhysicsDetail::FromBt;

namespace {

// Solid surfaces this close count as touching, so that a resting contact does not flicker.
// Triggers need a real overlap.
constexpr float kContactOffset = 0.01f;

// One convex shape of an entry where it is in the world; `child` names it as a contact would.
struct Part {
  const btConvexShape* shape;
  btTransform pose;
  int child;
};

// The shape of a compound at child index i, or the entry's own shape (i = 0); null past the end
// or for a shape that is not convex.
const btConvexShape* ConvexAt(const btCollisionShape* shape, int i) {
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (i >= compound->getNumChildShapes()) return nullptr;
    shape = compound->getChildShape(i);
  } else if (i > 0) {
    return nullptr;
  }
  return shape->isConvex() ? static_cast<const btConvexShape*>(shape) : nullptr;
}

bool AllConvex(const btCollisionShape* shape) {
  if (!shape->isCompound()) return shape->isConvex();
  auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    if (!compound->getChildShape(i)->isConvex()) return false;
  return true;
}

// Part i of the object; its shape is null past the last part.
Part PartAt(const btCollisionObject& object, int i) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btConvexShape* part = ConvexAt(shape, i);
  if (!part) return {nullptr, {}, i};
  btTransform pose = object.getWorldTransform();
  if (shape->isCompound()) pose = pose * static_cast<const btCompoundShape*>(shape)->getChildTransform(i);
  return {part, pose, i};
}

// Squared distance from a point to a box's inner shape (the box less its margin).
btScalar SquaredDistanceToBox(const btVector3& point, const btBoxShape& box, const btTransform& pose) {
  btVector3 local = pose.invXform(point);
  const btVector3& half = box.getHalfExtentsWithoutMargin();
  btVector3 outside(std::max(std::fabs(local.x()) - half.x(), btScalar(0)),
                    std::max(std::fabs(local.y()) - half.y(), btScalar(0)),
                    std::max(std::fabs(local.z()) - half.z(), btScalar(0)));
  return outside.length2();
}

// A sphere or capsule against a box, the usual trigger pair: decided in closed form when an end
// or the middle of the capsule's axis is within reach of the box, or the middle is too far for
// any of it to be; nothing when only the general test can tell.
std::optional<bool> RoundAgainstBox(const Part& x, const Part& y) {
  const Part* box = &x;
  const Part* round = &y;
  if (box->shape->getShapeType() != BOX_SHAPE_PROXYTYPE) std::swap(box, round);
  if (box->shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return std::nullopt;
  btVector3 a = round->pose.getOrigin(), b = a;
  if (round->shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    auto* capsule = static_cast<const btCapsuleShape*>(round->shape);
    btVector3 axis = round->pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    a -= axis;
    b += axis;
  } else if (round->shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
    return std::nullopt;
  }
  const auto& shape = *static_cast<const btBoxShape*>(box->shape);
  btScalar reach = shape.getMargin() + round->shape->getMargin();
  btScalar reach2 = reach * reach;
  if (SquaredDistanceToBox(a, shape, box->pose) <= reach2 || SquaredDistanceToBox(b, shape, box->pose) <= reach2)
    return true;
  btScalar middle = std::sqrt(SquaredDistanceToBox((a + b) * btScalar(0.5), shape, box->pose));
  if (middle <= reach) return true;
  if (middle > (b - a).length() * btScalar(0.5) + reach) return false;
  return std::nullopt;
}

// Whether two convex shapes share a point, with their margins as Bullet's contacts count them:
// the closest points of the inner shapes no further apart than the two margins.
bool Overlap(const Part& x, const Part& y) {
  if (std::optional<bool> decided = RoundAgainstBox(x, y)) return *decided;
  btGjkEpaSolver2::sResults r;
  btVector3 guess = x.pose.getOrigin() - y.pose.getOrigin();
  if (btGjkEpaSolver2::Distance(x.shape, x.pose, y.shape, y.pose, guess, r))
    return r.distance <= x.shape->getMargin() + y.shape->getMargin();
  if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  return btGjkEpaSolver2::Penetration(x.shape, x.pose, y.shape, y.pose, guess, r);  // GJK gave up: ask EPA
}

bool Before(const ContactPair& x, const ContactPair& y) {
  return std::make_tuple(x.a->InstanceId(), x.b->InstanceId()) < std::make_tuple(y.a->InstanceId(), y.b->InstanceId());
}
bool Same(const ContactPair& x, const ContactPair& y) { return x.a == y.a && x.b == y.b; }

// Every active and enabled behaviour on the collider's object and on its body's object.
template <class Call>
void CallBehaviours(Collider& self, Call&& call) {
  GameObject& own = self.gameObject();
  Rigidbody* rb = self.attachedRigidbody();
  GameObject* objects[2] = {&own, rb && &rb->gameObject() != &own ? &rb->gameObject() : nullptr};
  for (GameObject* g : objects) {
    if (!g) continue;
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : g->components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    for (auto& r : receivers)
      if (Behaviour* b = r.Get(); b && b->isActiveAndEnabled()) call(*b);
  }
}

Collision Describe(Collider& other, Vector3 relativeVelocity, std::span<const PhysicsDetail::FoundContact> points,
                   bool pointsFromSelf) {
  Collision c;
  c.collider = &other;
  c.rigidbody = other.attachedRigidbody();
  c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
  c.transform = &c.gameObject->transform();
  c.relativeVelocity = relativeVelocity;
  c.contacts.reserve(points.size());
  for (const PhysicsDetail::FoundContact& found : points) {
    ContactPoint p = found.point;
    if (!pointsFromSelf) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
    c.contacts.push_back(p);
  }
  return c;
}

}  // namespace

Vector3 PhysicsWorld::Impl::VelocityOf(const Collider& c) const {
  const Entry* e = c.entry_;
  if (!e || e->kind == EntryKind::Static) return Vector3::Zero();
  if (e->kind == EntryKind::Follower) return e->body->entry_ ? e->body->entry_->stepVelocity : Vector3::Zero();
  return e->stepVelocity;
}

void PhysicsWorld::Impl::DropContacts(const Collider& c) {
  std::erase_if(touching, [&](const ContactPair& p) { return p.a == &c || p.b == &c; });
}

namespace PhysicsDetail {
bool IsOverlapPair(const Entry& a, const Entry& b) {
  return (a.trigger || b.trigger) && AllConvex(a.object->getCollisionShape()) &&
         AllConvex(b.object->getCollisionShape());
}
}  // namespace PhysicsDetail

void PhysicsWorld::Impl::UpdateContacts() {
  // The lists are members, kept for their capacity: a step allocates nothing for them.
  found.clear();
  current.clear();
  events.clear();
  enters.clear();
  auto add = [&](Collider* ca, Collider* cb, bool trigger, ContactPoint cp) {
    if (!ca || !cb || ca == cb) return;
    if (ca->InstanceId() > cb->InstanceId()) {
      std::swap(ca, cb);
      std::swap(cp.thisCollider, cp.otherCollider);
      cp.normal = -cp.normal;
    }
    found.push_back({ca, cb, trigger, cp});
  };
  // Trigger pairs: every overlapping pair of parts (the broadphase has already paired them).
  const btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const Entry* ea = EntryOf(pairs[i].m_pProxy0);
    const Entry* eb = EntryOf(pairs[i].m_pProxy1);
    if (!ea || !eb || !PhysicsDetail::IsOverlapPair(*ea, *eb)) continue;
    for (int x = 0;; ++x) {
      Part pa = PartAt(*ea->object, x);
      if (!pa.shape) break;
      for (int y = 0;; ++y) {
        Part pb = PartAt(*eb->object, y);
        if (!pb.shape) break;
        if (Overlap(pa, pb)) add(ea->ColliderAt(x), eb->ColliderAt(y), true, ContactPoint{});
      }
    }
  }
  for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const Entry* ea = EntryOf(m->getBody0());
    const Entry* eb = EntryOf(m->getBody1());
    if (!ea || !eb) continue;
    bool trigger = ea->trigger || eb->trigger;
    float threshold = trigger ? 0.0f : kContactOffset;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > threshold) continue;
      Collider* ca = ea->ColliderAt(p.m_index0);
      Collider* cb = eb->ColliderAt(p.m_index1);
      // Bullet's normal points from B towards A.
      add(ca, cb, trigger,
          {FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f), FromBt(p.m_normalWorldOnB),
           p.getDistance(), ca, cb});
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const PhysicsDetail::FoundContact& x, const PhysicsDetail::FoundContact& y) {
                     return Before({x.a, x.b, x.trigger}, {y.a, y.b, y.trigger});
                   });
  for (std::size_t k = 0; k < found.size(); ++k) {
    ContactPair pair{found[k].a, found[k].b, found[k].trigger};
    if (current.empty() || !Same(current.back().pair, pair)) current.push_back({pair, k, 0});
    ++current.back().count;
  }

  // Exits first, then enters. Handles are taken before any callback runs: callbacks may
  // disable or destroy colliders, and such a collider's remaining events are dropped.
  std::size_t i = 0, j = 0;
  while (i < touching.size() || j < current.size()) {
    if (j == current.size() || (i < touching.size() && Before(touching[i], current[j].pair))) {
      events.push_back({touching[i].a, touching[i].b, touching[i].trigger, false, 0, 0});
      ++i;
    } else if (i == touching.size() || Before(current[j].pair, touching[i])) {
      const PhysicsDetail::Touch& t = current[j];
      enters.push_back({t.pair.a, t.pair.b, t.pair.trigger, true, t.first, t.count});
      ++j;
    } else {
      ++i, ++j;
    }
  }
  events.insert(events.end(), enters.begin(), enters.end());
  touching.clear();
  for (const PhysicsDetail::Touch& t : current) touching.push_back(t.pair);

  // The callbacks run on the lists moved aside (a callback may step the world again, which fills
  // the members anew); they come back afterwards with their storage.
  std::vector<PhysicsDetail::ContactEvent> delivering;
  delivering.swap(events);
  std::vector<PhysicsDetail::FoundContact> points;
  points.swap(found);
  for (const PhysicsDetail::ContactEvent& e : delivering) {
    for (int side = 0; side < 2; ++side) {
      if (!e.a || !e.b || e.a->world_ != &self || e.b->world_ != &self) break;
      Collider& me = side == 0 ? *e.a : *e.b;
      Collider& other = side == 0 ? *e.b : *e.a;
      if (e.trigger) {
        CallBehaviours(me, [&](Behaviour& r) { e.enter ? r.OnTriggerEnter(other) : r.OnTriggerExit(other); });
      } else {
        std::span<const PhysicsDetail::FoundContact> shared(points.data() + e.first, e.count);
        Collision c = Describe(other, VelocityOf(other) - VelocityOf(me), shared, side == 0);
        CallBehaviours(me, [&](Behaviour& r) { e.enter ? r.OnCollisionEnter(c) : r.OnCollisionExit(c); });
      }
    }
  }
  delivering.swap(events);
  points.swap(found);
}

}  // namespace Platform
