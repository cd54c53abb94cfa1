/*
 * Checks how the scene's canvases become a list of drawable elements and how a partly filled image
 * becomes a polygon. The first test builds a panel, a frame and a button over the fixture's
 * two-button screen, steps the engine once, then inspects the collected list and hit-tests points
 * against it. The second sets fill settings on one image and checks the area and position of each
 * resulting shape.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/UiScene.h"
#include "platform/ui/Button.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TwoButtonScreen.h"

namespace {

using namespace Platform;
using Frontend::CollectUi;
using Frontend::FilledShape;

// At flips a height measured from the bottom against a 300-pixel-high window, and collects the
// elements anew on each call, so a tap is tested against the scene as it stands.
struct UiSceneTest : Tests::TwoButtonScreen {
  // Window pixels have their origin at the top left.
  Selectable* At(float x, float yFromBottom) { return UiHitTest::ControlAt(CollectUi(engine), {x, 300 - yFromBottom}); }
};

// A panel frame has no graphic; the window gives it a backdrop, drawn below what it holds,
// that takes no taps.
TEST_F(UiSceneTest, AFrameGetsABackdropThatTakesNoTaps) {
  auto* panel = Element("levelCompletePanel", &canvas->transform(), {200, 150}, {400, 300});
  // Centred in the 400 x 300 panel, the frame spans x 50 to 350 and y 50 to 250 from the bottom,
  // so the tap at (60, 100) below lands on it but misses the button inside.
  auto* frame = Element("frame", &panel->transform(), {200, 150}, {300, 200});
  Element("spacer", &frame->transform(), {200, 150}, {10, 10});  // no graphic, no backdrop
  auto* inside = MakeButton("Inside", &frame->transform(), {250, 150}, {40, 40});  // at (300, 200) on screen
  driver.Step();
  std::vector<Frontend::UiElement> elements = CollectUi(engine);
  auto at = [&](const GameObject& g) {
    return std::find_if(elements.begin(), elements.end(), [&](const Frontend::UiElement& e) { return e.object == &g; });
  };
  auto backdrop = at(frame->gameObject());
  ASSERT_NE(backdrop, elements.end());
  EXPECT_EQ(backdrop->graphic, nullptr);
  EXPECT_LT(backdrop, at(inside->gameObject()));
  EXPECT_EQ(at(panel->gameObject()), elements.end());
  EXPECT_EQ(At(300, 200), inside);
  EXPECT_EQ(At(60, 100), back) << "the backdrop lets the tap through to what lies below";
}

// Area of a convex quad, or of a fan of triangles from its first point.
float Area(const std::vector<Vector2>& p, bool fan) {
  // Half the absolute cross product, so either winding counts as positive area.
  auto triangle = [](Vector2 a, Vector2 b, Vector2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  };
  float area = 0;
  if (fan)
    for (std::size_t i = 1; i + 1 < p.size(); ++i) area += triangle(p[0], p[i], p[i + 1]);
  else
    area = triangle(p[0], p[1], p[2]) + triangle(p[0], p[2], p[3]);
  return area;
}

TEST(FilledShape, CoversTheFilledShareOfTheImage) {
  Engine engine;
  auto* image = GameObject::Create("Image")->AddComponent<Image>();
  // Corners run bottom left, top left, top right, bottom right, with y growing downwards.
  Frontend::ScreenQuad quad{Vector2{0, 100}, Vector2{0, 0}, Vector2{100, 0}, Vector2{100, 100}};  // 100 x 100
  struct Case {
    FillMethod method;
    int origin;
    float amount;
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
    // A quarter fill must measure 2500, give or take 200.
    EXPECT_NEAR(Area(shape, fan), 10000 * c.amount, 10000 * 0.02f);
    auto contains = [&](Vector2 p) {
      if (!fan) return Platform::UiHitTest::Contains({shape[0], shape[1], shape[2], shape[3]}, p);
      // Contains takes four corners, so each triangle of the fan repeats its last one.
      for (std::size_t i = 1; i + 1 < shape.size(); ++i)
        if (Platform::UiHitTest::Contains({shape[0], shape[i], shape[i + 1], shape[i + 1]}, p)) return true;
      return false;
    };
    // Area alone would accept a fill from the wrong side; the two points pin down where it lies.
    EXPECT_TRUE(contains(c.inside));
    EXPECT_FALSE(contains(c.outside));
  }
  image->SetFillAmount(0);
  EXPECT_TRUE(FilledShape(*image, quad).empty());
  image->SetType(ImageType::Simple);
  // The fill amount is still 0 here, so a simple image must ignore it.
  EXPECT_NEAR(Area(FilledShape(*image, quad), false), 10000, 1e-2f) << "a simple image shows whole";
}

}  // namespace
