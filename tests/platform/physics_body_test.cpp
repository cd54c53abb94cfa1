/*
 * Exercises Rigidbody and the colliders by building small scenes, running fixed steps of 0.02 s
 * and comparing the poses and velocities with values worked out by hand. Forces, drag and
 * kinematic targets act during a step, so most tests set a body up, run steps and then read it; a
 * few check what must change at once, with no step between. Later tests compare two complete runs
 * bit by bit, read components from JSON, and keep a collider of extreme size out of the world.
 */
#include <cstring>

#include "physics_scene.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Json.h"
#include "platform/content/Prefab.h"
#include "platform/physics/PhysicsComponents.h"

using namespace Platform;

namespace {

struct BodyTest : Tests::PhysicsScene {};

TEST_F(BodyTest, FallsHalfGTSquaredInOneSecond) {
  Rigidbody* ball = Ball("Ball", {0, 100, 0});
  driver.RunSeconds(1.0);
  EXPECT_EQ(engine.time().fixedStepCount, 50);
  // The exact fall is 9.81 / 2 = 4.905; the tolerance leaves room for adding it up in 50 steps.
  // The velocity has no such error, since 50 * 0.02 * 9.81 is 9.81.
  EXPECT_NEAR(100 - ball->transform().position().y, 4.9, 0.1);
  EXPECT_NEAR(ball->velocity().y, -9.81, 1e-3);
  // The body and its transform must hold the same position after a step, without tolerance.
  EXPECT_EQ(ball->position(), ball->transform().position());
}

TEST_F(BodyTest, GravityFollowsTheWorldAndTheBody) {
  Rigidbody* floating = Ball("Floating", {0, 10, 0});
  floating->SetUseGravity(false);
  Rigidbody* sideways = Ball("Sideways", {10, 10, 0});
  // Replaces the world's gravity for bodies that already exist. In one second, 2 along x moves a
  // body by 2 / 2 = 1, from 10 to 11, and y stays because nothing is left of the old gravity.
  // Floating ignores the new gravity too.
  world().SetGravity({2, 0, 0});
  driver.RunSeconds(1.0);
  EXPECT_EQ(floating->transform().position(), (Vector3{0, 10, 0}));
  EXPECT_NEAR(sideways->transform().position().x, 11.0, 0.01);
  EXPECT_FLOAT_EQ(sideways->transform().position().y, 10);
}

TEST_F(BodyTest, FrozenAxesHoldExactlyUnderAnObliquePush) {
  struct Case {
    const char* name;
    RigidbodyConstraints constraints;
    bool holdX, holdY, holdZ, holdRotation;
  };
  const Case cases[] = {
      {"X", RigidbodyConstraints::FreezePositionX, true, false, false, false},
      {"lane", RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation, true, false, false, true},
      {"XZ", RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ, true, false, true, false},
      {"all", RigidbodyConstraints::FreezeAll, true, true, true, true},
  };
  Floor();
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier capsules stay in the scene, so each one gets its own place 10 further on.
    x += 10;
    // Values such as 0.123 have no exact float form, so recomputing a frozen coordinate instead of
    // leaving it alone could show in the exact comparison.
    Vector3 start{x + 0.123f, 0.5f, 3.21f};
    Quaternion tilt = Quaternion::Euler(0, 30, 10);
    auto* capsule = Object(c.name, start)->AddComponent<CapsuleCollider>();
    capsule->transform().SetRotation(tilt);
    auto* body = capsule->gameObject().AddComponent<Rigidbody>();
    body->SetConstraints(c.constraints);
    body->AddForce({3, 0.5f, 2}, ForceMode::VelocityChange);
    body->SetAngularVelocity({1, 2, 3});
    driver.RunSeconds(1.0);
    Vector3 p = capsule->transform().position();
    // Works in both directions: a frozen axis must keep its exact value, and a free one must have
    // moved.
    EXPECT_EQ(c.holdX, p.x == start.x) << p.x;
    EXPECT_EQ(c.holdY, p.y == start.y) << p.y;
    EXPECT_EQ(c.holdZ, p.z == start.z) << p.z;
    if (c.holdRotation) {
      EXPECT_EQ(capsule->transform().rotation(), tilt);
    }
    if (c.holdX) {
      // The push of 3 along x must not remain as velocity on a frozen axis, where it would act as
      // soon as the axis was released.
      EXPECT_EQ(body->velocity().x, 0);
    }
  }
}

