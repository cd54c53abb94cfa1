/*
 * Checks which contact events a physics step reports, to which objects and in what order. Each
 * test builds a scene with the fixture's helpers, hangs ContactProbe components on the objects,
 * advances time through driver and compares what the probes recorded, as strings such as
 * "TriggerEnter:Gate" that name the other collider's object. Comparing a whole list also catches
 * duplicates and strays, while Count looks at one event alone. Tests that loop over cases reuse
 * one scene, so each pass destroys its objects before the next starts.
 */
#include "platform/core/Layers.h"
#include "physics_scene.h"

using namespace Platform;
using Tests::ContactProbe;

namespace {

// Moves a kinematic body by a fixed distance every physics step.
class Mover : public Behaviour {
 public:
  Vector3 perStep;
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    // MovePosition takes an absolute target, so the offset is added to the current position.
    rb->MovePosition(rb->position() + perStep);
  }
};

struct ContactTest : Tests::PhysicsScene {
  // A ball whose collider sits on a child object, with probes on both objects.
  struct Racer {
    Rigidbody* body;
    SphereCollider* collider;
    // Sits on the body's object, which has no collider of its own, so what it records was passed
    // up from the child's collider.
    ContactProbe* rootProbe;
    ContactProbe* colliderProbe;
  };
  // Places both objects at the same world position, so the child has no offset from the body.
  // Braced initialisers run left to right: the Rigidbody exists before the child collider is
  // created. The probes come last because Probe needs the finished collider.
  Racer MakeRacer(Vector3 at, float radius = 0.5f) {
    GameObject* root = Object("Racer", at);
    Racer r{root->AddComponent<Rigidbody>(), Sphere("RacerShape", at, radius, &root->transform()), nullptr, nullptr};
    r.rootProbe = root->AddComponent<ContactProbe>();
    r.colliderProbe = Probe(*r.collider);
    return r;
  }
};

// The gate fills z = 9 to 11 and the ball has radius 0.5, so they touch while its centre lies
// between 8.5 and 11.5. The start at 7.5 and the end past 13 are clear of it on either side, which
// leaves one enter and one exit whatever the speed.
TEST_F(ContactTest, CrossingATriggerEntersAndExitsOnceOnEachSide) {
  const float speeds[] = {0.5f, 5, 40};
  for (float speed : speeds) {
    SCOPED_TRACE(speed);
    BoxCollider* trigger = Box("Gate", {0, 0, 10}, {2, 2, 2});
    trigger->SetIsTrigger(true);
    ContactProbe* gateA = Probe(*trigger);
    ContactProbe* gateB = Probe(*trigger);
    Racer racer = MakeRacer({0, 0, 7.5f});
    racer.body->SetUseGravity(false);
    racer.body->SetVelocity({0, 0, speed});
    driver.RunUntil([&] { return racer.body->position().z > 13; }, 20);
    driver.RunSeconds(0.2);
    for (ContactProbe* p : {gateA, gateB})
      EXPECT_EQ(p->events, (std::vector<std::string>{"TriggerEnter:RacerShape", "TriggerExit:RacerShape"}));
    for (ContactProbe* p : {racer.rootProbe, racer.colliderProbe})
      EXPECT_EQ(p->events, (std::vector<std::string>{"TriggerEnter:Gate", "TriggerExit:Gate"}));
    EXPECT_NEAR(racer.body->velocity().z, speed, 1e-4) << "a trigger pushes nothing";
    engine.DestroyImmediate(trigger->gameObject());
    engine.DestroyImmediate(racer.body->gameObject());
  }
}

// The zone starts at z = 2 and the cart's front at 0.5, so the front is at 1.9 after 14 steps and
// 2.1 after 16. The fifteenth step, where they meet exactly, is left unchecked because rounding
// could decide it either way. The loops watch the engine's fixed step count, so no step may run
// before the mover is in place.
TEST_F(ContactTest, KinematicMovePositionSweepsIntoATriggerAndFiresIt) {
  BoxCollider* trigger = Box("Zone", {0, 0, 3}, {2, 2, 2});
  trigger->SetIsTrigger(true);
  ContactProbe* zone = Probe(*trigger);
  auto* box = Box("Cart", {0, 0, 0}, {1, 1, 1});
  auto* body = box->gameObject().AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  ContactProbe* cart = Probe(*box);
  auto* mover = box->gameObject().AddComponent<Mover>();
  mover->perStep = {0, 0, 0.1f};
  // The cart's front reaches the zone (z = 2) after 15 steps.
  while (engine.time().fixedStepCount < 14) driver.Step();
  EXPECT_TRUE(zone->events.empty());
  while (engine.time().fixedStepCount < 16) driver.Step();
  EXPECT_EQ(zone->events, (std::vector<std::string>{"TriggerEnter:Cart"}));
  EXPECT_EQ(cart->events, (std::vector<std::string>{"TriggerEnter:Zone"}));
  // Stops the next FixedUpdate from setting a target of its own in place of the one below.
  mover->SetEnabled(false);
  body->MovePosition({0, 0, -10});  // leaves in one move
  driver.RunSeconds(0.1);
  EXPECT_EQ(zone->Count("TriggerExit:Cart"), 1);
  EXPECT_EQ(cart->Count("TriggerExit:Zone"), 1);
}

