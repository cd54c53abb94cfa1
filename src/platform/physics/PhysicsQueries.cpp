// Scene queries: rays, sphere casts and sphere overlaps.
//
// The course index (statics in cells along the course's axis) and the short list of bodies find
// the candidates along a cast. Boxes, spheres and capsules are then tested in closed form, which
// is exact and several times faster than Bullet's general convex casts; meshes go through
// Bullet's single-object tests. A cast allocates nothing.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace Platform {

using PhysicsDetail::Entry;
using PhysicsDetail::EntryKind;
using PhysicsDetail::EntryOf;
using PhysicsDetail::FromBt;
using PhysicsDetail::Primitive;
using PhysicsDetail::ToBt;

namespace {

constexpr btScalar kNoHit = std::numeric_limits<btScalar>::max();
// How far past the nearest hit a node must begin to be skipped: far more than the rounding of
// the closed-form tests, so that nothing as near is ever skipped.
constexpr btScalar kSkipMargin = 0.01f;

struct Filter {
  std::uint32_t mask;
  bool triggers;

  bool Accepts(const Collider* c) const {
    if (!c || !c->isActiveAndEnabled() || (!triggers && c->isTrigger())) return false;
    int layer = c->gameObject().layer();
    return layer >= 0 && layer < Layers::kCount && ((mask >> layer) & 1u);
  }
};

// The filter's answer where the entry alone tells it, without reading its collider: an entry
// not waiting for a sync still has the layer it was last synced with, and a collider that turns
// trigger gets a new entry. False only where the filter would refuse; bodies (a few, their parts
// on layers of their own) are always left to it.
bool MayAccept(const Filter& f, const Entry& e) {
  if (e.kind == EntryKind::Body || e.queued) return true;
  if (!f.triggers && e.trigger) return false;
  return e.layer >= 0 && e.layer < Layers::kCount && ((f.mask >> e.layer) & 1u);
}

// A cast: from `origin` along unit `dir` up to `length`, of a sphere of `radius` (0 for a ray).
struct Cast {
  btVector3 origin, dir;
  btScalar length, radius;
};

struct Contact {
  btScalar t = kNoHit;  // distance travelled along the cast
  btVector3 point, normal;
};

// --- closed-form tests; none reports a shape the cast starts inside or touching -------------

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  btVector3 ab = b - a;
  btScalar len2 = ab.length2();
  btScalar s = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
  return a + ab * s;
}

// First distance at which the ray meets the sphere, or kNoHit.
btScalar RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r) {
  btVector3 m = o - c;
  btScalar b = m.dot(d);
  btScalar outside = m.length2() - r * r;
  if (outside <= 0 || b >= 0) return kNoHit;  // inside, or heading away
  btScalar disc = b * b - outside;
  return disc < 0 ? kNoHit : -b - std::sqrt(disc);
}

// First distance at which the ray meets the capsule around segment a-b, or kNoHit.
btScalar RayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, btScalar r) {
  if ((o - ClosestOnSegment(o, a, b)).length2() <= r * r) return kNoHit;
  btScalar best = std::min(RaySphere(o, d, a, r), RaySphere(o, d, b, r));
  btVector3 ba = b - a, oa = o - a;
  btScalar baba = ba.dot(ba), bard = ba.dot(d), baoa = ba.dot(oa);
  btScalar A = baba - bard * bard;
  if (A > btScalar(1e-9) * baba) {
    btScalar B = baba * d.dot(oa) - baoa * bard;
    btScalar C = baba * oa.dot(oa) - baoa * baoa - r * r * baba;
    btScalar h = B * B - A * C;
    if (h >= 0) {
      btScalar t = (-B - std::sqrt(h)) / A;
      btScalar y = baoa + t * bard;
      if (t >= 0 && y >= 0 && y <= baba) best = std::min(best, t);
    }
  }
  return best;
}

