/*
 * Checks rays, sphere casts and overlap tests against answers worked out from the placed shapes,
 * and at the end against a slow numeric search. Switching a collider or changing its layer shows
 * in the next query, while moving a collider that was already queried shows after a step or a call
 * to SyncTransforms. The last test marches along random casts with distance functions of its own
 * and expects the engine to find the same first contact.
 */
#include <algorithm>
#include <functional>
#include <random>

#include "platform/core/Layers.h"
#include "physics_scene.h"

using namespace Platform;

namespace {

struct QueryTest : Tests::PhysicsScene {};

// The ray starts 10 above the box's top: in the second case the centre is at y = -3 and the top at
// -2, so it starts at y = 8. The last case sits near y = 1000, where neighbouring floats are about
// 0.00006 apart, so the tolerance of 1e-4 leaves little to spare.
TEST_F(QueryTest, RayDownFromTenAboveABoxTopHitsAtTen) {
  struct Case {
    Vector3 boxCenter;
    Vector3 boxSize;
    float dx;  // ray offset from the box centre
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 1, 1}, 0},
      {{5, -3, 2}, {4, 2, 4}, 1.9f},
      {{-40, 12.5f, 300}, {10, 0.25f, 10}, -4.5f},
      {{0, 1000, 2000}, {2, 2, 2}, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxCenter.y);
    BoxCollider* box = Box("Box", c.boxCenter, c.boxSize);
    Vector3 origin{c.boxCenter.x + c.dx, c.boxCenter.y + c.boxSize.y / 2 + 10, c.boxCenter.z};
    for (float maxDistance : {50.0f, Physics::kInfinity}) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(origin, Vector3::Down(), hit, maxDistance));
      EXPECT_NEAR(hit.distance, 10, 1e-4);
      EXPECT_NEAR(hit.normal.y, 1, 1e-5);
      EXPECT_NEAR(hit.point.y, c.boxCenter.y + c.boxSize.y / 2, 1e-4);
      EXPECT_EQ(hit.collider, box);
      EXPECT_EQ(hit.transform, &box->transform());
      EXPECT_EQ(hit.rigidbody, nullptr);
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(origin, Vector3::Down(), hit, 9.99f)) << "too short";
    EXPECT_FALSE(Physics::Raycast(origin, Vector3::Up(), hit)) << "away from it";
    EXPECT_FALSE(Physics::Raycast(c.boxCenter, Vector3::Down(), hit)) << "from inside it";
    engine.DestroyImmediate(box->gameObject());
  }
}

TEST_F(QueryTest, LayerMasksChooseWhatARaySees) {
  Layers::SetName(8, "Ground");
  Layers::SetName(9, "Obstacle");
  BoxCollider* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  ground->gameObject().SetLayer(8);
  // Spans y = 1.5 to 2.5, above the ground's top at 0, so a ray from above meets it first unless
  // the mask leaves it out.
  BoxCollider* obstacle = Box("Obstacle", {0, 2, 0}, {1, 1, 1});
  obstacle->gameObject().SetLayer(9);
  struct Case {
    std::uint32_t mask;
    Collider* expected;
  };
  const Case cases[] = {
      {Physics::kAllLayers, obstacle},
      {Layers::GetMask({"Ground"}), ground},
      {Layers::GetMask({"Obstacle"}), obstacle},
      {Layers::GetMask({"Ground", "Obstacle"}), obstacle},
      {Layers::GetMask({"Default"}), nullptr},
      {0, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool found = Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 50, c.mask);
    EXPECT_EQ(found ? hit.collider : nullptr, c.expected) << c.mask;
  }
  // Each change is seen by the next ray, whether or not a step has synced the world since.
  for (bool stepFirst : {false, true}) {
    SCOPED_TRACE(stepFirst);
    obstacle->gameObject().SetLayer(8);
    if (stepFirst) Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 50, Layers::GetMask({"Ground"})));
    EXPECT_EQ(hit.collider, obstacle) << "layers are read when the ray is cast";
    obstacle->gameObject().SetLayer(9);
    if (stepFirst) Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 50, Layers::GetMask({"Ground"})));
    EXPECT_EQ(hit.collider, ground);
  }
}

