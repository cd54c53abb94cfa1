#include "frontend/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>

namespace Frontend {

using Platform::PrimitiveType;
using Platform::Vector3;

namespace {

constexpr int kSlices = 16;
constexpr int kRings = 10;

void Put(std::vector<MeshVertex>& out, Vector3 p, Vector3 n) {
  out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
}

void Quad(std::vector<MeshVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
  for (Vector3 p : {a, b, c, a, c, d}) Put(out, p, n);
}

void Box(std::vector<MeshVertex>& out) {
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-0.5f, 0.5f}) {
      Vector3 n, u, v;
      (&n.x)[axis] = side * 2;
      (&u.x)[(axis + 1) % 3] = 0.5f;
      (&v.x)[(axis + 2) % 3] = 0.5f;
      Vector3 c = n * 0.5f;
      Quad(out, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
}

// A surface of revolution around y: `profile(t)` gives (radius, height) and the normal's
// (outward, up) parts for t from 0 (bottom) to 1 (top).
template <class Profile>
void Revolve(std::vector<MeshVertex>& out, int rings, Profile profile) {
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < kSlices; ++s) {
      float t0 = static_cast<float>(r) / static_cast<float>(rings), t1 = static_cast<float>(r + 1) / static_cast<float>(rings);
      float a0 = 2 * Platform::Mathf::PI * static_cast<float>(s) / kSlices;
      float a1 = 2 * Platform::Mathf::PI * static_cast<float>(s + 1) / kSlices;
      auto vertex = [&](float t, float a) {
        auto [radius, height, outward, up] = profile(t);
        Vector3 dir{std::cos(a), 0, std::sin(a)};
        return MeshVertex{{dir.x * radius, height, dir.z * radius}, {dir.x * outward, up, dir.z * outward}};
      };
      MeshVertex a = vertex(t0, a0), b = vertex(t0, a1), c = vertex(t1, a1), d = vertex(t1, a0);
      for (const MeshVertex& v : {a, b, c, a, c, d}) out.push_back(v);
    }
}

struct Ring {
  float radius, height, outward, up;
};

void Disc(std::vector<MeshVertex>& out, float y, float up) {
  for (int s = 0; s < kSlices; ++s) {
    float a0 = 2 * Platform::Mathf::PI * static_cast<float>(s) / kSlices;
    float a1 = 2 * Platform::Mathf::PI * static_cast<float>(s + 1) / kSlices;
    Vector3 n{0, up, 0};
    Put(out, {0, y, 0}, n);
    Put(out, {0.5f * std::cos(a0), y, 0.5f * std::sin(a0)}, n);
    Put(out, {0.5f * std::cos(a1), y, 0.5f * std::sin(a1)}, n);
  }
}

}  // namespace

float CapsuleCapFor(Vector3 size) {
  float width = std::min(size.x, size.z);
  return size.y > 1e-6f ? std::clamp(width * 0.5f / size.y, 0.0f, 0.5f) : 0.5f;
}

std::vector<MeshVertex> BuildPrimitive(PrimitiveType kind, float capsuleCap) {
  std::vector<MeshVertex> out;
  switch (kind) {
    case PrimitiveType::Box:
      Box(out);
      break;
    case PrimitiveType::Sphere:
      Revolve(out, kRings, [](float t) {
        float polar = Platform::Mathf::PI * (t - 0.5f);
        return Ring{0.5f * std::cos(polar), 0.5f * std::sin(polar), std::cos(polar), std::sin(polar)};
      });
      break;
    case PrimitiveType::Capsule: {
      // Bottom cap, straight side, top cap; caps are squashed to `cap` of the height so the
      // scaled result has round ends.
      float cap = std::clamp(capsuleCap, 0.0f, 0.5f);
      auto hemisphere = [cap](float fromDegrees, float centre) {
        return [cap, fromDegrees, centre](float t) {
          float polar = (fromDegrees + 90 * t) * Platform::Mathf::Deg2Rad;
          float c = std::cos(polar), s = std::sin(polar);
          // Normals on a squashed sphere: undo the squash (x over 0.5, y over cap).
          Vector3 n = Vector3{c / 0.5f, cap > 1e-6f ? s / cap : 0, 0}.Normalized();
          return Ring{0.5f * c, centre + cap * s, n.x, n.y};
        };
      };
      Revolve(out, kRings / 2, hemisphere(-90, -0.5f + cap));
      Revolve(out, kRings / 2, hemisphere(0, 0.5f - cap));
      Revolve(out, 1, [cap](float t) { return Ring{0.5f, -0.5f + cap + t * (1 - 2 * cap), 1, 0}; });
      break;
    }
    case PrimitiveType::Cylinder:
      Revolve(out, 1, [](float t) { return Ring{0.5f, t - 0.5f, 1, 0}; });
      Disc(out, -0.5f, -1);
      Disc(out, 0.5f, 1);
      break;
    case PrimitiveType::Plane:
      Quad(out, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
      break;
    case PrimitiveType::Quad:
      Quad(out, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
      break;
    case PrimitiveType::None:
      break;
  }
  return out;
}

}  // namespace Frontend
