// The hit test behind every press: what a tap at a point reaches, and where a control lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAccess.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"
#include "support/TwoButtonScreen.h"

namespace {

using namespace Platform;

// The cast gives null both when the point reaches no control and when it reaches one that is not a
// Button, so a null result does not tell the two apart.
Button* ButtonAt(const std::vector<UiElement>& elements, Vector2 point) {
  return dynamic_cast<Button*>(UiHitTest::ControlAt(elements, point));
}
std::vector<UiElement> CollectUi(Engine& engine) { return UiHitTest::Collect(engine); }

// At takes y from the bottom, as the layout does, and turns it over on a screen 300 high: At(160,
// 100) asks for window point (160, 200). It collects the elements anew on each call, so a change
// to the scene shows without a driver step.
struct UiSceneTest : Tests::TwoButtonScreen {
  // Window pixels have their origin at the top left.
  Button* At(float x, float yFromBottom) { return ButtonAt(CollectUi(engine), {x, 300 - yFromBottom}); }
};

TEST_F(UiSceneTest, ElementsComeInDrawingOrderWithWindowCorners) {
  auto elements = CollectUi(engine);
  ASSERT_EQ(elements.size(), 4u);
  EXPECT_EQ(elements[0].graphic->gameObject().name(), "LowerButton") << "the lower sorting order first";
  EXPECT_EQ(elements[1].graphic->gameObject().name(), "Back");
  EXPECT_EQ(elements[2].graphic->gameObject().name(), "Front");
  EXPECT_EQ(elements[3].graphic->gameObject().name(), "Label") << "children over their parents";
  // Back spans x 0..200 and y 50..150 from the bottom: window rows 150..250.
  const ScreenQuad& q = elements[1].quad;
  // Corner 0 is the bottom left and corner 2 the top right. With y turned over, the bottom edge at
  // 50 becomes row 250 and the top edge at 150 becomes row 150.
  EXPECT_NEAR(q[0].x, 0, 1e-3f);
  EXPECT_NEAR(q[0].y, 250, 1e-3f);
  EXPECT_NEAR(q[2].x, 200, 1e-3f);
  EXPECT_NEAR(q[2].y, 150, 1e-3f);
  EXPECT_NEAR(elements[1].scale, 1, 1e-4f);

  back->transform().SetLocalScale({2, 2, 1});  // a pop animation doubles it
  // The elements collected earlier are a snapshot with the old scale, so they are collected again.
  EXPECT_NEAR(CollectUi(engine)[1].scale, 2, 1e-4f);
}

TEST_F(UiSceneTest, TapsReachTheTopmostTarget) {
  // Back spans this point as well, so the answer also shows that the later drawn Front wins.
  EXPECT_EQ(At(160, 100), front) << "through the label, which takes no taps";
  EXPECT_EQ(At(50, 100), back);
  EXPECT_EQ(At(300, 250), lowerButton) << "only the lower canvas is there";
  lower->gameObject().SetActive(false);
  EXPECT_EQ(At(300, 250), nullptr);
  lower->gameObject().SetActive(true);
  // The object stays active here and just its Canvas component is off, which must take the button
  // out of reach just the same.
  lower->SetEnabled(false);
  EXPECT_EQ(At(300, 250), nullptr) << "a disabled canvas hides what is below it";
}

TEST_F(UiSceneTest, ADisabledButtonStillSwallowsTheTap) {
  front->SetInteractable(false);
  // The hit test still answers with the disabled button, so Back underneath does not get the tap.
  // The refusal comes later, in Press, which returns false and runs no listener.
  EXPECT_EQ(At(160, 100), front);
  int clicks = 0;
  front->onClick().AddListener([&] { ++clicks; });
  EXPECT_FALSE(At(160, 100)->Press());
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiSceneTest, HiddenOrPassThroughElementsLetTapsBelow) {
  // The lambdas reach front through the fixture and read it when they are called, not when the
  // table is built. That lets the loop point front at a new button before it runs the change.
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"inactive object", [&] { front->gameObject().SetActive(false); }},
      {"disabled image", [&] { front->GetComponent<Image>()->SetEnabled(false); }},
      {"no raycast target", [&] { front->GetComponent<Image>()->SetRaycastTarget(false); }},
      {"group lets taps through", [&] { front->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
  };
  // Each change in its own scene.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine other;
    HeadlessDriver otherDriver{other};
    Screen::SetSize(400, 300);
    auto* root = GameObject::Create("Canvas")->AddComponent<Canvas>();
    // Both buttons have the same rectangle and Over is made last, so without the change the tap
    // would go to Over.
    Button* under = MakeButton("Under", &root->transform(), {100, 100}, {200, 100});
    Button* over = MakeButton("Over", &root->transform(), {100, 100}, {200, 100});
    otherDriver.Step();
    // Must come before the change, or the lambda would act on the fixture's own Front and leave
    // this scene as it was.
    front = over;
    c.change();
    // The point is given in window pixels without the help of At: 100 from the bottom of 300 is
    // row 200.
    EXPECT_EQ(ButtonAt(CollectUi(other), {100, 200}), under);
  }
}

