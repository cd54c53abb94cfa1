/*
 * Flattens a scene's canvases into a list of elements with corners in window pixels, then answers
 * tap and fill questions from such data. CollectUi finds and sorts the root canvases and lets
 * Collect walk each tree, with a Projection mapping the corners. ButtonAt depends on that list's
 * order: it reads from the back, so what is drawn last is hit first. FilledShape needs just an
 * image and its quad. No state is kept between calls, and the elements hold raw pointers into the
 * scene, so a list is usable only while those objects live.
 */
#include "frontend/UiScene.h"

#include <algorithm>
#include <cmath>

#include "frontend/UiLook.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Frontend {

using namespace Platform;

namespace {

struct Projection {
  bool worldSpace = false;
  const Camera* camera = nullptr;
  float windowHeight = 0;
  // False when the point lies behind the camera.
  bool operator()(Vector3 world, Vector2& out) const {
    if (worldSpace) {
      Vector3 s = camera->WorldToScreenPoint(world);
      if (s.z <= 0) return false;
      world = s;
    }
    // Flips y from a bottom-left to a top-left origin: in a window 720 high, y = 700 becomes 20.
    out = {world.x, windowHeight - world.y};
    return true;
  }
};

// An inactive object ends its whole branch, while a disabled graphic drops only itself and its
// children are still visited.
void Collect(GameObject& object, const Projection& project, std::vector<UiElement>& out) {
  if (!object.activeSelf()) return;
  auto* rect = object.GetComponent<RectTransform>();
  auto* graphic = object.GetComponent<Graphic>();
  // A backdrop requires that there is no graphic at all, so a disabled graphic does not turn into
  // one.
  bool backdrop = rect && !graphic &&
                  BackdropLook(object.name(), object.parentObject() ? object.parentObject()->name() : std::string());
  if (rect && ((graphic && graphic->enabled()) || backdrop)) {
    auto corners = rect->GetWorldCorners();
    UiElement element{graphic, &object, {}, 1};
    bool inView = true;
    for (int i = 0; i < 4; ++i) inView = project(corners[static_cast<std::size_t>(i)], element.quad[static_cast<std::size_t>(i)]) && inView;
    Vector2 bottom = element.quad[3] - element.quad[0];
    float width = rect->rect().width;
    // The bottom edge in pixels over the width in units: 300 pixels for 200 units gives 1.5. A
    // rectangle without width falls back to 1 instead of dividing by zero.
    element.scale = width > 0 ? bottom.Magnitude() / width : 1;
    if (inView) out.push_back(element);
  }
  for (auto& child : object.children()) Collect(*child, project, out);
}

// The search stops at the first canvas on each branch, so a nested canvas is not a root of its
// own: Collect reaches its elements in hierarchy order, whatever its sortingOrder.
void FindRootCanvases(GameObject& object, std::vector<Canvas*>& out) {
  if (!object.activeSelf()) return;
  if (auto* canvas = object.GetComponent<Canvas>()) {
    if (canvas->enabled()) out.push_back(canvas);  // a disabled canvas hides all below it
    return;
  }
  for (auto& child : object.children()) FindRootCanvases(*child, out);
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// From the centre `c` of the unit square along `degrees` to the square's edge.
Vector2 RayToEdge(Vector2 c, float degrees) {
  float a = degrees * Mathf::Deg2Rad;
  Vector2 d{std::cos(a), std::sin(a)};
  // Takes the smallest distance to a wall the ray heads for: from (0.5, 0.5) at 45 degrees both
  // walls give about 0.707, which lands on (1, 1). The thresholds skip walls the ray runs along.
  // Without them, a cosine of nearly zero at 90 degrees could give t = 0 from a corner and
  // collapse the ray.
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  return c + d * t;
}

}  // namespace

std::vector<UiElement> CollectUi(Engine& engine, int windowHeight) {
  std::vector<Canvas*> canvases;
  for (auto& root : engine.roots()) FindRootCanvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  std::vector<UiElement> out;
  for (Canvas* canvas : canvases) {
    Projection project{canvas->renderMode() == RenderMode::WorldSpace, Camera::main(), static_cast<float>(windowHeight)};
    if (project.worldSpace && !project.camera) continue;
    Collect(canvas->gameObject(), project, out);
  }
  return out;
}

bool QuadContains(const ScreenQuad& q, Vector2 p) {
  // Inside when on the same side of all four edges (either winding).
  int positive = 0, negative = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // A point exactly on an edge line gives zero and counts for neither side, so the border
    // belongs to the quad.
    float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
    if (c > 0) ++positive;
    if (c < 0) ++negative;
  }
  return positive == 0 || negative == 0;
}