TEST_F(BodyTest, ForceModesChangeVelocityByTheirRules) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity change after one step for a push of 10 on a body of mass 2
  };
  // For a push of 10, mass 2 and a step of 0.02 s, the changes are 0.1, 0.2, 5 and 10. Only Force
  // and Impulse divide by the mass, and only Force and Acceleration multiply by the step.
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody* body = Ball("Body", {0, 0, 0});
    body->SetUseGravity(false);
    body->SetMass(2);
    body->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-5);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-5) << "a push lasts one step";
    body->SetIsKinematic(true);
    body->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_EQ(body->velocity(), Vector3::Zero()) << "kinematic bodies ignore forces";
    // Removed at once, because the next body starts at the same point and would overlap this one.
    engine.DestroyImmediate(body->gameObject());
  }
}

TEST_F(BodyTest, DragSlowsByItsFactorEachStep) {
  Rigidbody* body = Ball("Body", {0, 0, 0});
  body->SetUseGravity(false);
  // Each step multiplies the velocity by 1 - 5 * 0.02 = 0.9, so two steps take 10 to 9 and then to
  // 8.1.
  body->SetDrag(5);
  body->SetVelocity({10, 0, 0});
  Steps(2);
  EXPECT_NEAR(body->velocity().x, 10 * 0.9f * 0.9f, 1e-4);
}

TEST_F(BodyTest, KinematicMovePositionArrivesDuringTheNextStep) {
  // With a collider, and without one (a bone riding a model: nothing can touch it).
  for (bool shaped : {true, false}) {
    SCOPED_TRACE(shaped ? "with a collider" : "without colliders");
    GameObject* mover = shaped ? &Box("Mover", {0, 5, 0}, {1, 1, 1})->gameObject() : Object("Bone", {0, 5, 0});
    auto* body = mover->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    // On a kinematic body this sets a target for the next step, so the transform still shows the
    // old position until then.
    body->MovePosition({1, 5, 0});
    body->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(mover->transform().position(), (Vector3{0, 5, 0})) << "not before the step";
    Steps(1);
    EXPECT_EQ(mover->transform().position(), (Vector3{1, 5, 0}));
    EXPECT_EQ(mover->transform().rotation(), Quaternion::Euler(0, 90, 0));
    // Moving 1 unit in 0.02 s is a velocity of 50, which the body reports although it was moved by
    // a target and not by a force.
    EXPECT_NEAR(body->velocity().x, 1 / 0.02f, 1e-2) << "it travelled there";
    // With no new target the body stands still, so its velocity must fall back to zero.
    Steps(1);
    EXPECT_EQ(mover->transform().position(), (Vector3{1, 5, 0})) << "no gravity, no drift";
    EXPECT_EQ(body->velocity(), Vector3::Zero());
  }
}

TEST_F(BodyTest, AKinematicBodyWithoutCollidersTakesPartOnceItHasOneOrFalls) {
  Floor();
  GameObject* bone = Object("Bone", {0, 3, 0});
  auto* body = bone->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  // Lets steps pass while the bone has no shape, so the collider is added to a body that the
  // simulation has already met without one.
  Steps(5);
  bone->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
  Rigidbody* ball = Ball("Ball", {0, 5, 0});
  driver.RunSeconds(1.5);
  EXPECT_NEAR(bone->transform().position().y, 3, 1e-6) << "still kinematic";
  // The box is 1 high and centred at 3, so its top is at 3.5; a ball of radius 0.5 rests on it at
  // 4.
  EXPECT_NEAR(ball->transform().position().y, 4, 0.05) << "the ball rests on the new box";
  body->SetIsKinematic(false);
  driver.RunSeconds(2.5);
  EXPECT_NEAR(bone->transform().position().y, 0.5, 0.05) << "dynamic, it falls to the floor";
}