TEST_F(UiSceneTest, WorldCanvasElementsBehindTheCameraAreLeftOut) {
  auto* cam = GameObject::Create("Cam");
  // The world canvas is projected through the main camera, which is found by this tag.
  cam->SetTag(std::string(Camera::kMainCameraTag));
  cam->AddComponent<Camera>();
  auto* world = GameObject::Create("WorldLabel")->AddComponent<Canvas>();
  world->SetRenderMode(RenderMode::WorldSpace);
  auto* r = world->GetComponent<RectTransform>();
  r->SetSizeDelta({1, 1});
  world->gameObject().AddComponent<Image>();
  // The camera is left at its starting place, and z 5 is in front of it while z -5 is behind. In
  // front, the canvas adds a fifth element to the screen's four; behind, it must add none.
  world->transform().SetPosition({0, 0, 5});
  auto elements = CollectUi(engine);
  ASSERT_EQ(elements.size(), 5u);
  ASSERT_EQ(elements[1].graphic->gameObject().name(), "WorldLabel") << "sorting order 0, after the lower canvas";
  ScreenQuad q = elements[1].quad;
  // The midpoint of two opposite corners is the centre of the quad, and 200 is half of the 400
  // pixel width.
  EXPECT_NEAR((q[0].x + q[2].x) / 2, 200, 0.5f) << "in front of the camera: mid-screen";
  world->transform().SetPosition({0, 0, -5});
  EXPECT_EQ(CollectUi(engine).size(), 4u);
}

TEST_F(UiSceneTest, APanelShrunkToNothingHoldsNoPoint) {
  // A closed panel over the whole screen at scale 0, as the pop animations leave them.
  auto* panel = MakeButton("ClosedPanel", &canvas->transform(), {200, 150}, {400, 300});
  // The panel is made after Back and Front under the same canvas, so at full size it lies over
  // both. At scale 0 its corners fall together at (200, 150), the very point tested second.
  panel->transform().SetLocalScale({0, 0, 1});
  EXPECT_EQ(At(160, 100), front) << "the closed panel swallows nothing";
  EXPECT_EQ(At(200, 150), front);
  panel->transform().SetLocalScale({1, 0, 1});  // a line
  EXPECT_EQ(At(50, 100), back);
  panel->transform().SetLocalScale({1, 1, 1});
  EXPECT_EQ(At(50, 100), panel) << "open, it covers the screen";
  // Zero wide and centred on x 50, so the tapped point lies exactly on it. A test that merely
  // compared the point with the edges, both included, would count it as a hit.
  auto* flat = Element("Flat", &canvas->transform(), {50, 100}, {0, 50});
  flat->gameObject().AddComponent<Image>();
  panel->gameObject().SetActive(false);
  EXPECT_EQ(At(50, 100), back) << "a rectangle of no width holds no point either";
}