// Moves the start of a cast up to a little short of a shape at `center` within `size` of it, so
// that the quadratic tests above keep their precision on long casts; returns the distance skipped.
btScalar Approach(btVector3& o, const btVector3& d, const btVector3& center, btScalar size) {
  btScalar skip = std::max(btScalar(0), (center - o).dot(d) - 2 * size - 1);
  o += d * skip;
  return skip;
}

// Entry into the axis-aligned box |p| <= h from outside, with the axis it entered on.
bool RayAabb(const btVector3& o, const btVector3& d, const btVector3& h, btScalar& tEnter, int& axis) {
  btScalar near = -kNoHit, far = kNoHit;
  axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    btScalar t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > near) {
      near = t1;
      axis = i;
    }
    far = std::min(far, t2);
    if (near > far) return false;
  }
  tEnter = near;
  return axis >= 0 && far >= 0;
}

Contact RayBox(const Cast& c, const btTransform& pose, const btVector3& half) {
  Contact out;
  btVector3 o = pose.invXform(c.origin), d = pose.getBasis().transpose() * c.dir;
  if (std::fabs(o.x()) <= half.x() && std::fabs(o.y()) <= half.y() && std::fabs(o.z()) <= half.z()) return out;
  btScalar t;
  int axis;
  if (!RayAabb(o, d, half, t, axis) || t < 0) return out;
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  out.t = t;
  out.normal = pose.getBasis() * n;
  return out;
}

// A sphere cast against a box is a ray against the box rounded by the radius: its faces, then
// the capsules along its edges (whose ends are its corners).
Contact SphereBox(const Cast& c, const btTransform& pose, const btVector3& half) {
  Contact out;
  btVector3 o = pose.invXform(c.origin), d = pose.getBasis().transpose() * c.dir;
  btScalar r = c.radius;
  btScalar skip = Approach(o, d, btVector3(0, 0, 0), half.length() + r);
  btVector3 nearest(std::clamp(o.x(), -half.x(), half.x()), std::clamp(o.y(), -half.y(), half.y()),
                    std::clamp(o.z(), -half.z(), half.z()));
  if ((o - nearest).length2() <= r * r) return out;
  btScalar t;
  int axis;
  if (!RayAabb(o, d, half + btVector3(r, r, r), t, axis)) return out;
  t = std::max(t, btScalar(0));
  btVector3 p = o + d * t;
  int low = 0, high = 0;  // axes on which the entry point lies beyond the box
  for (int i = 0; i < 3; ++i) {
    if (p[i] < -half[i]) low |= 1 << i;
    if (p[i] > half[i]) high |= 1 << i;
  }
  int beyond = low | high;
  // The corner on the side of the entry point, with the axes in `flip` mirrored.
  auto corner = [&](int flip) {
    auto side = [&](int i) { return (((high ^ flip) >> i) & 1) ? half[i] : -half[i]; };
    return btVector3(side(0), side(1), side(2));
  };
  int bits = (beyond & 1) + ((beyond >> 1) & 1) + ((beyond >> 2) & 1);
  if (bits >= 2) {
    t = kNoHit;
    for (int i = 0; i < 3; ++i) {
      if (!((beyond >> i) & 1) && bits == 2) {
        // Edge along axis i: from its low end to its high end.
        btVector3 a = corner(0), b = a;
        a[i] = -half[i];
        b[i] = half[i];
        t = RayCapsule(o, d, a, b, r);
        break;
      }
      if (bits == 3) t = std::min(t, RayCapsule(o, d, corner(0), corner(1 << i), r));
    }
  }
  if (t == kNoHit) return out;
  btVector3 centre = o + d * t;
  btVector3 touch(std::clamp(centre.x(), -half.x(), half.x()), std::clamp(centre.y(), -half.y(), half.y()),
                  std::clamp(centre.z(), -half.z(), half.z()));
  btVector3 n = centre - touch;
  if (n.length2() < btScalar(1e-12)) {
    n.setZero();
    n[axis] = d[axis] > 0 ? -1 : 1;
  }
  out.t = skip + t;
  out.point = pose * touch;
  out.normal = pose.getBasis() * n.normalized();
  return out;
}

