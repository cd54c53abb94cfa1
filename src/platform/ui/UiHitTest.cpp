/*
 * Turns the live UI tree into a flat list of screen quads and answers which control a point
 * reaches. Collect walks each root canvas with one projection, and ControlAt reads the resulting
 * list from the back, so the order of appending decides what covers what. QuadOf projects a single
 * rectangle by the same canvas rules, and Reaches joins the two by testing a control's own centre
 * against the list. Nothing is cached: a list describes the UI as it was when collected.
 */
#include "platform/ui/UiHitTest.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform::UiHitTest {

namespace {

struct Projection {
  bool worldSpace = false;
  const Camera* camera = nullptr;
  float screenHeight = 0;
  // False when the point lies behind the camera.
  bool operator()(Vector3 world, Vector2& out) const {
    // A screen-space point is already in pixels and skips the camera, which may be null in that
    // case. The last step flips y: on a screen 1920 high, y = 1900 becomes 20.
    if (worldSpace) {
      Vector3 s = camera->WorldToScreenPoint(world);
      if (s.z <= 0) return false;
      world = s;
    }
    out = {world.x, screenHeight - world.y};
    return true;
  }
};

std::optional<Projection> ProjectionOf(const Canvas& canvas) {
  Projection p{canvas.renderMode() == RenderMode::WorldSpace, Camera::main(), static_cast<float>(Screen::height())};
  if (p.worldSpace && !p.camera) return std::nullopt;
  return p;
}

bool Place(const RectTransform& rect, const Projection& project, UiElement& element) {
  auto corners = rect.GetWorldCorners();
  bool inView = true;
  // project stands before && so that all four corners are written even after one has failed.
  for (std::size_t i = 0; i < 4; ++i) inView = project(corners[i], element.quad[i]) && inView;
  float width = rect.rect().width;
  // The bottom edge's length on screen over the rectangle's own width: 100 units drawn 250 pixels
  // wide give 2.5. A rectangle without width keeps 1, which avoids a division by zero.
  element.scale = width > 0 ? (element.quad[3] - element.quad[0]).Magnitude() / width : 1;
  return inView;
}

void CollectBelow(GameObject& object, const Projection& project, const std::function<bool(const GameObject&)>& includeBare,
                  std::vector<UiElement>& out) {
  if (!object.activeSelf()) return;
  auto* rect = object.GetComponent<RectTransform>();
  auto* graphic = object.GetComponent<Graphic>();
  // A disabled graphic is left out and not offered to includeBare either, but the children below
  // it are still visited.
  if (rect && ((graphic && graphic->enabled()) || (!graphic && includeBare && includeBare(object)))) {
    UiElement element{graphic, &object, {}, 1};
    if (Place(*rect, project, element)) out.push_back(element);
  }
  for (auto& child : object.children()) CollectBelow(*child, project, includeBare, out);
}

void FindRootCanvases(GameObject& object, std::vector<Canvas*>& out) {
  if (!object.activeSelf()) return;
  if (auto* canvas = object.GetComponent<Canvas>()) {
    if (canvas->enabled()) out.push_back(canvas);  // a disabled canvas hides all below it
    // The search stops at the first canvas, enabled or not, so nested canvases are drawn as part
    // of their root.
    return;
  }
  for (auto& child : object.children()) FindRootCanvases(*child, out);
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

std::vector<UiElement> Collect(Engine& engine, const std::function<bool(const GameObject&)>& includeBare) {
  std::vector<Canvas*> canvases;
  for (auto& root : engine.roots()) FindRootCanvases(*root, canvases);
  // The stable sort keeps scene order among canvases of equal sortingOrder.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  std::vector<UiElement> out;
  for (Canvas* canvas : canvases)
    if (std::optional<Projection> project = ProjectionOf(*canvas))
      CollectBelow(canvas->gameObject(), *project, includeBare, out);
  return out;
}

bool Contains(const ScreenQuad& q, Vector2 p) {
  // Twice the area, from the diagonals: a quad shrunk to a point or a line holds nothing.
  if (std::fabs(Cross(q[2] - q[0], q[3] - q[1])) < 1e-6f) return false;
  // Inside when on the same side of all four edges (either winding).
  int positive = 0, negative = 0;
  // A point on an edge gives c = 0 and counts for neither side, so it is inside.
  for (std::size_t i = 0; i < 4; ++i) {
    float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
    if (c > 0) ++positive;
    if (c < 0) ++negative;
  }
  return positive == 0 || negative == 0;
}

Selectable* ControlAt(const std::vector<UiElement>& elements, Vector2 point) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->graphic) continue;
    const Graphic& g = *it->graphic;
    if (!g.raycastTarget() || !CanvasGroup::BlocksRaycastsAt(g.gameObject())) continue;
    if (!Contains(it->quad, point)) continue;
    // The topmost hit ends the search even when no Selectable is found: a plain panel then yields
    // null and shields what lies below it.
    return g.GetComponentInParent<Selectable>();
  }
  return nullptr;
}

std::optional<ScreenQuad> QuadOf(const RectTransform& rect) {
  if (!rect.gameObject().activeInHierarchy()) return std::nullopt;
  auto* nearest = rect.GetComponentInParent<Canvas>();
  if (!nearest) return std::nullopt;
  // Collect projects by the root canvas, so a rectangle under a nested canvas has to do the same
  // to land on the same pixels.
  Canvas& canvas = nearest->rootCanvas();
  if (!canvas.enabled()) return std::nullopt;  // a disabled root canvas hides all below it
  std::optional<Projection> project = ProjectionOf(canvas);
  if (!project) return std::nullopt;
  UiElement element;
  if (!Place(rect, *project, element)) return std::nullopt;
  return element.quad;
}

Vector2 Centre(const ScreenQuad& q) { return (q[0] + q[1] + q[2] + q[3]) * 0.25f; }

namespace {
// The centre of the control on screen, when it has an area there.
std::optional<Vector2> CentreOnScreen(const Selectable& control) {
  auto* rect = control.GetComponent<RectTransform>();
  std::optional<ScreenQuad> quad = rect ? QuadOf(*rect) : std::nullopt;
  if (!quad || !Contains(*quad, Centre(*quad))) return std::nullopt;
  return Centre(*quad);
}
}  // namespace

bool Reaches(Engine& engine, const Selectable& control) {
  std::optional<Vector2> centre = CentreOnScreen(control);
  return centre && ControlAt(Collect(engine), *centre) == &control;
}

// The centre is computed now, while the elements may be older: collect them again after the UI has
// moved, or the two disagree.
bool Reaches(const std::vector<UiElement>& elements, const Selectable& control) {
  std::optional<Vector2> centre = CentreOnScreen(control);
  return centre && ControlAt(elements, *centre) == &control;
}

}  // namespace Platform::UiHitTest