TEST_F(UiSceneTest, AControlIsReachedWhenNothingCoversItsCentre) {
  front->GetComponent<RectTransform>()->SetAnchoredPosition({175, 100});  // over Back's right part only
  // QuadOf answers with an optional, since a control that is not showing has no place on the
  // screen, as the inactive canvas shows at the end.
  std::optional<ScreenQuad> quad = UiHitTest::QuadOf(*back->GetComponent<RectTransform>());
  ASSERT_TRUE(quad);
  Vector2 centre = UiHitTest::Centre(*quad);
  EXPECT_NEAR(centre.x, 100, 1e-3f);
  EXPECT_NEAR(centre.y, 200, 1e-3f) << "window rows from the top";
  EXPECT_TRUE(UiHitTest::Reaches(engine, *back)) << "Front covers only Back's right part";
  EXPECT_TRUE(UiHitTest::Reaches(engine, *front));
  // Reaches asks about the centre alone. LowerButton can still be tapped at (300, 250), where the
  // upper canvas has nothing.
  EXPECT_FALSE(UiHitTest::Reaches(engine, *lowerButton)) << "the upper canvas covers its centre";

  front->transform().SetLocalScale({3, 3, 1});  // grown over Back's centre
  EXPECT_FALSE(UiHitTest::Reaches(engine, *back));
  front->transform().SetLocalScale({0, 0, 1});
  EXPECT_FALSE(UiHitTest::Reaches(engine, *front)) << "shrunk to nothing, it cannot be tapped";
  EXPECT_TRUE(UiHitTest::Reaches(engine, *back));
  canvas->gameObject().SetActive(false);
  EXPECT_FALSE(UiHitTest::Reaches(engine, *back));
  EXPECT_FALSE(UiHitTest::QuadOf(*back->GetComponent<RectTransform>()));
  EXPECT_TRUE(UiHitTest::Reaches(engine, *lowerButton));
}

// By path, UiAccess presses only what a tap would reach, and a path that leads nowhere or to
// the wrong kind of object answers false or nothing.
TEST_F(UiSceneTest, UiAccessPressesByPathOnlyWhatATapWouldReach) {
  // The counters show whether a press really ran the listeners, beyond what the return value
  // claims.
  int backPresses = 0, lowerPresses = 0;
  back->onClick().AddListener([&] { ++backPresses; });
  lowerButton->onClick().AddListener([&] { ++lowerPresses; });
  front->GetComponent<RectTransform>()->SetAnchoredPosition({175, 100});  // over Back's right part only
  EXPECT_TRUE(UiAccess::Press("Canvas/Back"));
  EXPECT_FALSE(UiAccess::Press("Lower/LowerButton")) << "the upper canvas covers it";
  EXPECT_EQ(backPresses, 1);
  EXPECT_EQ(lowerPresses, 0);
  front->transform().SetLocalScale({3, 3, 1});  // grown over Back's centre
  EXPECT_FALSE(UiAccess::Reachable("Canvas/Back"));
  EXPECT_FALSE(UiAccess::Press("Canvas/Back"));
  // Interactable and Reachable answer different questions: being covered at the centre changes the
  // second and not the first.
  EXPECT_TRUE(UiAccess::Interactable("Canvas/Back")) << "it still takes input where it shows";
  EXPECT_TRUE(UiAccess::Press("Canvas/Front"));
  EXPECT_EQ(backPresses, 1);

  UiQuery::Find<Text>("Canvas/Front/Label")->SetText("Go");
  EXPECT_EQ(UiAccess::ReadText("Canvas/Front/Label"), "Go");
  EXPECT_FALSE(UiAccess::Press("Canvas/Front/Label")) << "not a button";
  EXPECT_FALSE(UiAccess::Type("Canvas/Front", "x")) << "not a field";
  EXPECT_FALSE(UiAccess::Fill("Canvas/Front/Label"));
  EXPECT_NEAR(UiAccess::Scale("Canvas/Front")->x, 3, 1e-6f);
  // Four ways to lead nowhere: a missing child, a missing root, a second Back where there is one,
  // and a child position past the end.
  for (const char* nowhere : {"Canvas/Nowhere", "Nowhere", "Canvas/Back[1]", "Canvas/[9]"}) {
    EXPECT_FALSE(UiAccess::Press(nowhere)) << nowhere;
    EXPECT_FALSE(UiAccess::Visible(nowhere)) << nowhere;
    EXPECT_FALSE(UiAccess::ReadText(nowhere)) << nowhere;
    EXPECT_FALSE(UiAccess::Scale(nowhere)) << nowhere;
  }
  canvas->gameObject().SetActive(false);
  EXPECT_FALSE(UiAccess::Visible("Canvas/Back"));
  EXPECT_TRUE(UiAccess::Press("Lower/LowerButton")) << "nothing covers it now";
  EXPECT_EQ(lowerPresses, 1);
}

}  // namespace
