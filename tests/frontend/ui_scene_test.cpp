/*
 * Builds small canvases in a headless engine, collects them with CollectUi and checks the drawing
 * order, the window corners and the button a tap reaches. The fixture lays out its elements and
 * steps the driver once; tests then change the scene and collect again to see the effect. Layout
 * counts y up from the bottom of a 300 pixel high screen while quads and taps count it down from
 * the top, so At flips y before it asks ButtonAt. The last test works without the fixture and
 * measures the shape FilledShape leaves of a partly filled image.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/UiScene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace Platform;
using Frontend::ButtonAt;
using Frontend::CollectUi;
using Frontend::FilledShape;

// A 400 x 300 screen with two overlapping buttons (the later one on top), a label over the
// top one that lets taps through, and a second canvas drawn below the first.
struct UiSceneTest : ::testing::Test {
  UiSceneTest() {
    Screen::SetSize(400, 300);
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    // Puts this canvas above the one created later, which keeps the default order of 0; creation
    // order alone would not show that sorting decides.
    canvas->SetSortingOrder(5);
    back = MakeButton("Back", &canvas->transform(), {100, 100}, {200, 100});
    front = MakeButton("Front", &canvas->transform(), {150, 100}, {100, 100});
    auto* label = Element("Label", &front->transform(), {150, 100}, {100, 40});
    label->gameObject().AddComponent<Text>()->SetRaycastTarget(false);
    lower = GameObject::Create("Lower")->AddComponent<Canvas>();
    lowerButton = MakeButton("LowerButton", &lower->transform(), {200, 150}, {400, 300});
    driver.Step();  // canvases fit the screen
  }
  static RectTransform* Element(const char* name, Transform* parent, Vector2 centreFromBottomLeft, Vector2 size) {
    auto* r = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    // With both anchors on the parent's bottom-left corner, the size delta is the plain size and
    // the position counts from that corner, not from the screen's, for nested elements too.
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(centreFromBottomLeft);
    return r;
  }
  static Button* MakeButton(const char* name, Transform* parent, Vector2 centre, Vector2 size) {
    auto* r = Element(name, parent, centre, size);
    // The Image is the graphic that CollectUi lists and that takes the tap; a Button whose image
    // is disabled is passed over.
    r->gameObject().AddComponent<Image>();
    return r->gameObject().AddComponent<Button>();
  }
  // Window pixels have their origin at the top left.
  Button* At(float x, float yFromBottom) { return ButtonAt(CollectUi(engine, 300), {x, 300 - yFromBottom}); }

  // Declared before the driver, which is built from it, and before the constructor body creates
  // any objects.
  Engine engine;
  HeadlessDriver driver{engine};
  Canvas *canvas = nullptr, *lower = nullptr;
  Button *back = nullptr, *front = nullptr, *lowerButton = nullptr;
};

TEST_F(UiSceneTest, ElementsComeInDrawingOrderWithWindowCorners) {
  auto elements = CollectUi(engine, 300);
  ASSERT_EQ(elements.size(), 4u);
  EXPECT_EQ(elements[0].graphic->gameObject().name(), "LowerButton") << "the lower sorting order first";
  EXPECT_EQ(elements[1].graphic->gameObject().name(), "Back");
  EXPECT_EQ(elements[2].graphic->gameObject().name(), "Front");
  EXPECT_EQ(elements[3].graphic->gameObject().name(), "Label") << "children over their parents";
  // Back spans x 0..200 and y 50..150 from the bottom: window rows 150..250.
  const Frontend::ScreenQuad& q = elements[1].quad;
  // Corner 0 is the bottom left and corner 2 the top right, so the window y falls from 250 to 150
  // between them.
  EXPECT_NEAR(q[0].x, 0, 1e-3f);
  EXPECT_NEAR(q[0].y, 250, 1e-3f);
  EXPECT_NEAR(q[2].x, 200, 1e-3f);
  EXPECT_NEAR(q[2].y, 150, 1e-3f);
  EXPECT_NEAR(elements[1].scale, 1, 1e-4f);

  back->transform().SetLocalScale({2, 2, 1});  // a pop animation doubles it
  EXPECT_NEAR(CollectUi(engine, 300)[1].scale, 2, 1e-4f);
}

TEST_F(UiSceneTest, TapsReachTheTopmostTarget) {
  EXPECT_EQ(At(160, 100), front) << "through the label, which takes no taps";
  // Front starts at x 100, so only Back and the full-screen lower button hold this point.
  EXPECT_EQ(At(50, 100), back);
  EXPECT_EQ(At(300, 250), lowerButton) << "only the lower canvas is there";
  lower->gameObject().SetActive(false);
  EXPECT_EQ(At(300, 250), nullptr);
  // The object is switched on again first, so that the next check sees the disabled canvas
  // component alone.
  lower->gameObject().SetActive(true);
  lower->SetEnabled(false);
  EXPECT_EQ(At(300, 250), nullptr) << "a disabled canvas hides what is below it";
}

// A panel frame has no graphic; the window gives it a backdrop, drawn below what it holds,
// that takes no taps.
TEST_F(UiSceneTest, AFrameGetsABackdropThatTakesNoTaps) {
  auto* panel = Element("levelCompletePanel", &canvas->transform(), {200, 150}, {400, 300});
  auto* frame = Element("frame", &panel->transform(), {200, 150}, {300, 200});
  Element("spacer", &frame->transform(), {200, 150}, {10, 10});  // no graphic, no backdrop
  // The frame's bottom-left corner is at (50, 50), so (250, 150) inside it comes to (300, 200).
  auto* inside = MakeButton("Inside", &frame->transform(), {250, 150}, {40, 40});  // at (300, 200) on screen
  driver.Step();
  std::vector<Frontend::UiElement> elements = CollectUi(engine, 300);
  auto at = [&](const GameObject& g) {
    return std::find_if(elements.begin(), elements.end(), [&](const Frontend::UiElement& e) { return e.object == &g; });
  };
  auto backdrop = at(frame->gameObject());
  ASSERT_NE(backdrop, elements.end());
  EXPECT_EQ(backdrop->graphic, nullptr);
  // Both iterators point into the same list, so the smaller one is drawn earlier and lies
  // underneath.
  EXPECT_LT(backdrop, at(inside->gameObject()));
  EXPECT_EQ(at(panel->gameObject()), elements.end());
  EXPECT_EQ(At(300, 200), inside);
  // The point is within the frame, whose left edge is at 50, and short of Front, which starts at
  // 100.
  EXPECT_EQ(At(60, 100), back) << "the backdrop lets the tap through to what lies below";
}

TEST_F(UiSceneTest, ADisabledButtonStillSwallowsTheTap) {
  front->SetInteractable(false);
  // ButtonAt still returns the disabled button, so Back below gets nothing; it is Press that
  // refuses and keeps the listener from running.
  EXPECT_EQ(At(160, 100), front);
  int clicks = 0;
  front->onClick().AddListener([&] { ++clicks; });
  EXPECT_FALSE(At(160, 100)->Press());
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiSceneTest, HiddenOrPassThroughElementsLetTapsBelow) {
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
    // A fresh engine for each pass keeps one change from leaking into the next; the objects
    // created below belong to it, as CollectUi(other) finds them.
    Engine other;
    HeadlessDriver otherDriver{other};
    Screen::SetSize(400, 300);
    auto* root = GameObject::Create("Canvas")->AddComponent<Canvas>();
    Button* under = MakeButton("Under", &root->transform(), {100, 100}, {200, 100});
    // Same place and size as Under, but created later and so on top: without the change the tap
    // would reach Over.
    Button* over = MakeButton("Over", &root->transform(), {100, 100}, {200, 100});
    otherDriver.Step();
    // The lambdas read the fixture's front when they are called, not when the table is built, so
    // this line has to come before the change for it to act on this scene's button.
    front = over;
    c.change();
    EXPECT_EQ(ButtonAt(CollectUi(other, 300), {100, 200}), under);
  }
}

TEST_F(UiSceneTest, WorldCanvasElementsBehindTheCameraAreLeftOut) {
  auto* cam = GameObject::Create("Cam");
  cam->SetTag(std::string(Camera::kMainCameraTag));
  cam->AddComponent<Camera>();
  auto* world = GameObject::Create("WorldLabel")->AddComponent<Canvas>();
  world->SetRenderMode(RenderMode::WorldSpace);
  // The Canvas brought its RectTransform along, so it is fetched here and not added.
  auto* r = world->GetComponent<RectTransform>();
  r->SetSizeDelta({1, 1});
  world->gameObject().AddComponent<Image>();
  // The camera stays at the origin and looks along positive z, so 5 is in front of it and -5
  // behind.
  world->transform().SetPosition({0, 0, 5});
  auto elements = CollectUi(engine, 300);
  // The fixture's four elements and this one.
  ASSERT_EQ(elements.size(), 5u);
  ASSERT_EQ(elements[1].graphic->gameObject().name(), "WorldLabel") << "sorting order 0, after the lower canvas";
  Frontend::ScreenQuad q = elements[1].quad;
  // The mean of two opposite corners is the centre, half of the 400 pixel width.
  EXPECT_NEAR((q[0].x + q[2].x) / 2, 200, 0.5f) << "in front of the camera: mid-screen";
  world->transform().SetPosition({0, 0, -5});
  EXPECT_EQ(CollectUi(engine, 300).size(), 4u);
}

// Area of a convex quad, or of a fan of triangles from its first point.
float Area(const std::vector<Vector2>& p, bool fan) {
  // Half the cross product of two edges; the absolute value makes the winding irrelevant.
  auto triangle = [](Vector2 a, Vector2 b, Vector2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  };
  float area = 0;
  // A fan of n points has n - 2 triangles, and fewer than three points add up to 0. The other
  // branch needs exactly four corners.
  if (fan)
    for (std::size_t i = 1; i + 1 < p.size(); ++i) area += triangle(p[0], p[i], p[i + 1]);
  else
    area = triangle(p[0], p[1], p[2]) + triangle(p[0], p[2], p[3]);
  return area;
}

TEST(FilledShape, CoversTheFilledShareOfTheImage) {
  Engine engine;
  auto* image = GameObject::Create("Image")->AddComponent<Image>();
  Frontend::ScreenQuad quad{Vector2{0, 100}, Vector2{0, 0}, Vector2{100, 0}, Vector2{100, 100}};  // 100 x 100
  struct Case {
    FillMethod method;
    // Horizontal fills start at the left for 0 and the right for 1, vertical ones at the bottom
    // for 0 and the top for 1.
    int origin;
    float amount;
    // A quarter filled from the left covers x 0 to 25, so (10, 50) is in and (40, 50) out. Three
    // quarters clockwise from the bottom leave only the lower right, where (80, 80) lies.
    Vector2 inside, outside;  // window pixels
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {10, 50}, {40, 50}},
      {FillMethod::Horizontal, 1, 0.25f, {90, 50}, {60, 50}},
      {FillMethod::Vertical, 0, 0.5f, {50, 90}, {50, 10}},
      {FillMethod::Vertical, 1, 0.5f, {50, 10}, {50, 90}},
      {FillMethod::Radial360, 0, 0.25f, {20, 80}, {80, 80}},  // bottom, clockwise: the lower-left quarter
      {FillMethod::Radial360, 0, 0.75f, {50, 10}, {80, 80}},
      {FillMethod::Radial90, 0, 0.5f, {20, 20}, {80, 80}},    // from the bottom-left corner, upper half first
      {FillMethod::Radial180, 0, 0.5f, {20, 60}, {80, 60}},   // from the bottom edge, left quarter first
  };
  image->SetType(ImageType::Filled);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(c.amount);
    auto shape = FilledShape(*image, quad);
    bool fan = c.method != FillMethod::Horizontal && c.method != FillMethod::Vertical;
    // The full image is 10000 square pixels, and the tolerance is 2% of that whatever the amount.
    EXPECT_NEAR(Area(shape, fan), 10000 * c.amount, 10000 * 0.02f);
    auto contains = [&](Vector2 p) {
      if (!fan) return Frontend::QuadContains({shape[0], shape[1], shape[2], shape[3]}, p);
      // Tests the fan one triangle at a time, repeating the last corner because QuadContains takes
      // four.
      for (std::size_t i = 1; i + 1 < shape.size(); ++i)
        if (Frontend::QuadContains({shape[0], shape[i], shape[i + 1], shape[i + 1]}, p)) return true;
      return false;
    };
    EXPECT_TRUE(contains(c.inside));
    EXPECT_FALSE(contains(c.outside));
  }
  image->SetFillAmount(0);
  EXPECT_TRUE(FilledShape(*image, quad).empty());
  // The fill amount is still 0 here, so the full area shows that a simple image ignores it.
  image->SetType(ImageType::Simple);
  EXPECT_NEAR(Area(FilledShape(*image, quad), false), 10000, 1e-2f) << "a simple image shows whole";
}

}  // namespace