TEST_F(QueryTest, SphereCastReportsHowFarTheCentreTravels) {
  BoxCollider* wall = Box("Wall", {0, 0, 50.5f}, {40, 40, 1});  // its face at z = 50
  struct Case {
    float radius, distance;
  };
  const Case cases[] = {{0.25f, 2}, {0.5f, 5}, {1, 10}, {2, 14.5f}, {3, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({1, 2, 50 - c.distance}, c.radius, Vector3::Forward(), hit, 15));
    EXPECT_NEAR(hit.distance, c.distance - c.radius, 1e-3);
    EXPECT_NEAR(hit.point.z, 50, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4);
    EXPECT_EQ(hit.collider, wall);
  }
  RaycastHit hit;
  EXPECT_FALSE(Physics::SphereCast({0, 0, 35}, 1, Vector3::Forward(), hit, 13.9f)) << "stops short";
  EXPECT_FALSE(Physics::SphereCast({0, 0, 49.5f}, 1, Vector3::Forward(), hit, 15)) << "starts in the wall";
}

TEST_F(QueryTest, TriggersAreSeenUnlessTheQueryIgnoresThem) {
  BoxCollider* trigger = Box("Trigger", {0, 5, 0}, {2, 2, 2});
  trigger->SetIsTrigger(true);
  BoxCollider* floor = Floor();
  struct Case {
    QueryTriggerInteraction q;
    bool worldHitsTriggers;
    Collider* expected;
  };
  // The world setting counts for UseGlobal alone: Ignore passes through the trigger while the
  // setting is on, and Collide stops at it while the setting is off.
  const Case cases[] = {
      {QueryTriggerInteraction::UseGlobal, true, trigger},
      {QueryTriggerInteraction::Collide, true, trigger},
      {QueryTriggerInteraction::Ignore, true, floor},
      {QueryTriggerInteraction::UseGlobal, false, floor},
      {QueryTriggerInteraction::Collide, false, trigger},
  };
  for (const Case& c : cases) {
    world().SetQueriesHitTriggers(c.worldHitsTriggers);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::Down(), hit, 50, Physics::kAllLayers, c.q));
    EXPECT_EQ(hit.collider, c.expected);
    ASSERT_TRUE(Physics::SphereCast({0, 20, 0}, 0.5f, Vector3::Down(), hit, 50, Physics::kAllLayers, c.q));
    EXPECT_EQ(hit.collider, c.expected);
    bool overlapsTrigger = !Physics::OverlapSphere({0, 5, 0}, 0.5f, Physics::kAllLayers, c.q).empty();
    EXPECT_EQ(overlapsTrigger, c.expected == trigger);
  }
}

TEST_F(QueryTest, DisabledAndInactiveCollidersLeaveQueriesAtOnce) {
  BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 1});
  Rigidbody* ball = Ball("Ball", {0, 5, 0});
  ball->SetUseGravity(false);
  // Box and ball stand on one vertical line, so a ray aimed at one can hit the other, and the
  // small sphere check at the point itself tells them apart. No step runs between a switch and the
  // next call, so the change must show at once.
  auto seen = [&](Vector3 at) {
    RaycastHit hit;
    return Physics::Raycast(at + Vector3{0, 10, 0}, Vector3::Down(), hit, 20) &&
           Physics::CheckSphere(at, 0.1f) && !Physics::RaycastAll(at + Vector3{0, 10, 0}, Vector3::Down(), 20).empty();
  };
  EXPECT_TRUE(seen({0, 0, 0}));
  EXPECT_TRUE(seen({0, 5, 0}));
  box->SetEnabled(false);
  EXPECT_FALSE(seen({0, 0, 0}));
  box->SetEnabled(true);
  EXPECT_TRUE(seen({0, 0, 0}));
  box->gameObject().SetActive(false);
  EXPECT_FALSE(seen({0, 0, 0}));
  ball->gameObject().SetActive(false);
  EXPECT_FALSE(seen({0, 5, 0}));
  ball->gameObject().SetActive(true);
  EXPECT_TRUE(seen({0, 5, 0}));
  ball->gameObject().GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_FALSE(seen({0, 5, 0})) << "a body without colliders is not seen";
}

// The boxes are created out of order of distance, so the nearest-first results cannot come from
// creation order. The sphere cast reaches Middle after 9 and would need 14 for Far, beyond its 12.
// For the overlap, Middle and Aside are both 2 away from the centre, within 2.1.
TEST_F(QueryTest, AllHitsAreNearestFirstAndOncePerCollider) {
  Box("Near", {0, 0, 5}, {1, 1, 1});
  Box("Far", {0, 0, 15}, {1, 1, 1});
  Box("Middle", {0, 0, 10}, {1, 1, 1});
  Box("Aside", {5, 0, 10}, {1, 1, 1});
  std::vector<std::string> names;
  for (auto& h : Physics::RaycastAll({0, 0, 0}, Vector3::Forward(), 100)) names.push_back(h.collider->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "Middle", "Far"}));
  names.clear();
  for (auto& h : Physics::SphereCastAll({0, 0, 0}, 0.5f, Vector3::Forward(), 12)) names.push_back(h.collider->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "Middle"}));
  names.clear();
  for (auto* c : Physics::OverlapSphere({2.5f, 0, 10}, 2.1f)) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Middle", "Aside"})) << "in order of creation";
}

