/*
 * Checks which renderers count as visible, when behaviours are told about it, and the camera
 * mathematics behind it. The tests move or switch objects and cameras, run a frame so that a
 * visibility pass takes place, then compare flags and callback counts. A change between passes is
 * noticed only if the next pass still finds it. The later tests call the frustum and projection
 * functions directly, without a frame, because these read the camera's current state. Most
 * positions assume a camera at the origin looking along +Z, with boxes of size 1 about 10 units
 * ahead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GeometryUtility.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

using namespace Platform;

namespace {

// Counts the callbacks without reacting to them, so a test can tell one call from several and
// notice a call that had no cause.
struct VisibilityProbe : Behaviour {
  int visible = 0, invisible = 0;
  void OnBecameVisible() override { ++visible; }
  void OnBecameInvisible() override { ++invisible; }
};

struct VisibilityTest : ::testing::Test {
  Engine engine;
  HeadlessDriver driver{engine};

  // The far plane is fixed at 100, which the distance cases rely on. Pass tagged as false for a
  // camera that must not be found as the main one.
  Camera* MakeCamera(Vector3 position, Quaternion rotation = Quaternion::Identity(), bool tagged = true) {
    GameObject* g = GameObject::Create("Camera");
    if (tagged) g->SetTag("MainCamera");
    g->transform().SetPositionAndRotation(position, rotation);
    auto* c = g->AddComponent<Camera>();
    c->SetFarClipPlane(100);
    return c;
  }
  // The size is the full edge length, so a default box reaches 0.5 to each side of its position.
  GameObject* MakeBox(Vector3 position, Vector3 size = Vector3::One()) {
    GameObject* g = GameObject::Create("Box");
    g->transform().SetPosition(position);
    Mesh mesh;
    mesh.kind = PrimitiveType::Box;
    mesh.size = size;
    g->AddComponent<MeshFilter>()->SetMesh(mesh);
    g->AddComponent<MeshRenderer>();
    return g;
  }
};

TEST_F(VisibilityTest, CallbacksComeOncePerChangeAsObjectsAndCamerasMove) {
  Camera* cam = MakeCamera({0, 0, 0});
  GameObject* box = MakeBox({0, 0, 10});
  auto* probe = box->AddComponent<VisibilityProbe>();
  auto* renderer = box->GetComponent<MeshRenderer>();
  struct Step {
    const char* what;
    std::function<void()> act;
    int visible, invisible;
  };
  // The numbers are running totals, so each row builds on all those before it. A row that repeats
  // the previous totals checks that nothing was called.
  const Step steps[] = {
      {"in front at start", [] {}, 1, 0},
      {"stays in view", [] {}, 1, 0},
      {"moves behind the camera", [&] { box->transform().SetPosition({0, 0, -10}); }, 1, 1},
      {"stays behind", [] {}, 1, 1},
      {"comes back", [&] { box->transform().SetPosition({0, 0, 10}); }, 2, 1},
      {"camera turns away", [&] { cam->transform().SetEulerAngles({0, 180, 0}); }, 2, 2},
      {"camera turns back", [&] { cam->transform().SetEulerAngles({0, 0, 0}); }, 3, 2},
      {"beyond the far plane", [&] { box->transform().SetPosition({0, 0, 150}); }, 3, 3},
      {"back in range", [&] { box->transform().SetPosition({0, 0, 10}); }, 4, 3},
      {"renderer disabled", [&] { renderer->SetEnabled(false); }, 4, 4},
      {"stays disabled", [] {}, 4, 4},
      {"renderer enabled", [&] { renderer->SetEnabled(true); }, 5, 4},
      {"camera disabled", [&] { cam->SetEnabled(false); }, 5, 5},
      {"camera enabled", [&] { cam->SetEnabled(true); }, 6, 5},
      {"disabled and enabled within a frame", [&] { renderer->SetEnabled(false); renderer->SetEnabled(true); }, 6, 5},
  };
  for (const Step& s : steps) {
    s.act();
    driver.Step();
    EXPECT_EQ(probe->visible, s.visible) << s.what;
    EXPECT_EQ(probe->invisible, s.invisible) << s.what;
    // Calls alternate and begin with visible, so the renderer is in view exactly when that count
    // is one ahead.
    EXPECT_EQ(renderer->isVisible(), s.visible > s.invisible) << s.what;
  }
}

// World bounds are cached between frames; a move up the hierarchy or a new mesh size must
// still reach them.
TEST_F(VisibilityTest, BoundsFollowParentMovesAndMeshChanges) {
  MakeCamera({0, 0, 0});
  GameObject* holder = GameObject::Create("Holder");
  GameObject* box = MakeBox({0, 0, 10});
  box->transform().SetParent(&holder->transform());
  auto* renderer = box->GetComponent<MeshRenderer>();
  driver.Step();
  ASSERT_TRUE(renderer->isVisible());
  // The box keeps its offset of 10 from the holder, so its centre lands at 10 - 30 = -20.
  holder->transform().SetPosition({0, 0, -30});
  driver.Step();
  EXPECT_FALSE(renderer->isVisible()) << "parent moved the box behind the camera";
  EXPECT_FLOAT_EQ(renderer->bounds().center.z, -20);
  // Changes the mesh in place through the reference, without SetMesh, so the renderer gets no call
  // that announces it. Half of 50 is 25, and the box now reaches from -45 to 5, past the near
  // plane.
  box->GetComponent<MeshFilter>()->mesh().size = {1, 1, 50};
  driver.Step();
  EXPECT_TRUE(renderer->isVisible()) << "the longer box reaches in front of the camera again";
  EXPECT_FLOAT_EQ(renderer->bounds().extents.z, 25);
}

// The renderer remembers its object's mesh filter; a filter destroyed and replaced must still
// give the bounds (and none at all give the empty box at the object).
TEST_F(VisibilityTest, BoundsFollowAReplacedMeshFilter) {
  GameObject* box = MakeBox({0, 0, 10}, {2, 2, 2});
  auto* renderer = box->GetComponent<MeshRenderer>();
  EXPECT_FLOAT_EQ(renderer->bounds().extents.x, 1);
  Destroy(box->GetComponent<MeshFilter>());
  // The bounds are read after a frame has run, once the destroyed filter is gone.
  driver.Step();
  EXPECT_EQ(renderer->bounds().extents, Vector3::Zero());
  Mesh wide;
  wide.kind = PrimitiveType::Box;
  wide.size = {8, 2, 2};
  // No frame runs before the next reads, so the bounds must find the new filter when asked: 8 / 2
  // = 4.
  box->AddComponent<MeshFilter>()->SetMesh(wide);
  EXPECT_FLOAT_EQ(renderer->bounds().extents.x, 4);
  EXPECT_FLOAT_EQ(renderer->bounds().center.z, 10);
}

TEST_F(VisibilityTest, InactiveObjectsAndDisabledBehavioursHearNothing) {
  MakeCamera({0, 0, 0});
  GameObject* box = MakeBox({0, 0, 10});
  auto* listening = box->AddComponent<VisibilityProbe>();
  auto* deaf = box->AddComponent<VisibilityProbe>();
  deaf->SetEnabled(false);
  driver.Step();
  EXPECT_EQ(listening->visible, 1);
  EXPECT_EQ(deaf->visible, 0);

  // Switched off while in view: its behaviours are off too, so nothing is heard; the
  // renderer counts as out of view and tells again once the object is back.
  box->SetActive(false);
  driver.Step();
  EXPECT_FALSE(box->GetComponent<MeshRenderer>()->isVisible());
  // The calls need not pair up: a behaviour switched off together with its object misses the
  // invisible call, then hears a second visible one. Code that keeps a running balance would drift
  // here.
  EXPECT_EQ(listening->invisible, 0);
  box->SetActive(true);
  driver.Step();
  EXPECT_EQ(listening->visible, 2);
}

TEST_F(VisibilityTest, HandOverBetweenTwoCamerasIsNoChange) {
  Camera* front = MakeCamera({0, 0, 0});
  // From z = 30 this camera sees the box 20 units ahead. It is untagged, so visibility does not
  // depend on the main camera alone.
  MakeCamera({0, 0, 30}, Quaternion::Euler(0, 180, 0), false);  // looks back at the box
  GameObject* box = MakeBox({0, 0, 10});
  auto* probe = box->AddComponent<VisibilityProbe>();
  driver.Step();
  // The first camera loses the box while the other still has it; a renderer leaves view only when
  // no camera sees it, so no callback comes.
  front->transform().SetEulerAngles({0, 90, 0});
  driver.RunFrames(3);
  EXPECT_EQ(probe->visible, 1);
  EXPECT_EQ(probe->invisible, 0);
}

TEST_F(VisibilityTest, EveryRendererOfAnObjectReportsForItself) {
  MakeCamera({0, 0, 0});
  GameObject* box = MakeBox({0, 0, 10});
  auto* line = box->AddComponent<LineRenderer>();
  // Both points have negative z, so the line starts out of view although the box on the same
  // object is in view.
  line->SetPositions({{0, 0, -20}, {0, 0, -25}});  // behind the camera
  auto* probe = box->AddComponent<VisibilityProbe>();
  driver.Step();
  EXPECT_EQ(probe->visible, 1);
  EXPECT_TRUE(box->GetComponent<MeshRenderer>()->isVisible());
  EXPECT_FALSE(line->isVisible());
  // The line now runs from z = -20 to 20, so its bounds enclose the camera. The probe hears this
  // as a second visible call with no invisible one between, because its count adds up all
  // renderers on the object.
  line->SetPosition(1, {0, 0, 20});
  driver.Step();
  EXPECT_EQ(probe->visible, 2);
}

// Only renderers someone listens to or reads are tested every frame; the others must still
// answer as if they had been.
struct InheritedProbe : VisibilityProbe {};

TEST_F(VisibilityTest, RenderersNobodyWatchedAnswerAsIfTestedEveryFrame) {
  MakeCamera({0, 0, 0});
  GameObject* read = MakeBox({0, 0, 10});
  GameObject* heardLate = MakeBox({0, 0, 10});
  GameObject* inherited = MakeBox({0, 0, -10});
  auto* inheritedProbe = inherited->AddComponent<InheritedProbe>();
  // Two passes run before anyone reads or listens to the first two boxes, so what they answer
  // later cannot come from having been followed.
  driver.RunFrames(2);

  auto* renderer = read->GetComponent<MeshRenderer>();
  EXPECT_TRUE(renderer->isVisible()) << "first read tests on the spot";
  read->transform().SetPosition({0, 0, -10});
  driver.Step();
  EXPECT_FALSE(renderer->isVisible()) << "read once, followed from then on";

  // Already in view when the listener arrives: no change, so nothing until it leaves.
  auto* late = heardLate->AddComponent<VisibilityProbe>();
  // The box was in view before the probe was added. Reporting it now would be a change that never
  // happened.
  driver.Step();
  EXPECT_EQ(late->visible, 0);
  heardLate->transform().SetPosition({0, 0, -10});
  driver.Step();
  EXPECT_EQ(late->invisible, 1);

  EXPECT_EQ(inheritedProbe->visible, 0);
  inherited->transform().SetPosition({0, 0, 10});
  driver.Step();
  EXPECT_EQ(inheritedProbe->visible, 1) << "a hook overridden in a base class is heard";
}

// Renderers that change together report in the order they were switched on, however late
// someone started listening; one a pass found switched off goes to the back when it returns.
struct OrderProbe : Behaviour {
  std::vector<std::string>* log = nullptr;
  void OnBecameVisible() override { log->push_back(name()); }
};

TEST_F(VisibilityTest, ChangesArriveInTheOrderRenderersWereSwitchedOn) {
  MakeCamera({0, 0, 0});
  std::vector<std::string> log;
  GameObject* boxes[] = {MakeBox({0, 0, -10}), MakeBox({2, 0, -10}), MakeBox({-2, 0, -10})};
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) boxes[i]->SetName(names[i]);
  // Listeners are added as C, A, B with a frame between each, so the expected A, B, C can only
  // come from the renderers.
  for (int i : {2, 0, 1}) {
    boxes[i]->AddComponent<OrderProbe>()->log = &log;
    driver.Step();
  }
  // Keeps each box's x, moves all of them in depth and runs one frame, so every change falls in
  // the same pass.
  auto moveAll = [&](float z) {
    for (GameObject* g : boxes) g->transform().SetPosition({g->transform().position().x, 0, z});
    driver.Step();
  };
  moveAll(10);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));

  log.clear();
  moveAll(-10);
  auto* a = boxes[0]->GetComponent<MeshRenderer>();
  auto* b = boxes[1]->GetComponent<MeshRenderer>();
  a->SetEnabled(false);
  // This pass finds A switched off, which costs A its place. B is off only between passes and
  // keeps its own, giving B, C, A.
  driver.Step();
  a->SetEnabled(true);
  b->SetEnabled(false);  // off and on within a frame: no pass saw it off
  b->SetEnabled(true);
  driver.Step();
  moveAll(10);
  EXPECT_EQ(log, (std::vector<std::string>{"B", "C", "A"}));
}

// A renderer nobody followed, read after being switched since the last pass, answers what
// that pass found.
TEST_F(VisibilityTest, FirstReadAfterASwitchAnswersForTheLastPass) {
  MakeCamera({0, 0, 0});
  // The switches in since are applied after the pass and before the first read. The list must not
  // be empty, because its last entry is the state expected after the next pass.
  struct Case {
    const char* what;
    bool onAtPass;
    std::vector<bool> since;
    bool visible;
  };
  const Case cases[] = {
      {"on at the pass, off since", true, {false}, true},
      {"off at the pass, on since", false, {true}, false},
      {"on at the pass, off and on again", true, {false, true}, true},
      {"off at the pass, on and off again", false, {true, false}, false},
  };
  for (const Case& c : cases) {
    // Each round takes a new box, since reading isVisible() makes a renderer followed and would
    // spoil the first read of the next round.
    auto* renderer = MakeBox({0, 0, 10})->GetComponent<MeshRenderer>();
    renderer->SetEnabled(c.onAtPass);
    driver.Step();
    for (bool on : c.since) renderer->SetEnabled(on);
    EXPECT_EQ(renderer->isVisible(), c.visible) << c.what;
    driver.Step();
    EXPECT_EQ(renderer->isVisible(), c.since.back()) << c.what << ", after the next pass";
  }
}

// No frame runs in this test: main() must reflect tags, enabled flags and active objects at the
// moment of the call, and returns null when nothing qualifies.
TEST_F(VisibilityTest, MainCameraIsTheFirstEnabledTaggedOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera({0, 0, 0}, Quaternion::Identity(), false);
  Camera* first = MakeCamera({1, 0, 0});
  Camera* second = MakeCamera({2, 0, 0});
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  untagged->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), untagged);
}

// Camera at the origin looking along +Z, 60 degrees vertically, square view, 0.3 to 100.
struct FrustumTest : VisibilityTest {
  Camera* cam = nullptr;
  FrustumTest() {
    cam = MakeCamera({0, 0, 0});
    // A fixed aspect makes the view square whatever the screen size, so one edge value serves both
    // left and top.
    cam->SetAspect(1);
  }
};

TEST_F(FrustumTest, PlanesAndBoxesAgreeOnEdgeCases) {
  // About 5.77. A box of size 1 centred on it straddles the edge, while one moved 1 further out
  // has its near side at about 6.27, clear even of the wider view of 6.06 at its back face.
  const float edge = 10 * std::tan(30 * Mathf::Deg2Rad);  // half the view at depth 10
  struct Case {
    const char* what;
    bool orthographic;
    Bounds box;
    bool inside;
  };
  // Touching counts as inside: a point at exactly 0.3 passes and one at 0.2 does not. Near the far
  // plane, a box at 100.4 begins at 99.9 and is kept, while one at 101 begins at 100.5. The box
  // that holds the camera has all its corners out of view, so testing corners alone would lose it.
  const Case cases[] = {
      {"ahead", false, {{0, 0, 10}, {1, 1, 1}}, true},
      {"behind", false, {{0, 0, -10}, {1, 1, 1}}, false},
      {"beyond far", false, {{0, 0, 101}, {1, 1, 1}}, false},
      {"straddles far", false, {{0, 0, 100.4f}, {1, 1, 1}}, true},
      {"a point on the near plane", false, {{0, 0, 0.3f}, {}}, true},
      {"a point before the near plane", false, {{0, 0, 0.2f}, {}}, false},
      {"crosses the left edge", false, {{-edge, 0, 10}, {1, 1, 1}}, true},
      {"clear of the left edge", false, {{-edge - 1, 0, 10}, {1, 1, 1}}, false},
      {"clear of the top edge", false, {{0, edge + 1, 10}, {1, 1, 1}}, false},
      {"holds the camera", false, {{0, 0, 0}, {500, 500, 500}}, true},
      {"flat plane in view", false, {{0, -1, 10}, {4, 0, 4}}, true},
      // The plane-by-plane test cannot reject a box outside a corner but inside each plane.
      {"just off a corner (conservative)", false, {{-edge - 0.6f, edge + 0.6f, 10}, {1, 1, 1}}, true},
      {"orthographic inside", true, {{4.4f, 0, 10}, {1, 1, 1}}, true},
      {"orthographic beside", true, {{5.6f, 0, 10}, {1, 1, 1}}, false},
      {"orthographic behind", true, {{0, 0, -1}, {1, 1, 1}}, false},
  };
  for (const Case& c : cases) {
    // Set in every round because the cases share one camera.
    cam->SetOrthographic(c.orthographic);
    auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
    EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.inside) << c.what;
  }
}

TEST_F(FrustumTest, PlanesFollowTheCameraPose) {
  cam->transform().SetPositionAndRotation({5, 0, 5}, Quaternion::Euler(0, 90, 0));  // looks along +X
  auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
  EXPECT_TRUE(GeometryUtility::TestPlanesAABB(planes, {{15, 0, 5}, {1, 1, 1}}));
  // This box is 10 units to the side at depth 0, where a camera still looking along +Z would have
  // seen it straight ahead.
  EXPECT_FALSE(GeometryUtility::TestPlanesAABB(planes, {{5, 0, 15}, {1, 1, 1}}));
  // Callers index the planes by position: 4 is near and 5 is far. Measured from x = 5 they lie at
  // 5 + 0.3 and 5 + 100.
  EXPECT_NEAR(planes[4].GetDistanceToPoint({5.3f, 0, 5}), 0, 1e-5f);  // near plane 0.3 ahead
  EXPECT_NEAR(planes[5].GetDistanceToPoint({105, 0, 5}), 0, 1e-4f);
}

// A portrait screen of 1080 by 1920, set here for each test because one of them changes it. The
// camera's aspect is left unset so that it follows the screen.
struct ProjectionTest : VisibilityTest {
  Camera* cam = nullptr;
  ProjectionTest() {
    Screen::SetSize(1080, 1920);
    cam = MakeCamera({0, 0, 0});
  }
};

TEST_F(ProjectionTest, WorldToScreenPointAheadAndBehind) {
  // Half the view height per unit of depth; multiplied by the aspect it gives half the width. At
  // depth 10 these are about 5.77 and 3.25.
  const float t = std::tan(30 * Mathf::Deg2Rad);
  const float aspect = 1080.0f / 1920.0f;
  struct Case {
    const char* what;
    Vector3 world;
    Vector3 screen;
  };
  // Pixels count from the bottom-left corner and z is the distance ahead of the camera. Half of
  // the half-height below the centre gives 960 - 480 = 480.
  const Case cases[] = {
      {"centre", {0, 0, 10}, {540, 960, 10}},
      {"top edge", {0, 10 * t, 10}, {540, 1920, 10}},
      {"right edge", {10 * t * aspect, 0, 10}, {1080, 960, 10}},
      {"bottom-left quarter", {-5 * t * aspect, -5 * t, 10}, {270, 480, 10}},
      // Behind the camera the projection mirrors: above becomes below, and z is negative.
      {"behind, above", {0, 5 * t, -10}, {540, 480, -10}},
  };
  for (const Case& c : cases) {
    Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.what;
    EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.what;
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f) << c.what;
    // Only points ahead of the camera are taken back to the world.
    if (c.screen.z > 0) {
      Vector3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR(Vector3::Distance(back, c.world), 0, 1e-3f) << c.what;
    }
  }
  // In the camera's own plane the point stays finite.
  Vector3 beside = cam->WorldToViewportPoint({1, 0, 0});
  EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
}

TEST_F(ProjectionTest, ViewportFollowsPoseLensAndScreen) {
  cam->transform().SetPositionAndRotation({0, 10, 0}, Quaternion::Euler(90, 0, 0));  // looking straight down
  Vector3 v = cam->WorldToViewportPoint({0, 0, 0});
  EXPECT_NEAR(v.x, 0.5f, 1e-5f);
  EXPECT_NEAR(v.y, 0.5f, 1e-5f);
  EXPECT_NEAR(v.z, 10, 1e-4f);

  cam->transform().SetPositionAndRotation({}, Quaternion::Identity());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(5);
  // The orthographic size is half the view height, so 1 unit up is 1 / 10 of the view: 0.5 + 0.1 =
  // 0.6. The half width is 5 * 0.5625 = 2.8125, which puts x at about 0.856. Depth plays no part
  // in either.
  v = cam->WorldToViewportPoint({2, 1, 5});
  EXPECT_NEAR(v.y, 0.6f, 1e-5f);
  EXPECT_NEAR(v.x, 0.5f + 0.5f * 2 / (5 * 1080.0f / 1920.0f), 1e-5f);

  Screen::SetSize(1920, 1080);  // the aspect follows the screen unless it was set
  EXPECT_NEAR(cam->aspect(), 1920.0f / 1080.0f, 1e-6f);
  cam->SetAspect(1);
  EXPECT_FLOAT_EQ(cam->aspect(), 1);
  // Sizes below 1 are raised to 1, so the ratio of width to height never divides by zero.
  Screen::SetSize(0, -5);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
}

}  // namespace