// A trigger box meets a sphere or capsule where their surfaces meet (the box's edges rounded by
// its small margin, as in every contact), whichever part of the capsule comes close.
TEST_F(ContactTest, ATriggerBoxMeetsRoundShapesAtTheirSurfaces) {
  // Half the diagonal of the box's 2 × 2 footprint. Turned by 45 degrees, an upright edge lies on
  // the x axis at this distance, so a sphere of radius 0.5 touches it with its centre at about
  // 1.914.
  constexpr float kRoot2 = 1.41421356f;
  struct Case {
    const char* name;
    float boxYaw;     // degrees, the 2 × 2 × 2 box at the origin
    float height;     // 0: a sphere; else a capsule along x
    float radius;
    Vector3 centre;   // of the round shape, 0.05 from touching, nearer or further
    bool touches;
  };
  // The long capsule runs from x = -2.5 to 7.5 with its middle at 2.5, while the box covers -1 to
  // 1. Just a stretch between the middle and one end lies over the box, its underside at 1.05 -
  // 0.1 = 0.95, below the top at 1. Testing the ends and the middle alone would miss it.
  const Case cases[] = {
      {"sphere beside a face", 0, 0, 0.5f, {1.45f, 0, 0}, true},
      {"sphere short of a face", 0, 0, 0.5f, {1.55f, 0, 0}, false},
      {"sphere beside an upright edge", 45, 0, 0.5f, {kRoot2 + 0.45f, 0, 0}, true},
      {"sphere short of an upright edge", 45, 0, 0.5f, {kRoot2 + 0.55f, 0, 0}, false},
      {"capsule lying on the top", 0, 3, 0.5f, {0, 1.45f, 0}, true},
      {"capsule above the top", 0, 3, 0.5f, {0, 1.55f, 0}, false},
      {"long capsule whose middle and ends are clear of the box", 0, 10, 0.1f, {2.5f, 1.05f, 0}, true},
      {"long capsule passing just over the box", 0, 10, 0.1f, {2.5f, 1.15f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider* trigger = Box("Zone", {0, 0, 0}, {2, 2, 2});
    trigger->transform().SetRotation(Quaternion::Euler(0, c.boxYaw, 0));
    trigger->SetIsTrigger(true);
    ContactProbe* zone = Probe(*trigger);
    GameObject* round = Object("Round", c.centre);
    // One side needs a body for a trigger event, as TriggersNeedABodyOnOneSide shows, and a
    // kinematic one stays where it is put instead of falling.
    round->AddComponent<Rigidbody>()->SetIsKinematic(true);
    if (c.height > 0) {
      auto* capsule = round->AddComponent<CapsuleCollider>();
      capsule->SetDirection(0);
      capsule->SetRadius(c.radius);
      capsule->SetHeight(c.height);
    } else {
      round->AddComponent<SphereCollider>()->SetRadius(c.radius);
    }
    driver.RunSeconds(0.1);
    EXPECT_EQ(zone->Count("TriggerEnter:Round"), c.touches ? 1 : 0);
    engine.DestroyImmediate(*round);
    engine.DestroyImmediate(trigger->gameObject());
  }
}

TEST_F(ContactTest, TriggersNeedABodyOnOneSide) {
  struct Case {
    const char* name;
    bool triggerHasBody;
    bool otherHasBody;
    long expectedEnters;
  };
  const Case cases[] = {
      {"static with static", false, false, 0},
      {"kinematic trigger over static", true, false, 1},
      {"static trigger around kinematic", false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider* trigger = Box("T", {0, 0, 0}, {2, 2, 2});
    trigger->SetIsTrigger(true);
    BoxCollider* other = Box("O", {0, 0, 5}, {1, 1, 1});
    for (auto [collider, withBody] : {std::pair{trigger, c.triggerHasBody}, std::pair{other, c.otherHasBody}})
      if (withBody) collider->gameObject().AddComponent<Rigidbody>()->SetIsKinematic(true);
    ContactProbe* probe = Probe(*trigger);
    // Lets the physics see the boxes apart first, so that the overlap comes from the move and not
    // from where they were created.
    driver.Step();
    other->transform().SetPosition({0, 0, 0.5f});
    driver.RunSeconds(0.1);
    EXPECT_EQ(probe->Count("TriggerEnter:O"), c.expectedEnters);
    engine.DestroyImmediate(trigger->gameObject());
    engine.DestroyImmediate(other->gameObject());
  }
}

TEST_F(ContactTest, LandingAndLeavingEnterAndExitOnce) {
  BoxCollider* floor = Floor();
  ContactProbe* floorProbe = Probe(*floor);
  Racer racer = MakeRacer({0, 3, 0});
  driver.RunSeconds(3.0);
  EXPECT_NEAR(racer.body->position().y, 0.5, 0.02) << "it rests on the floor";
  for (ContactProbe* p : {racer.rootProbe, racer.colliderProbe})
    EXPECT_EQ(p->events, (std::vector<std::string>{"CollisionEnter:Floor"}));
  // The event names the object that holds the touching collider, RacerShape, while
  // Collision::gameObject below gives the body's object, Racer.
  EXPECT_EQ(floorProbe->events, (std::vector<std::string>{"CollisionEnter:RacerShape"}));

  const Collision& seenByRacer = racer.colliderProbe->lastEnter;
  EXPECT_EQ(seenByRacer.collider, floor);
  EXPECT_EQ(seenByRacer.rigidbody, nullptr);
  EXPECT_EQ(seenByRacer.gameObject, &floor->gameObject());
  // Relative velocity is the other side's minus the receiver's. For a ball falling at 7 the racer
  // reads 0 - (-7) = 7 and the floor reads -7. The contact normals flip in the same way, each
  // pointing towards the receiver.
  EXPECT_GT(seenByRacer.relativeVelocity.y, 5) << "the floor rushes up at the falling racer";
  ASSERT_FALSE(seenByRacer.contacts.empty());
  EXPECT_NEAR(seenByRacer.contacts[0].normal.y, 1, 1e-4);
  EXPECT_EQ(seenByRacer.contacts[0].thisCollider, racer.collider);
  const Collision& seenByFloor = floorProbe->lastEnter;
  EXPECT_EQ(seenByFloor.collider, racer.collider);
  EXPECT_EQ(seenByFloor.rigidbody, racer.body);
  EXPECT_EQ(seenByFloor.gameObject, &racer.body->gameObject()) << "the body's object";
  EXPECT_LT(seenByFloor.relativeVelocity.y, -5);
  EXPECT_NEAR(seenByFloor.contacts[0].normal.y, -1, 1e-4);

  racer.body->transform().SetPosition({0, 10, 0});
  racer.body->SetUseGravity(false);
  racer.body->SetVelocity({});
  driver.RunSeconds(0.5);
  for (ContactProbe* p : {racer.rootProbe, racer.colliderProbe})
    EXPECT_EQ(p->events, (std::vector<std::string>{"CollisionEnter:Floor", "CollisionExit:Floor"}));
  EXPECT_EQ(floorProbe->events, (std::vector<std::string>{"CollisionEnter:RacerShape", "CollisionExit:RacerShape"}));
}

TEST_F(ContactTest, IgnoredPairsAndLayersPassThrough) {
  struct Case {
    const char* name;
    bool ignorePair;
    bool ignoreLayers;
    bool ballOnOtherLayer;
    bool detectCollisions;
    bool lands;
  };
  const Case cases[] = {
      {"nothing ignored", false, false, false, true, true},
      {"pair ignored", true, false, false, true, false},
      {"layers ignored", false, true, false, true, false},
      {"layers ignored, ball on another layer", false, true, true, true, true},
      {"ball detects no collisions", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider* floor = Floor();
    floor->gameObject().SetLayer(9);
    ContactProbe* floorProbe = Probe(*floor);
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    ball->gameObject().SetLayer(c.ballOnOtherLayer ? 10 : 8);
    auto* sphere = ball->GetComponent<SphereCollider>();
    Physics::IgnoreCollision(*sphere, *floor, c.ignorePair);
    Physics::IgnoreLayerCollision(8, 9, c.ignoreLayers);
    ball->SetDetectCollisions(c.detectCollisions);
    // The arguments are swapped against the calls above, since an ignored pair must read the same
    // in either order.
    EXPECT_EQ(Physics::GetIgnoreCollision(*floor, *sphere), c.ignorePair);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), c.ignoreLayers);
    driver.RunSeconds(1.5);
    EXPECT_EQ(ball->position().y > 0, c.lands);
    EXPECT_EQ(floorProbe->Count("CollisionEnter:Ball"), c.lands ? 1 : 0);
    RaycastHit hit;
    // The ray starts 5 above wherever the ball ended, so the same check serves balls that landed
    // and balls that fell through.
    EXPECT_TRUE(Physics::Raycast(ball->position() + Vector3{0, 5, 0}, Vector3::Down(), hit, 10) && hit.collider == sphere)
        << "casts see it whatever it collides with";
    Physics::IgnoreLayerCollision(8, 9, false);
    engine.DestroyImmediate(floor->gameObject());
    engine.DestroyImmediate(ball->gameObject());
  }
  // Created after the loop so that it counts just the error from the call below. Layers run from 0
  // to 31, so 32 is the first number out of range.
  CaptureSink log;
  Physics::IgnoreLayerCollision(3, 32);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The ball starts at its resting height, so contact begins at once. Ignoring the pair ends that
// contact with an exit, unlike disabling a collider, which ends it without one in the next test.
TEST_F(ContactTest, IgnoringARestingPairEndsItWithExits) {
  BoxCollider* floor = Floor();
  Rigidbody* ball = Ball("Ball", {0, 0.5f, 0});
  ContactProbe* probe = Probe(*ball);
  driver.RunSeconds(0.5);
  Physics::IgnoreCollision(*ball->GetComponent<Collider>(), *floor);
  driver.RunSeconds(0.5);
  EXPECT_EQ(probe->events, (std::vector<std::string>{"CollisionEnter:Floor", "CollisionExit:Floor"}));
  EXPECT_LT(ball->position().y, 0) << "it falls through";
}

// The ball sits inside the zone throughout, so the events come from switching its collider, not
// from movement. Switching off adds nothing to either list; switching on again counts as a new
// contact and brings a second enter with no exit between.
TEST_F(ContactTest, DisabledCollidersEndTheirContactsSilently) {
  struct Case {
    const char* name;
    bool deactivateObject;
  };
  for (const Case& c : {Case{"component disabled", false}, Case{"object deactivated", true}}) {
    SCOPED_TRACE(c.name);
    BoxCollider* trigger = Box("Zone", {0, 0, 0}, {4, 4, 4});
    trigger->SetIsTrigger(true);
    ContactProbe* zone = Probe(*trigger);
    Rigidbody* ball = Ball("Ball", {0, 0, 0});
    ball->SetUseGravity(false);
    ContactProbe* ballProbe = Probe(*ball);
    driver.RunSeconds(0.1);
    auto* sphere = ball->GetComponent<SphereCollider>();
    if (c.deactivateObject) ball->gameObject().SetActive(false);
    else sphere->SetEnabled(false);
    driver.RunSeconds(0.1);
    EXPECT_EQ(zone->events, (std::vector<std::string>{"TriggerEnter:Ball"}));
    EXPECT_EQ(ballProbe->events, (std::vector<std::string>{"TriggerEnter:Zone"}));
    if (c.deactivateObject) ball->gameObject().SetActive(true);
    else sphere->SetEnabled(true);
    driver.RunSeconds(0.1);
    EXPECT_EQ(zone->events, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerEnter:Ball"})) << "a fresh contact";
    Destroy(&trigger->gameObject());
    driver.RunSeconds(0.1);
    EXPECT_EQ(ballProbe->Count("TriggerExit:Zone"), 0) << "destroyed: no exit either";
    engine.DestroyImmediate(ball->gameObject());
  }
}

// The balls are created as C, A, B, so a result sorted by name would fail. They share a height and
// a speed and reach the trigger together, which leaves the order of creation to decide.
TEST_F(ContactTest, SimultaneousContactsArriveInInstanceOrder) {
  BoxCollider* trigger = Box("Line", {0, 0, 0}, {20, 1, 1});
  trigger->SetIsTrigger(true);
  ContactProbe* line = Probe(*trigger);
  std::vector<std::string> expected;
  for (const char* name : {"C", "A", "B"}) {
    float x = static_cast<float>(expected.size()) * 3 - 3;
    Rigidbody* ball = Ball(name, {x, 3, 0});
    ball->SetUseGravity(false);
    ball->SetVelocity({0, -5, 0});
    expected.push_back(std::string("TriggerEnter:") + name);
  }
  driver.RunSeconds(0.6);
  ASSERT_EQ(line->events.size(), 3u);
  EXPECT_EQ(line->events, expected);
}

TEST_F(ContactTest, CallbacksMayDisableTheOtherSide) {
  // A trigger that switches off whatever enters it: the other side then hears nothing more.
  struct Eater : Behaviour {
    // The trigger's side is told first. Once this disables the ball's collider, the enter still
    // due to the ball is dropped, so crumb records nothing.
    void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
  };
  BoxCollider* trigger = Box("Mouth", {0, 0, 0}, {2, 2, 2});
  trigger->SetIsTrigger(true);
  trigger->gameObject().AddComponent<Eater>();
  Rigidbody* ball = Ball("Crumb", {0, 0, 0});
  ball->SetUseGravity(false);
  ContactProbe* crumb = Probe(*ball);
  driver.RunSeconds(0.2);
  EXPECT_TRUE(crumb->events.empty());
  EXPECT_FALSE(ball->GetComponent<Collider>()->enabled());
}

}  // namespace

namespace {

// The gate begins at z = 7. The bumper's front is 2.5 ahead of the body and the cart's 0.5, so
// they arrive with the body at z = 4.5 and 6.5, and each collider gives the gate an enter under
// its own name.
TEST_F(ContactTest, ABodyOfSeveralCollidersNamesThePartThatTouched) {
  BoxCollider* trigger = Box("Gate", {0, 0, 10}, {4, 4, 6});
  trigger->SetIsTrigger(true);
  ContactProbe* gate = Probe(*trigger);
  BoxCollider* cart = Box("Cart", {0, 0, 0}, {1, 1, 1});
  SphereCollider* bumper = Sphere("Bumper", {0, 0, 2}, 0.5f, &cart->transform());
  auto* body = cart->gameObject().AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  ContactProbe* cartProbe = Probe(*cart);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 2}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider, bumper);
  EXPECT_EQ(hit.rigidbody, body);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider, cart);
  EXPECT_EQ(bumper->attachedRigidbody(), body);

  body->SetVelocity({0, 0, 5});
  driver.RunUntil([&] { return !gate->events.empty(); }, 3);
  EXPECT_EQ(gate->events, (std::vector<std::string>{"TriggerEnter:Bumper"}));
  EXPECT_EQ(cartProbe->events, (std::vector<std::string>{"TriggerEnter:Gate"})) << "heard on the body's object";
  driver.RunUntil([&] { return gate->events.size() == 2; }, 3);
  EXPECT_EQ(gate->events, (std::vector<std::string>{"TriggerEnter:Bumper", "TriggerEnter:Cart"}));
  // Found at the pose the step began with, and read a frame later at most.
  EXPECT_NEAR(body->position().z, 6.5f, 0.25f) << "the box arrives two units behind the bumper";

  // Landing on the floor with the bumper only.
  BoxCollider* floor = Box("Floor", {0, -0.5f, 30}, {4, 1, 4});
  ContactProbe* floorProbe = Probe(*floor);
  engine.DestroyImmediate(trigger->gameObject());
  body->transform().SetPosition({0, 2.5f, 28});
  // The tilt turns the bumper's offset of 2 along z into about 1.41 down and 1.41 forward. It
  // hangs at z = 29.41, over the floor's 28 to 32, with its underside near y = 0.59, while the
  // box's lowest edge is near 1.79.
  body->transform().SetRotation(Quaternion::Euler(45, 0, 0));  // bumper low, box up
  body->SetVelocity({});
  body->SetUseGravity(true);
  driver.RunUntil([&] { return !floorProbe->events.empty(); }, 3);
  EXPECT_EQ(floorProbe->events, (std::vector<std::string>{"CollisionEnter:Bumper"}));
  ASSERT_FALSE(floorProbe->lastEnter.contacts.empty());
  EXPECT_EQ(floorProbe->lastEnter.contacts[0].otherCollider, bumper);
  EXPECT_EQ(floorProbe->lastEnter.rigidbody, body);
}

}  // namespace