TEST_F(QueryTest, ShapesFollowScaleAndChildCollidersNameTheirBody) {
  GameObject* racer = Object("Racer", {0, 10, 0});
  auto* body = racer->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  racer->transform().SetLocalScale({2, 2, 2});
  // The position is in world space: taken as local, the racer's doubled scale would put the model
  // at y = 30.
  auto* capsule = Object("Model", {0, 10, 0}, &racer->transform())->AddComponent<CapsuleCollider>();
  capsule->SetCenter({0, 1, 0});  // scaled: 2 above the racer
  capsule->SetRadius(0.5f);        // scaled: 1
  capsule->SetHeight(2);           // scaled: 4, so from y = 10 to y = 14
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::Down(), hit, 50));
  EXPECT_NEAR(hit.distance, 6, 1e-4);
  EXPECT_EQ(hit.collider, capsule);
  EXPECT_EQ(hit.rigidbody, body);
  // With a body, the hit names the body's transform, not that of the child holding the collider.
  EXPECT_EQ(hit.transform, &racer->transform());
  ASSERT_TRUE(Physics::Raycast({5, 12, 0}, Vector3::Left(), hit, 50));
  EXPECT_NEAR(hit.distance, 4, 1e-4);
  Bounds b = capsule->bounds();
  EXPECT_NEAR(b.min().y, 10, 1e-4);
  EXPECT_NEAR(b.max().y, 14, 1e-4);
  EXPECT_NEAR(b.extents.x, 1, 1e-4);
}

// The ball is moved before any cast and is found at its new place. The box has already been
// queried, so its move stays hidden until the steps: tops at 0.5, then 3.5, then 4.5 once the
// height is tripled, give distances of 9.5, 6.5 and 5.5 from y = 10.
TEST_F(QueryTest, MovedCollidersAreSeenFromTheNextStep) {
  Rigidbody* late = Ball("Late", {0, 0, 0});
  late->SetUseGravity(false);
  late->transform().SetPosition({20, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({20, 10, 0}, Vector3::Down(), hit)) << "placed where it was put before any cast";
  EXPECT_EQ(hit.rigidbody, late);

  BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
  box->transform().SetPosition({0, 3, 0});
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
  EXPECT_NEAR(hit.distance, 9.5, 1e-4) << "not yet";
  driver.Step();
  driver.Step();
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
  EXPECT_NEAR(hit.distance, 6.5, 1e-4);
  box->transform().SetLocalScale({1, 3, 1});
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
  EXPECT_NEAR(hit.distance, 5.5, 1e-4);
}

TEST_F(QueryTest, MeshCollidersAreHitFromTheFront) {
  auto* mesh = Object("Ramp", {0, 0, 0})->AddComponent<MeshCollider>();
  // A 10 × 10 square at y = 1 facing up (counter-clockwise seen from above).
  mesh->SetMesh({{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}, {-5, 1, 5}}, {0, 2, 1, 0, 3, 2});
  RaycastHit hit;
  // At x = z = 1 the ray meets the diagonal the two triangles share, so a gap along that edge
  // would show as a miss.
  ASSERT_TRUE(Physics::Raycast({1, 11, 1}, Vector3::Down(), hit));
  EXPECT_NEAR(hit.distance, 10, 1e-4);
  EXPECT_NEAR(hit.normal.y, 1, 1e-5);
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_FALSE(Physics::Raycast({1, -9, 1}, Vector3::Up(), hit)) << "its back";
  CaptureSink log;
  // One vertex and two indices make no triangle. The call logs an error and the old square goes
  // too, as the miss below shows.
  mesh->SetMesh({{0, 0, 0}}, {0, 0});
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_FALSE(Physics::Raycast({1, 11, 1}, Vector3::Down(), hit));
}

}  // namespace

