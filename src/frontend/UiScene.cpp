/*
 * Gives a scene's UI in drawable terms: the elements in order, a label's text height, and the
 * polygon that an image's fill leaves visible. FilledShape works in a unit square with v upwards
 * and maps each point onto the quad, so a scaled or turned image needs no case of its own. For
 * radial fills it gets the outer points of the fan from RayToEdge.
 */
#include "frontend/UiScene.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "frontend/UiLook.h"
#include "platform/ui/Text.h"

namespace Frontend {

using namespace Platform;

namespace {

// From the centre `c` of the unit square along `degrees` to the square's edge.
Vector2 RayToEdge(Vector2 c, float degrees) {
  float a = degrees * Mathf::Deg2Rad;
  Vector2 d{std::cos(a), std::sin(a)};
  // The smallest t is where the ray first meets a side. Components near zero are skipped: from the
  // corner (0, 0) at 90 degrees the cosine is only a rounding error, and a negative one would give
  // t = 0 and drop the point onto the centre.
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  return c + d * t;
}

}  // namespace

std::vector<UiElement> CollectUi(Engine& engine) {
  return UiHitTest::Collect(engine, [](const GameObject& object) {
    const GameObject* parent = object.parentObject();
    return BackdropLook(object.name(), parent ? parent->name() : std::string()).has_value();
  });
}

float TextPixels(const UiElement& e) {
  const auto* text = dynamic_cast<const Text*>(e.graphic);
  if (!text) return 0;
  std::optional<TextLook> look = LabelLook(text->gameObject().name());
  return (look ? look->size : text->fontSize()) * e.scale;
}

std::vector<Vector2> FilledShape(const Image& image, const ScreenQuad& q) {
  // Work in the unit square of the image (u right, v up), then map onto its corners.
  auto place = [&q](Vector2 uv) { return q[0] + (q[3] - q[0]) * uv.x + (q[1] - q[0]) * uv.y; };
  auto box = [&](float u0, float v0, float u1, float v1) {
    return std::vector<Vector2>{place({u0, v0}), place({u0, v1}), place({u1, v1}), place({u1, v0})};
  };
  if (image.type() == ImageType::Simple) return box(0, 0, 1, 1);
  float f = image.fillAmount();
  if (f <= 0) return {};
  int origin = std::clamp(image.fillOrigin(), 0, 3);
  switch (image.fillMethod()) {
    case FillMethod::Horizontal:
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
  // Angles run anticlockwise from u. Radial90 at the corner (0, 0) goes from 90 down to 0 when
  // clockwise, and from 0 up to 90 otherwise.
  switch (image.fillMethod()) {
    case FillMethod::Radial90:
      centre = kCorners[origin];
      span = 90;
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
  // No step is wider than 4 degrees: a half-full Radial180 sweeps 90, so 23 steps give 24 edge
  // points plus the centre.
  int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 4)));
  std::vector<Vector2> fan{place(centre)};
  for (int i = 0; i <= steps; ++i)
    fan.push_back(place(RayToEdge(centre, start + sweep * static_cast<float>(i) / static_cast<float>(steps))));
  return fan;
}

}  // namespace Frontend