TEST_F(BodyTest, DynamicMovePositionSetsThePoseAndTransformsTeleport) {
  Rigidbody* body = Ball("Body", {0, 5, 0});
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, 1});
  // Unlike on a kinematic body, this takes effect at once, in the body and in the transform.
  body->MovePosition({3, 5, 0});
  EXPECT_EQ(body->position(), (Vector3{3, 5, 0}));
  EXPECT_EQ(body->transform().position(), (Vector3{3, 5, 0}));
  // Writing the transform directly moves the body as well, from the next step on. In that step the
  // velocity of 1 carries it 0.02 along z.
  body->transform().SetPosition({-4, 2, 0});
  Steps(1);
  EXPECT_NEAR(body->position().x, -4, 1e-6);
  EXPECT_NEAR(body->position().z, 0.02, 1e-6) << "a teleport keeps the velocity";
}

TEST_F(BodyTest, SleepsWhenAtRestAndWakes) {
  Floor();
  Rigidbody* body = Ball("Body", {0, 0.5f, 0});
  // Long enough for the resting ball to fall asleep by itself. The changes after this are checked
  // without a step between them, so waking and sleeping must show at once.
  driver.RunSeconds(4.0);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_NEAR(body->transform().position().y, 0.5, 0.02);
  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  body->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(body->IsSleeping());
}

TEST_F(BodyTest, TwoFreshRunsGiveBitwiseEqualPoses) {
  // Builds its own engine and driver on each call, so nothing from the first run can carry over
  // into the second.
  auto run = [] {
    Engine e;
    HeadlessDriver d(e);
    auto make = [&](std::string name, Vector3 at) {
      GameObject* g = e.CreateObject(std::move(name));
      g->transform().SetPosition(at);
      return g;
    };
    GameObject* floor = make("Floor", {0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
    std::vector<Rigidbody*> bodies;
    // Boxes and capsules alternate in a leaning, tilted pile, so they collide in many ways. Body
    // 4, for instance, is a capsule at x 0.3, y 5.4, z 0. Over six seconds of contacts even a tiny
    // difference in the order of the sums would grow.
    for (int i = 0; i < 12; ++i) {
      std::string name = "Body" + std::to_string(i);
      GameObject* g = make(name, {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)});
      g->transform().SetRotation(Quaternion::Euler(7.0f * static_cast<float>(i), 0, 3));
      if (i % 2) g->AddComponent<BoxCollider>();
      else g->AddComponent<CapsuleCollider>()->SetHeight(1.5f);
      bodies.push_back(g->AddComponent<Rigidbody>());
      bodies.back()->AddForce({1, 0, 0.5f * static_cast<float>(i)}, ForceMode::Impulse);
    }
    d.RunSeconds(6.0);
    std::vector<float> state;
    for (Rigidbody* b : bodies) {
      Vector3 p = b->transform().position();
      Quaternion q = b->transform().rotation();
      Vector3 v = b->velocity();
      // Ten floats for each of the 12 bodies, 120 in all.
      state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
    }
    return state;
  };
  std::vector<float> first = run(), second = run();
  ASSERT_EQ(first.size(), second.size());
  // Compares the raw bytes, which is stricter than ==: that would treat 0 and -0 as equal.
  EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
}

TEST_F(BodyTest, ContentReadsTheAuthoredFields) {
  // The type names in the JSON must be known before the prefab is instantiated.
  RegisterPhysicsComponents();
  Prefab prefab("Racer", Json::parse(R"({
    "position": [0, 3, 0],
    "components": [
      { "type": "Rigidbody", "mass": 70, "useGravity": false, "drag": 0.5,
        "constraints": "FreezePositionX|FreezeRotation" },
      { "type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": 2, "center": [0, 0.9, 0] },
      { "type": "BoxCollider", "size": [1, 2, 3], "isTrigger": true, "material": { "friction": 0.1 } }
    ],
    "children": [ { "name": "Wheel", "components": [ { "type": "SphereCollider", "radius": 0.25, "enabled": false } ] } ]
  })"));
  GameObject* racer = prefab.Instantiate();
  ASSERT_NE(racer, nullptr);
  auto* body = racer->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass(), 70);
  EXPECT_FALSE(body->useGravity());
  EXPECT_FLOAT_EQ(body->drag(), 0.5f);
  // Names joined by | in the content are combined into one set of flags.
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  auto* capsule = racer->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_EQ(capsule->center(), (Vector3{0, 0.9f, 0}));
  auto* box = racer->GetComponent<BoxCollider>();
  EXPECT_TRUE(box->isTrigger());
  EXPECT_FLOAT_EQ(box->material().friction, 0.1f);
  EXPECT_FALSE(racer->transform().Find("Wheel")->GetComponent<SphereCollider>()->enabled());
  // A collider belongs to the Rigidbody on its own object, without being told so in the content.
  EXPECT_EQ(box->attachedRigidbody(), body);

  struct Bad {
    const char* json;
    const char* key;
  };
  // Direction is an axis index: 2 is accepted above, and 3 is out of range. In the last case the
  // triangle uses vertex 2, but two vertices allow only the indices 0 and 1.
  const Bad bad[] = {
      {R"({"components": [{"type": "Rigidbody", "constraints": "FreezeWobble"}]})", "components[0].constraints"},
      {R"({"components": [{"type": "CapsuleCollider", "direction": 3}]})", "components[0].direction"},
      {R"({"components": [{"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0]], "triangles": [0, 1, 2]}]})",
       "components[0].triangles"},
  };
  for (const Bad& b : bad) {
    auto errors = Prefab("Bad", Json::parse(b.json)).Validate();
    ASSERT_EQ(errors.size(), 1u) << b.json;
    EXPECT_EQ(errors[0].key, b.key);
  }
}

}  // namespace