namespace {

// Distance from a point to each kind of shape, for the step-by-step search below.
float DistanceToBox(Vector3 p, const Transform& t, Vector3 half) {
  Vector3 local = t.rotation().Inverse() * (p - t.position());
  Vector3 clamped{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                  std::clamp(local.z, -half.z, half.z)};
  return (local - clamped).Magnitude();
}
// Projects the point onto the segment, with s held between the ends a (0) and b (1), then
// subtracts the radius, so the result is negative inside the capsule. The ends must differ, since
// their squared distance is the divisor.
float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b, float radius) {
  Vector3 ab = b - a;
  float s = std::clamp(Vector3::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
  return (p - (a + ab * s)).Magnitude() - radius;
}

TEST_F(QueryTest, CastsAgreeWithAStepByStepSearch) {
  std::mt19937 random(12345);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  struct Shape {
    const char* name;
    std::function<Collider*(Tests::PhysicsScene&)> make;
    // Repeats the sizes that make uses, so the two must be changed together: a box of {2, 1, 3}
    // has the half sizes {1, 0.5, 1.5}.
    std::function<float(Vector3, const Collider&)> distance;
  };
  const Shape shapes[] = {
      {"rotated box",
       [](Tests::PhysicsScene& s) {
         auto* b = s.Box("Box", {1, 2, 3}, {2, 1, 3});
         b->transform().SetRotation(Quaternion::Euler(20, 35, -10));
         return b;
       },
       [](Vector3 p, const Collider& c) { return DistanceToBox(p, c.transform(), {1, 0.5f, 1.5f}); }},
      {"sphere", [](Tests::PhysicsScene& s) { return s.Sphere("Sphere", {1, 2, 3}, 1.5f); },
       [](Vector3 p, const Collider&) { return (p - Vector3{1, 2, 3}).Magnitude() - 1.5f; }},
      {"tilted capsule",
       [](Tests::PhysicsScene& s) {
         auto* c = s.Object("Capsule", {1, 2, 3})->AddComponent<CapsuleCollider>();
         c->SetRadius(0.5f);
         c->SetHeight(3);
         c->SetDirection(0);
         c->transform().SetRotation(Quaternion::Euler(0, 0, 30));
         return c;
       },
       [](Vector3 p, const Collider& c) {
         // The height of 3 includes two round ends of 0.5, so the inner segment is 2 long and one
         // unit vector reaches from the centre to each end.
         Vector3 axis = c.transform().rotation() * Vector3{1, 0, 0};
         return DistanceToSegment(p, Vector3{1, 2, 3} - axis, Vector3{1, 2, 3} + axis, 0.5f);
       }},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    Collider* collider = shape.make(*this);
    int hits = 0;
    for (int i = 0; i < 150; ++i) {
      Vector3 origin{uniform(-6, 8), uniform(-4, 8), uniform(-3, 9)};
      Vector3 direction = (Vector3{1, 2, 3} + Vector3{uniform(-2, 2), uniform(-2, 2), uniform(-2, 2)} - origin).Normalized();
      float radius = i % 3 == 0 ? 0.0f : uniform(0.05f, 1.2f);
      const float length = 20, step = 0.01f;
      // Space left between the moving sphere and the shape when its centre has gone t; contact is
      // where this reaches zero.
      auto gap = [&](float t) { return shape.distance(origin + direction * t, *collider) - radius; };
      float first = -1, closest = 1e9f;
      for (float t = 0; t <= length; t += step) {
        float g = gap(t);
        closest = std::min(closest, g);
        if (g <= 0 && first < 0) first = t;
      }
      if (std::fabs(closest) < 2e-3f || gap(0) < 2e-3f) continue;  // grazing, or starting in it
      if (first > 0) {
        float lo = first - step, hi = first;
        // Halves the step that holds the first contact, keeping a positive gap at lo and none at
        // hi. Thirty halvings of 0.01 go beyond float precision, far finer than the 1e-3 the
        // distance is checked to.
        for (int k = 0; k < 30; ++k) (gap((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
        first = hi;
      }
      RaycastHit hit;
      bool found = radius > 0 ? Physics::SphereCast(origin, radius, direction, hit, length)
                              : Physics::Raycast(origin, direction, hit, length);
      ASSERT_EQ(found, first > 0) << "cast " << i;
      if (!found) continue;
      ++hits;
      EXPECT_NEAR(hit.distance, first, 1e-3) << "cast " << i;
      EXPECT_NEAR(shape.distance(hit.point, *collider), 0, 2e-3) << "the point is on the surface";
      EXPECT_NEAR(hit.normal.Magnitude(), 1, 1e-5);
      // A step of 0.01 along the normal must bring the distance to 0.01, which a normal pointing
      // inwards would not do.
      EXPECT_NEAR(shape.distance(hit.point + hit.normal * 0.01f, *collider), 0.01f, 2e-3) << "it points out";
    }
    EXPECT_GT(hits, 50);
    engine.DestroyImmediate(collider->gameObject());
  }
}

}  // namespace