Button* ButtonAt(const std::vector<UiElement>& elements, Vector2 point) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->graphic) continue;
    const Graphic& g = *it->graphic;
    if (!g.raycastTarget() || !CanvasGroup::BlocksRaycastsAt(g.gameObject())) continue;
    if (!QuadContains(it->quad, point)) continue;
    // The first hit settles the answer, so a raycast target without a button shields the buttons
    // it covers.
    return g.GetComponentInParent<Button>();
  }
  return nullptr;
}

std::vector<Vector2> FilledShape(const Image& image, const ScreenQuad& q) {
  // Work in the unit square of the image (u right, v up), then map onto its corners.
  auto place = [&q](Vector2 uv) { return q[0] + (q[3] - q[0]) * uv.x + (q[1] - q[0]) * uv.y; };
  auto box = [&](float u0, float v0, float u1, float v1) {
    return std::vector<Vector2>{place({u0, v0}), place({u0, v1}), place({u1, v1}), place({u1, v0})};
  };
  // A simple image ignores its fill settings and always gives the full quad.
  if (image.type() == ImageType::Simple) return box(0, 0, 1, 1);
  float f = image.fillAmount();
  if (f <= 0) return {};
  // Keeps the origin a valid index into the four-entry tables below.
  int origin = std::clamp(image.fillOrigin(), 0, 3);
  switch (image.fillMethod()) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the far side: with f = 0.25 it covers u from 0.75 to 1, while other
      // origins cover 0 to 0.25.
      return origin == 1 ? box(1 - f, 0, 1, 1) : box(0, 0, f, 1);
    case FillMethod::Vertical:
      return origin == 1 ? box(0, 1 - f, 1, 1) : box(0, 0, 1, f);
    default:
      break;
  }
  // Radial fills sweep from the origin's edge (or corner) around the pivot of the fill.
  Vector2 centre;
  float span = 0, start = 0;
  static constexpr Vector2 kEdgeMiddles[] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
  static constexpr Vector2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const float o = static_cast<float>(origin);
  switch (image.fillMethod()) {
    case FillMethod::Radial90:
      centre = kCorners[origin];
      span = 90;
      // Angles grow counter-clockwise from the right. Clockwise from corner 0 starts at 90 (up)
      // and falls towards 0; corner 1 starts at 0 and falls towards -90, so the sweep stays inside
      // the square.
      start = image.fillClockwise() ? 90 - 90 * o : -90 * o;
      break;
    case FillMethod::Radial180:
      centre = kEdgeMiddles[origin];
      span = 180;
      start = image.fillClockwise() ? 180 + 90 * o : 90 * o;
      break;
    default:
      centre = {0.5f, 0.5f};
      span = 360;
      start = 270 + 90 * o;
      break;
  }
  float sweep = span * f * (image.fillClockwise() ? -1.0f : 1.0f);
  // Steps cover at most 4 degrees: a half-filled Radial90 sweeps 45, giving 12 steps and 13 rim
  // points after the centre.
  int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 4)));
  std::vector<Vector2> fan{place(centre)};
  for (int i = 0; i <= steps; ++i)
    fan.push_back(place(RayToEdge(centre, start + sweep * static_cast<float>(i) / static_cast<float>(steps))));
  return fan;
}

}  // namespace Frontend