namespace {

// Authored sizes are bounded, but nested scales multiply: a box of 300 twelve levels down under
// a scale of 1000 each is 3e38 across, which corrupts Bullet's broadphase (a double free at its
// next rebalance). It stays out of the world, said once, and the rest of the
// world still collides.
TEST_F(BodyTest, AColliderScaledBeyondTheWorldsReachCollidesWithNothing) {
  Platform::CaptureSink log;
  Transform* parent = nullptr;
  // Each object becomes the parent of the next, so the scales multiply to 1e36. The box's size of
  // 3e38 is still just below the largest float, about 3.4e38, so a check for infinity alone would
  // not catch it.
  for (int level = 0; level < 12; ++level) {
    GameObject* g = Object("Scaled" + std::to_string(level), {0, 0, 0}, parent);
    g->transform().SetLocalScale({1000, 1000, 1000});
    parent = &g->transform();
  }
  Box("Huge", {0, 0, 0}, {300, 300, 300}, parent);
  for (int i = 0; i < 20; ++i) Box("Crate" + std::to_string(i), {static_cast<float>(i) * 3, -5, 10}, {1, 1, 1});
  driver.RunFrames(10);
  // Ten frames have run and the message appears once, not once per frame.
  EXPECT_EQ(log.Count("Physics: the collider of 'Huge' is too large or too far out for the world"), 1u);
  RaycastHit hit;
  // Crates stand 3 apart along x, so x = 6 is above Crate2. Its top is at -4.5, which is 9.5 below
  // the start and within the ray's 20.
  ASSERT_TRUE(Physics::Raycast({6, 5, 10}, {0, -1, 0}, hit, 20));
  EXPECT_EQ(hit.collider->name(), "Crate2");
  // This ray runs from y 50 to y 30, well inside the space the huge box would fill and far from
  // the crates.
  EXPECT_FALSE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, hit, 20)) << "nothing of the huge box is there";
}

}  // namespace
