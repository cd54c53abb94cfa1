/*
 * Checks where rectangles end up and how objects are found by path. The layout tests share a
 * canvas with three rectangles and compare world rectangles, y counted from the bottom, after
 * changes of screen size, scale, parent and placement. Changes to the screen and canvas are
 * followed by a driver step before reading, while a change of parent is read back at once. The
 * query tests use a small tree without any layout, where the order in which siblings are created
 * decides their indexes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/content/Json.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LandscapePlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiQuery.h"

using namespace Platform;

namespace {

// Filled by position, so the order of the fields matters to each braced list below. Where the two
// anchors coincide, sizeDelta is the size itself; where they lie apart it is added to the span
// between them, so -40 on a 1080 wide parent gives 1040.
struct Placement {
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
};

RectTransform* MakeRect(const char* name, Transform* parent, const Placement& p) {
  auto* r = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  r->SetAnchorMin(p.anchorMin);
  r->SetAnchorMax(p.anchorMax);
  r->SetPivot(p.pivot);
  r->SetSizeDelta(p.sizeDelta);
  r->SetAnchoredPosition(p.anchored);
  return r;
}

// The label is passed along because a failure is reported at these lines, which by themselves do
// not tell which rectangle was wrong.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// A screen canvas on a 1080 x 1920 screen with a corner badge, a stretched panel and a bar
// anchored to the panel's bottom.
struct LayoutTest : ::testing::Test {
  LayoutTest() {
    RegisterUiComponents();
    Screen::SetSize(1080, 1920);
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    Transform* root = &canvas->transform();
    badge = MakeRect("Badge", root, {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -30}});
    panel = MakeRect("Panel", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}});
    bar = MakeRect("Bar", &panel->transform(), {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {100, 50}, {0, 10}});
  }
  // Member initialisers run before the constructor body, so the engine exists by the time the body
  // creates its first object.
  Engine engine;
  HeadlessDriver driver{engine};
  Canvas* canvas = nullptr;
  RectTransform *badge = nullptr, *panel = nullptr, *bar = nullptr;
};

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotsAndSizes) {
  ExpectRect(canvas->GetComponent<RectTransform>()->WorldRect(), {0, 0, 1080, 1920}, "canvas covers the screen");
  // The pivot is the top-right corner, set 20 in and 30 down from the screen's own: x is 1080 - 20
  // - 200 = 860 and y is 1920 - 30 - 100 = 1790.
  ExpectRect(badge->WorldRect(), {860, 1790, 200, 100}, "badge in the top-right corner");
  // A local rectangle is measured from the pivot, here the middle, so it starts at minus half of
  // 1040 by 1880.
  ExpectRect(panel->rect(), {-520, -940, 1040, 1880}, "stretched panel, local");
  // The panel's bottom edge is at 20 and the bar stands 10 above it, hence 30. Its middle is at
  // 540, so its left edge is at 490.
  ExpectRect(bar->WorldRect(), {490, 30, 100, 50}, "bar on the panel's bottom edge");
  auto corners = bar->GetWorldCorners();
  EXPECT_EQ(corners[0], (Vector3{490, 30, 0}));   // bottom-left
  EXPECT_EQ(corners[2], (Vector3{590, 80, 0}));   // top-right

  // Scaling the object (a pop) grows the rectangle about its pivot.
  bar->transform().SetLocalScale({2, 2, 1});
  // The pivot is the middle of the bottom edge, so y stays at 30 while the bar widens evenly about
  // x 540, from 440 to 640.
  ExpectRect(bar->WorldRect(), {440, 30, 200, 100}, "bar popped to twice its size");
}

TEST_F(LayoutTest, AnchoredPositionAndTransformMoveTogether) {
  // Anchors and pivot are all at the centre, so anchored position and local position are the same
  // numbers here.
  auto* arrow = MakeRect("Arrow", &panel->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 20}, {0, 0}});
  arrow->transform().SetLocalPosition({400, 0, 0});  // as a tween of local x does
  EXPECT_EQ(arrow->anchoredPosition(), (Vector2{400, 0}));
  arrow->SetAnchoredPosition({-400, 5});
  EXPECT_EQ(arrow->transform().localPosition(), (Vector3{-400, 5, 0}));
  // Off-centre anchors measure from their own reference point.
  EXPECT_EQ(bar->anchoredPosition(), (Vector2{0, 10}));
  // The anchor is the panel's bottom edge, which is at -940 in the panel's local space; 10 above
  // it is -930.
  EXPECT_EQ(bar->transform().localPosition(), (Vector3{0, -930, 0}));
}

TEST_F(LayoutTest, ScreenCanvasFollowsScreenSizeAndScaleKeepingAnchors) {
  struct Case {
    const char* what;
    std::function<void()> change;
    Rect badge, bar;
  };
  // The rows build on one another: the second keeps the 720 x 1280 screen and the third keeps
  // scale factor 2. Under that factor sizes and offsets both double, so the badge in the second
  // row starts at 720 - 2 * 220 = 280.
  const Case cases[] = {
      {"smaller screen", [] { Screen::SetSize(720, 1280); }, {500, 1150, 200, 100}, {310, 30, 100, 50}},
      {"scale factor 2", [this] { canvas->SetScaleFactor(2); }, {280, 1020, 400, 200}, {260, 60, 200, 100}},
      {"landscape", [] { Screen::SetSize(1280, 720); }, {840, 460, 400, 200}, {540, 60, 200, 100}},
  };
  for (const Case& c : cases) {
    c.change();
    driver.Step();
    ExpectRect(badge->WorldRect(), c.badge, c.what);
    ExpectRect(bar->WorldRect(), c.bar, c.what);
    EXPECT_EQ(badge->anchoredPosition(), (Vector2{-20, -30})) << c.what;
  }
}

// A row along the bottom of a tall screen that stands by the right edge of a wide one: it
// moves there when the screen turns wide and back when it turns tall again, a squarer screen
// counts as tall, and what lies in the row keeps its place from the row's corner.
TEST_F(LayoutTest, AWidePlacementHoldsWhileTheScreenIsWiderThanTall) {
  auto* row = MakeRect("Row", &canvas->transform(), {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {400, 100}, {0, 200}});
  // Listed in the same order as Placement. On a 1920 wide screen the row's centre is 200 in from
  // the right edge, at 1720, so with a width of 300 it starts at 1570.
  row->gameObject().AddComponent<LandscapePlacement>()->landscape = {
      {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {300, 80}, {-200, 0}};
  auto* icon = MakeRect("Icon", &row->transform(), {{0, 0}, {0, 0}, {0, 0}, {20, 20}, {5, 5}});
  struct Case {
    // The order is wide, tall, wide, square, so the row has to switch in both directions. The icon
    // is anchored to the row's bottom-left corner and is expected 5 right of it and 5 above it in
    // each case.
    int width, height;
    Rect row, icon;
  } cases[] = {
      {1920, 1080, {1570, 500, 300, 80}, {1575, 505, 20, 20}},
      {1080, 1920, {340, 150, 400, 100}, {345, 155, 20, 20}},
      {2400, 1080, {2050, 500, 300, 80}, {2055, 505, 20, 20}},
      {1000, 1000, {300, 150, 400, 100}, {305, 155, 20, 20}},
  };
  for (const Case& c : cases) {
    std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    Screen::SetSize(c.width, c.height);
    driver.Step();
    ExpectRect(row->WorldRect(), c.row, what.c_str());
    ExpectRect(icon->WorldRect(), c.icon, what.c_str());
    // The badge has no wide placement, so it must keep its ordinary place from the corner: 220 is
    // its offset of 20 plus its width, 130 its offset of 30 plus its height.
    ExpectRect(badge->WorldRect(), {static_cast<float>(c.width) - 220, static_cast<float>(c.height) - 130, 200, 100},
               what.c_str());
  }
}

// The scale that shows a layout made for a 1080 x 1920 phone: by the shorter side on phone-
// and desktop-shaped screens, by the longer side where that alone keeps the layout whole.
TEST(CanvasFit, TheReferenceTurnsToTheScreenAndFitsItsShorterSide) {
  // The expected scales match this rule: turn the reference to the screen's orientation, then take
  // the smaller of the two side ratios. For 3440 x 1440 these are 3440 / 1920 and 1440 / 1080, and
  // the second is smaller; for 1280 x 1024 it is 1280 / 1920. A screen with no width gets 1 and
  // not a scale of 0.
  struct Case {
    float width, height, scale;
  } cases[] = {
      {540, 960, 0.5f},
      {720, 1600, 2.0f / 3},
      {1280, 720, 2.0f / 3},
      {1920, 1080, 1},
      {3440, 1440, 1440.0f / 1080},
      {1000, 1000, 1000.0f / 1920},
      {1280, 1024, 1280.0f / 1920},
      {0, 720, 1},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Canvas::FitReference({c.width, c.height}, {1080, 1920}), c.scale) << c.width << "x" << c.height;
}

TEST_F(LayoutTest, WorldCanvasStaysWhereItIsPut) {
  auto* label = GameObject::Create("NameLabel")->AddComponent<Canvas>();
  label->SetRenderMode(RenderMode::WorldSpace);
  label->transform().SetPosition({3, 2, 50});
  label->GetComponent<RectTransform>()->SetSizeDelta({4, 1});
  // Resizing the screen would move a screen canvas; this one must keep its position and size.
  // Centred on (3, 2) and 4 by 1 in size, it starts at (1, 1.5).
  Screen::SetSize(500, 500);
  driver.Step();
  EXPECT_EQ(label->transform().position(), (Vector3{3, 2, 50}));
  ExpectRect(label->GetComponent<RectTransform>()->WorldRect(), {1, 1.5f, 4, 1}, "label");
  EXPECT_TRUE(label->isRootCanvas());

  // A canvas below another one is not a root, however many plain rectangles lie between; its root
  // is the fixture's canvas above the panel.
  auto* nested = GameObject::Create("Inner", &panel->transform())->AddComponent<Canvas>();
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(&nested->rootCanvas(), canvas);
}

TEST_F(LayoutTest, RectanglePlacedAtAWorldPointSeenByTheCamera) {
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  camObject->AddComponent<Camera>();
  Vector3 screenPoint = Camera::main()->WorldToScreenPoint({0, 0, 10});
  // A position places the pivot, so the pivot goes to the middle first. With the badge's own
  // top-right pivot the centre would end up at (440, 910) instead of (540, 960).
  badge->SetPivot({0.5f, 0.5f});
  // The canvas has scale 1 and its corner at the origin, so a screen point in pixels can be used
  // directly as a world position.
  badge->transform().SetPosition({screenPoint.x, screenPoint.y, 0});
  Rect r = badge->WorldRect();
  EXPECT_NEAR(r.center().x, 540, 1e-3f);
  EXPECT_NEAR(r.center().y, 960, 1e-3f);
}

TEST_F(LayoutTest, AuthoredRectsAreLaidOutUnderTheirCanvas) {
  Prefab hud("Hud", Json::parse(R"({
    "components": [ { "type": "Canvas", "sortingOrder": 2 } ],
    "children": [ { "name": "Cash", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                    "pivot": [0, 1], "sizeDelta": [300, 80], "anchoredPosition": [24, -24] } ] } ] })"));
  GameObject* g = hud.Instantiate();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->GetComponent<Canvas>()->sortingOrder(), 2);
  auto* cash = g->transform().Find("Cash")->gameObject().GetComponent<RectTransform>();
  // Hung from the top-left corner, 24 in and 24 down; its bottom is therefore its own height lower
  // still. It is read straight after Instantiate, with no step between.
  ExpectRect(cash->WorldRect(), {24, 1920 - 24 - 80, 300, 80}, "cash counter");
}

// The layout reads the parent's rectangle on every call; a change of parent, or of the
// parent's rectangle, shows in the very next read.
TEST_F(LayoutTest, ParentRectangleFollowsHierarchyChanges) {
  GameObject* plain = GameObject::Create("Plain", &canvas->transform());
  // A null parent stands for whatever rectangle Plain has at that moment. It cannot be written
  // into the table, because the rows themselves add and remove it.
  struct Case {
    const char* what;
    std::function<void()> change;
    const RectTransform* parent;
    Rect world;
  };
  // The rows run in order on one hierarchy. Under the badge the bar's middle is at 960, so it
  // starts at 910, and 10 above 1790 is 1800. Under Plain without a rectangle its reference is
  // Plain's own point at (540, 960); once Plain has one, its bottom edge lies 50 lower, which
  // turns 970 into 920.
  const Case cases[] = {
      {"moved under the badge", [this] { bar->transform().SetParent(&badge->transform(), false); }, badge,
       {910, 1800, 100, 50}},
      {"moved under an object without a rectangle", [&] { bar->transform().SetParent(&plain->transform(), false); },
       nullptr, {490, 970, 100, 50}},
      {"that object gains a rectangle", [&] { plain->AddComponent<RectTransform>(); }, nullptr, {490, 920, 100, 50}},
      {"its rectangle goes", [&] {
         // The component is gone after the step, so the step has to come before the parent is
         // looked up again.
         engine.Destroy(*plain->GetComponent<RectTransform>());
         driver.Step();
       }, nullptr, {490, 970, 100, 50}},
      {"back under the panel", [this] { bar->transform().SetParent(&panel->transform(), false); }, panel,
       {490, 30, 100, 50}},
  };
  for (const Case& c : cases) {
    bar->SetAnchoredPosition({0, 10});
    c.change();
    // Set once more after the change, so that the expected rectangles follow from an offset of (0,
    // 10) whatever the new parent did to it.
    bar->SetAnchoredPosition({0, 10});
    const RectTransform* want = c.parent ? c.parent : plain->GetComponent<RectTransform>();
    EXPECT_EQ(bar->parentRect(), want) << c.what;
    ExpectRect(bar->WorldRect(), c.world, c.what);
    EXPECT_EQ(bar->anchoredPosition(), (Vector2{0, 10})) << c.what;
  }
}

// Members are initialised in the order they are declared, which makes that the sibling order too:
// hero0 is child 0, label 1, hero1 2, hero2 3 and odd 4. Moving a line changes the indexes the
// tests expect. The last name contains path characters, so it can be reached by position but not
// by name.
struct UiQueryTest : ::testing::Test {
  Engine engine;
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* panel = GameObject::Create("gameplayPanel", &canvas->transform());
  GameObject* hero0 = GameObject::Create("HeroButton", &panel->transform());
  GameObject* label = GameObject::Create("Label", &panel->transform());
  GameObject* hero1 = GameObject::Create("HeroButton", &panel->transform());
  GameObject* hero2 = GameObject::Create("HeroButton", &panel->transform());
  GameObject* odd = GameObject::Create("a/b[1]", &panel->transform());
  UiQueryTest() {
    hero2->SetActive(false);
    hero1->AddComponent<Button>();
  }
};

TEST_F(UiQueryTest, PathsPickChildrenByNameAndIndex) {
  struct Case {
    const char* path;
    GameObject* found;
  };
  // An index after a name counts the siblings of that name alone, while a bare index counts all
  // children: HeroButton[1] is hero1, although hero1 is child 2. Malformed or empty steps find
  // nothing and do not fall back to the first match.
  const Case cases[] = {
      {"Canvas", canvas},
      {"Canvas/gameplayPanel/HeroButton", hero0},
      {"Canvas/gameplayPanel/HeroButton[0]", hero0},
      {"Canvas/gameplayPanel/HeroButton[1]", hero1},
      {"Canvas/gameplayPanel/HeroButton[2]", hero2},  // inactive objects are found too
      {"Canvas/gameplayPanel/[1]", label},
      {"Canvas/[0]/[4]", odd},
      {"Canvas/gameplayPanel/HeroButton[3]", nullptr},
      {"Canvas/gameplayPanel/Missing", nullptr},
      {"Canvas//HeroButton", nullptr},
      {"Canvas/gameplayPanel/HeroButton[x]", nullptr},
      {"Canvas/gameplayPanel/HeroButton[]", nullptr},
      {"Canvas/gameplayPanel/HeroButton[1", nullptr},
      {"Canvas/gameplayPanel/", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(UiQuery::Find(c.path), c.found) << c.path;
  EXPECT_EQ(UiQuery::Find(canvas->transform(), "gameplayPanel/[0]"), hero0);
  EXPECT_EQ(UiQuery::Find<Button>("Canvas/gameplayPanel/HeroButton[1]"), hero1->GetComponent<Button>());
  // The path picks hero0, which has no Button. The typed lookup must not go on to hero1, though it
  // shares the name and has one.
  EXPECT_EQ(UiQuery::Find<Button>("Canvas/gameplayPanel/HeroButton"), nullptr);
}

TEST_F(UiQueryTest, PathOfRoundTripsForEveryObject) {
  EXPECT_EQ(UiQuery::PathOf(hero1->transform()), "Canvas/gameplayPanel/HeroButton[1]");
  EXPECT_EQ(UiQuery::PathOf(hero1->transform(), &canvas->transform()), "gameplayPanel/HeroButton[1]");
  // The name would be read as a step and an index, so the path falls back to the child position.
  EXPECT_EQ(UiQuery::PathOf(odd->transform()), "Canvas/gameplayPanel/[4]");
  // The canvas does not lie below the panel, so there is no path from there.
  EXPECT_EQ(UiQuery::PathOf(canvas->transform(), &panel->transform()), "");
  // The list includes the inactive hero2, the oddly named child and the canvas itself, whose path
  // relative to itself must lead back to it.
  for (GameObject* g : {canvas, panel, hero0, label, hero1, hero2, odd}) {
    EXPECT_EQ(UiQuery::Find(UiQuery::PathOf(g->transform())), g) << g->name();
    EXPECT_EQ(UiQuery::Find(canvas->transform(), UiQuery::PathOf(g->transform(), &canvas->transform())), g) << g->name();
  }
}

}  // namespace