Contact AgainstSphere(const Cast& c, const btVector3& centre, btScalar radius) {
  Contact out;
  btVector3 o = c.origin;
  btScalar skip = Approach(o, c.dir, centre, radius + c.radius);
  btScalar t = RaySphere(o, c.dir, centre, radius + c.radius);
  if (t == kNoHit) return out;
  btVector3 n = (o + c.dir * t - centre).normalized();
  out.t = skip + t;
  out.normal = n;
  out.point = centre + n * radius;
  return out;
}

Contact AgainstCapsule(const Cast& c, const btVector3& a, const btVector3& b, btScalar radius) {
  Contact out;
  btVector3 o = c.origin;
  btScalar skip = Approach(o, c.dir, (a + b) * btScalar(0.5), (b - a).length() * btScalar(0.5) + radius + c.radius);
  btScalar t = RayCapsule(o, c.dir, a, b, radius + c.radius);
  if (t == kNoHit) return out;
  btVector3 centre = o + c.dir * t;
  btVector3 axisPoint = ClosestOnSegment(centre, a, b);
  btVector3 n = (centre - axisPoint).normalized();
  out.t = skip + t;
  out.normal = n;
  out.point = axisPoint + n * radius;
  return out;
}

// Meshes: Bullet's own single-object tests.
struct ClosestRayResult final : btCollisionWorld::RayResultCallback {
  ClosestRayResult() { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }  // fronts only
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  btVector3 normal;
};

struct ClosestSweepResult final : btCollisionWorld::ConvexResultCallback {
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
    m_closestHitFraction = r.m_hitFraction;
    normal = r.m_hitNormalLocal;
    point = r.m_hitPointLocal;
    found = true;
    return r.m_hitFraction;
  }
  btVector3 normal, point;
  bool found = false;
};

Contact AgainstMesh(const Cast& c, btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose) {
  Contact out;
  btTransform from(btQuaternion::getIdentity(), c.origin);
  btTransform to(btQuaternion::getIdentity(), c.origin + c.dir * c.length);
  if (c.radius <= 0) {
    ClosestRayResult r;
    btCollisionWorld::rayTestSingle(from, to, object, shape, pose, r);
    if (!r.hasHit() || r.m_closestHitFraction <= 0) return out;
    out.t = r.m_closestHitFraction * c.length;
    out.normal = r.normal.normalized();
    return out;
  }
  btSphereShape sphere(c.radius);
  ClosestSweepResult r;
  btCollisionWorld::objectQuerySingle(&sphere, from, to, object, shape, pose, r, 0);
  if (!r.found) return out;
  out.t = r.m_closestHitFraction * c.length;
  out.normal = r.normal.normalized();
  out.point = r.point;
  return out;
}

Contact Test(const Cast& c, const Primitive& p, btCollisionObject* object, const btCollisionShape* shape,
             const btTransform& pose) {
  switch (p.kind) {
    case Primitive::Kind::Box: {
      btVector3 half = ToBt(p.halfExtents);
      return c.radius > 0 ? SphereBox(c, pose, half) : RayBox(c, pose, half);
    }
    case Primitive::Kind::Sphere: return AgainstSphere(c, pose.getOrigin(), p.radius);
    case Primitive::Kind::Capsule: {
      btVector3 axis = pose.getBasis().getColumn(p.axis) * p.halfHeight;
      return AgainstCapsule(c, pose.getOrigin() - axis, pose.getOrigin() + axis, p.radius);
    }
    case Primitive::Kind::Mesh: return AgainstMesh(c, object, shape, pose);
  }
  return {};
}

struct Hit {
  Collider* collider = nullptr;
  Contact contact;
};

bool Nearer(const Hit& a, const Hit& b) {
  return a.contact.t != b.contact.t ? a.contact.t < b.contact.t : a.collider->InstanceId() < b.collider->InstanceId();
}

