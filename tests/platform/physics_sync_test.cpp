// The world syncs only what changed (each transform tells the world when it moves), and casts
// look only at the part of the course they cross. These tests move things every way a scene
// can and check that the next step sees it, and that casts along a long course find what a
// search of every box would.
#include <functional>

#include "physics_scene.h"
#include "platform/core/Layers.h"

using namespace Platform;
using Tests::ContactProbe;

namespace {

struct SyncTest : Tests::PhysicsScene {
  float DistanceDown(Vector3 from) {
    RaycastHit hit;
    return Physics::Raycast(from, Vector3::Down(), hit, 100) ? hit.distance : -1;
  }
};

TEST_F(SyncTest, EveryWayAStaticColliderMovesIsSeenFromTheNextStep) {
  struct Case {
    const char* name;
    std::function<void(GameObject& grandparent, GameObject& parent, GameObject& other)> change;
    float distance;  // down from (0, 10, 0) to the box's top afterwards (8.5 before)
  };
  const Case cases[] = {
      {"its parent moves",
       [](GameObject&, GameObject& p, GameObject&) {
         p.transform().SetPosition({0, 2, 0});
       },
       7.5f},
      {"its grandparent turns it upside down",
       [](GameObject& g, GameObject&, GameObject&) { g.transform().SetRotation(Quaternion::Euler(180, 0, 0)); }, 10.5f},
      {"its parent is scaled",
       [](GameObject&, GameObject& p, GameObject&) {
         p.transform().SetLocalScale({1, 3, 1});
       },
       7.5f},
      {"its parent goes under another object, keeping its local place",
       [](GameObject&, GameObject& p, GameObject& o) { p.transform().SetParent(&o.transform(), false); }, 5.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* grandparent = Object("Grandparent", {0, 0, 0});
    GameObject* parent = Object("Parent", {0, 1, 0}, &grandparent->transform());
    GameObject* other = Object("Other", {0, 3, 0});
    Box("Box", {0, 1, 0}, {1, 1, 1}, &parent->transform());  // at its parent's origin
    Steps(1);
    ASSERT_NEAR(DistanceDown({0, 10, 0}), 8.5f, 1e-4f);
    c.change(*grandparent, *parent, *other);
    EXPECT_NEAR(DistanceDown({0, 10, 0}), 8.5f, 1e-4f) << "casts see the world as the last step left it";
    Steps(1);
    EXPECT_NEAR(DistanceDown({0, 10, 0}), c.distance, 1e-4f);
    engine.DestroyImmediate(*grandparent);
    engine.DestroyImmediate(*other);
  }
}

TEST_F(SyncTest, ALayerChangeAloneEndsAndRestartsContactsAtTheNextStep) {
  BoxCollider* trigger = Box("Zone", {0, 0, 0}, {4, 4, 4});
  trigger->SetIsTrigger(true);
  Rigidbody* body = Ball("Body", {0, 0, 0});
  body->SetIsKinematic(true);
  ContactProbe* probe = Probe(*body);
  Physics::IgnoreLayerCollision(8, 9);
  body->gameObject().SetLayer(8);
  Steps(2);
  EXPECT_EQ(probe->Count("TriggerEnter:Zone"), 1);
  trigger->gameObject().SetLayer(9);
  Steps(2);
  EXPECT_EQ(probe->Count("TriggerExit:Zone"), 1) << "nothing moved, but the pair is filtered again";
  trigger->gameObject().SetLayer(0);
  Steps(2);
  EXPECT_EQ(probe->Count("TriggerEnter:Zone"), 2);
  Physics::IgnoreLayerCollision(8, 9, false);
}

TEST_F(SyncTest, ABoneRidingItsModelIsWhereItsTransformIsWhenRead) {
  GameObject* model = Object("Model", {0, 0, 0});
  GameObject* bone = Object("Bone", {0, 1, 0}, &model->transform());
  auto* body = bone->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  for (int i = 1; i <= 5; ++i) {
    model->transform().SetPosition({0, 0, static_cast<float>(i)});
    Steps(1);
  }
  EXPECT_EQ(body->position(), (Vector3{0, 1, 5}));
  EXPECT_EQ(body->velocity(), Vector3::Zero()) << "riding is not moving";
  body->MovePosition({0, 1, 5.5f});
  Steps(1);
  EXPECT_NEAR(body->velocity().z, 0.5f / Time::kDefaultFixedDeltaTime, 1e-3f)
      << "from where it rode to, not from where it began";
  EXPECT_EQ(bone->transform().position(), (Vector3{0, 1, 5.5f}));
  model->transform().SetPosition({0, 0, 20});
  bone->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  EXPECT_NEAR(DistanceDown({0, 10, 20}), 8.5f, 1e-4f) << "once it has a shape, casts find it where it is";
}

TEST_F(SyncTest, CastsAlongALongCourseFindWhatASearchOfEveryBoxWould) {
  // 400 road boxes of 10 units with a step in height every fourth, one long box beside them,
  // and boxes far out at both ends.
  constexpr int kBoxes = 400;
  auto top = [](int i) { return 0.5f * static_cast<float>(i % 4); };
  for (int i = 0; i < kBoxes; ++i)
    Box("Road" + std::to_string(i), {0, top(i) - 0.5f, 10.0f * static_cast<float>(i) + 5}, {6, 1, 10});
  Box("Rail", {10, 1.5f, 2000}, {1, 1, 4000});
  Box("FarAhead", {0, 0, 900000}, {6, 2, 6});
  Box("FarBehind", {0, 0, -900000}, {6, 2, 6});
  Steps(1);
  for (int i = 0; i < kBoxes; i += 7) {
    float z = 10.0f * static_cast<float>(i) + 2.5f;
    EXPECT_NEAR(DistanceDown({0, 10, z}), 10 - top(i), 1e-4f) << "road " << i;
    EXPECT_NEAR(DistanceDown({10, 10, z}), 8, 1e-4f) << "rail beside road " << i;
  }
  EXPECT_NEAR(DistanceDown({0, 10, 900000}), 9, 1e-3f);
  EXPECT_NEAR(DistanceDown({0, 10, -900000}), 9, 1e-3f);

  // Along the course: a sphere cast over many cells stops at the first rise in its way.
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0.75f, 1000}, 0.2f, Vector3::Forward(), hit, 300));
  EXPECT_EQ(hit.collider->name(), "Road102");
  EXPECT_NEAR(hit.distance, 19.8f, 1e-3f);
  EXPECT_EQ(Physics::SphereCastAll({0, 0.25f, 1000}, 0.2f, Vector3::Forward(), 300).size(), 16u)
      << "the boxes of the next 300 units whose sides the path crosses (tops 0.5 and 1)";

  // A box taken out, and one moved across the course, are found only where they are.
  engine.DestroyImmediate(*engine.Find("Road50"));
  auto* moved = engine.Find("Road60");
  moved->transform().SetPosition({0, 3, 3005});
  Steps(1);
  EXPECT_EQ(DistanceDown({0, 10, 502.5f}), -1);
  EXPECT_EQ(DistanceDown({0, 10, 602.5f}), -1);
  ASSERT_TRUE(Physics::Raycast({0, 10, 3002.5f}, Vector3::Down(), hit, 100));
  EXPECT_EQ(hit.collider->gameObject().name(), "Road60");
}

TEST_F(SyncTest, AnEqualDistanceGoesToTheColliderMadeFirst) {
  BoxCollider* first = Box("First", {0, 0, 0}, {2, 1, 2});
  BoxCollider* second = Box("Second", {0.5f, 0, 0}, {2, 1, 2});
  struct Case {
    float x;
    Collider* expected;
  };
  for (Case c : {Case{-0.75f, first}, Case{0.25f, first}, Case{0.75f, first}, Case{1.25f, second}}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({c.x, 10, 0}, Vector3::Down(), hit, 100)) << c.x;
    EXPECT_EQ(hit.collider, c.expected) << c.x;
  }
  second->transform().SetPosition({0.25f, 0, 0});
  first->transform().SetPosition({0, 0, 0.1f});  // moved last, it is still the one made first
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.5f, 10, 0}, Vector3::Down(), hit, 100));
  EXPECT_EQ(hit.collider, first);
}

}  // namespace