// Calls take(hit) for every accepted collider the cast meets within its length, with its first
// contact. The candidates are the statics listed in the course cells the cast's path crosses,
// and the bodies and followers (a few racers); one whose bounds the cast enters beyond `*reach`
// is not tested (a nearest-only cast passes its nearest hit so far: nothing in there is nearer).
template <class Take>
void Sweep(PhysicsWorld::Impl& w, const Cast& c, const Filter& filter, const btScalar* reach, Take&& take) {
  btVector3 inverse;
  unsigned int signs[3];
  for (int i = 0; i < 3; ++i) {
    inverse[i] = c.dir[i] == 0 ? BT_LARGE_FLOAT : 1 / c.dir[i];
    signs[i] = inverse[i] < 0;
  }
  btVector3 extent(c.radius, c.radius, c.radius);
  if (++w.castsMade == 0) {  // the marks wrapped round: none may look as if this cast set it
    for (auto& e : w.entries) e->castMark = 0;
    w.castsMade = 1;
  }
  std::uint32_t mark = w.castsMade;
  // The filter first: most casts look for a few layers, and it is cheaper than the bounds.
  auto test = [&](Entry* e) {
    if (e->kind != EntryKind::Body
            ? !filter.Accepts(e->collider)
            : std::none_of(e->parts.begin(), e->parts.end(), [&](const Collider* p) { return filter.Accepts(p); }))
      return;
    btCollisionObject* object = e->object.get();
    // The broadphase's bounds, which Refresh has brought up to date for what moved since the step.
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    btVector3 bounds[2] = {proxy->m_aabbMin - extent, proxy->m_aabbMax + extent};
    btScalar enter = 1;
    if (!btRayAabb2(c.origin, inverse, signs, bounds, enter, 0, c.length)) return;
    if (reach && enter > *reach + kSkipMargin) return;
    const btTransform& pose = object->getWorldTransform();
    const btCollisionShape* shape = object->getCollisionShape();
    auto consider = [&](Collider* collider, const Primitive& p, const btCollisionShape* s, const btTransform& t) {
      if (!filter.Accepts(collider)) return;
      Contact contact = Test(c, p, object, s, t);
      if (contact.t <= c.length) take(Hit{collider, contact});
    };
    if (e->kind != EntryKind::Body) {
      consider(e->collider, e->primitives[0], shape, pose);
    } else if (!e->compound) {
      if (!e->parts.empty()) consider(e->parts[0], e->primitives[0], shape, pose);
    } else {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (std::size_t i = 0; i < e->parts.size(); ++i) {
        int child = static_cast<int>(i);
        if (filter.Accepts(e->parts[i]))
          consider(e->parts[i], e->primitives[i], compound->getChildShape(child),
                   pose * compound->getChildTransform(child));
      }
    }
  };
  auto visit = [&](Entry* e) {
    if (e->castMark == mark) return;  // listed in another cell the cast crosses
    e->castMark = mark;
    if (MayAccept(filter, *e)) test(e);
  };
  btScalar z0 = c.origin.z(), z1 = z0 + c.dir.z() * c.length;
  w.course.Visit(std::min(z0, z1) - c.radius, std::max(z0, z1) + c.radius, visit);
  for (Entry* e : w.movers) visit(e);
}

// The nearest accepted collider along the cast (ties by instance id); false when none.
bool CastNearest(PhysicsWorld::Impl& w, const Cast& c, const Filter& filter, Hit& nearest) {
  nearest = {};
  Sweep(w, c, filter, &nearest.contact.t, [&](const Hit& h) {
    if (!nearest.collider || Nearer(h, nearest)) nearest = h;
  });
  return nearest.collider != nullptr;
}

// Every accepted collider along the cast with its first contact, nearest first (ties by id).
std::vector<Hit> CastAll(PhysicsWorld::Impl& w, const Cast& c, const Filter& filter) {
  std::vector<Hit> hits;
  Sweep(w, c, filter, nullptr, [&](const Hit& h) { hits.push_back(h); });
  std::sort(hits.begin(), hits.end(), Nearer);
  return hits;
}

RaycastHit ToRaycastHit(const Hit& h, const Cast& c) {
  RaycastHit out;
  out.distance = h.contact.t;
  out.point = FromBt(c.radius > 0 ? h.contact.point : c.origin + c.dir * h.contact.t);
  out.normal = FromBt(h.contact.normal);
  out.collider = h.collider;
  out.rigidbody = h.collider->attachedRigidbody();
  out.transform = out.rigidbody ? &out.rigidbody->transform() : &h.collider->transform();
  return out;
}

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  OverlapCollector(Filter f, const btCollisionObject* p) : filter(f), probe(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return EntryOf(proxy) != nullptr; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    bool probeFirst = w0->getCollisionObject() == probe;
    const Entry* e = EntryOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
    Collider* c = e ? e->ColliderAt(probeFirst ? index1 : index0) : nullptr;
    if (filter.Accepts(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
  Filter filter;
  const btCollisionObject* probe;
  std::vector<Collider*> found;
};

}  // namespace

float PhysicsWorld::Impl::QueryLength(Vector3 origin, Vector3 direction, float maxDistance, float padding) const {
  // An endless cast ends where the world's bounds do.
  btVector3 lo, hi;
  broadphase->getBroadphaseAabb(lo, hi);
  float exit = maxDistance;
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
  for (int axis = 0; axis < 3; ++axis) {
    float a = lo[axis] - padding - 1.0f, b = hi[axis] + padding + 1.0f;
    if (std::fabs(d[axis]) < 1e-12f) {
      if (o[axis] < a || o[axis] > b) return 0;
      continue;
    }
    exit = std::min(exit, std::max((a - o[axis]) / d[axis], (b - o[axis]) / d[axis]));
  }
  return std::max(0.0f, std::min(exit, maxDistance));
}

namespace {
// Normalises the direction and bounds the length; false when there is nothing to cast.
bool MakeCast(const PhysicsWorld::Impl& w, Vector3 origin, float radius, Vector3 direction, float maxDistance,
              Cast& cast) {
  direction = direction.Normalized();
  if (direction == Vector3::Zero() || !(maxDistance > 0) || !(radius >= 0)) return false;
  cast = {ToBt(origin), ToBt(direction), w.QueryLength(origin, direction, maxDistance, radius), radius};
  return cast.length > 0;
}
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return SphereCast(origin, 0, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return SphereCastAll(origin, 0, direction, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  w.Refresh();
  Cast cast;
  Filter filter{layerMask, w.HitsTriggers(triggers)};
  Hit nearest;
  if (!MakeCast(w, origin, radius, direction, maxDistance, cast) || !CastNearest(w, cast, filter, nearest)) {
    Watch({origin, direction, radius, maxDistance, filter.mask, filter.triggers, maxDistance, false});
    return false;
  }
  hit = ToRaycastHit(nearest, cast);
  Watch({origin, direction, radius, maxDistance, filter.mask, filter.triggers, hit.distance, true});
  return true;
}

void PhysicsWorld::Watch(CastRecord cast) const {
  if (!castWatcher_) return;
  cast.direction = cast.direction.Normalized();
  castWatcher_(cast);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                    std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  w.Refresh();
  std::vector<RaycastHit> out;
  Cast cast;
  Filter filter{layerMask, w.HitsTriggers(triggers)};
  if (MakeCast(w, origin, radius, direction, maxDistance, cast))
    for (const Hit& h : CastAll(w, cast, filter)) out.push_back(ToRaycastHit(h, cast));
  // An all-hits cast reaches its full length whatever it hits.
  Watch({origin, direction, radius, maxDistance, filter.mask, filter.triggers, maxDistance, !out.empty()});
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  w.Refresh();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector cb({layerMask, w.HitsTriggers(triggers)}, &probe);
  w.world->contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end(),
            [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
  return std::move(cb.found);
}

}  // namespace Platform
