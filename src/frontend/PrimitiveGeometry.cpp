/*
 * Builds unit-sized triangle lists for the renderer to scale, then turns them into shared vertices
 * and indices. BuildPrimitive appends loose triangles through Box, Quad, Revolve and Disc, which
 * pay no heed to winding; WindToNormals then sets the direction of each triangle and removes
 * collapsed ones in a last pass. The helpers must therefore supply outward normals, since those
 * decide which side becomes the front. They append to `out` without clearing it, so one shape can
 * be put together from several calls. ShareVertices is a separate step for the finished list.
 */
#include "frontend/PrimitiveGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace Frontend {

using Platform::PrimitiveType;
using Platform::Vector3;

namespace {

void Put(std::vector<MeshVertex>& out, Vector3 p, Vector3 n) {
  out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
}

// The corners must follow the edge of the face, in either direction; the split runs along a-c.
void Quad(std::vector<MeshVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
  for (Vector3 p : {a, b, c, a, c, d}) Put(out, p, n);
}

void Box(std::vector<MeshVertex>& out) {
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-0.5f, 0.5f}) {
      // For axis 1 and side 0.5 this gives n = (0, 1, 0), u = (0, 0, 0.5) and v = (0.5, 0, 0), so
      // the face centre n * 0.5, moved by plus or minus u and v, reaches the four corners.
      // Indexing from &n.x relies on x, y and z lying one after the other.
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
void Revolve(std::vector<MeshVertex>& out, int slices, int rings, Profile profile) {
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < slices; ++s) {
      float t0 = static_cast<float>(r) / static_cast<float>(rings), t1 = static_cast<float>(r + 1) / static_cast<float>(rings);
      float a0 = 2 * Platform::Mathf::PI * static_cast<float>(s) / static_cast<float>(slices);
      float a1 = 2 * Platform::Mathf::PI * static_cast<float>(s + 1) / static_cast<float>(slices);
      auto vertex = [&](float t, float a) {
        auto [radius, height, outward, up] = profile(t);
        Vector3 dir{std::cos(a), 0, std::sin(a)};
        return MeshVertex{{dir.x * radius, height, dir.z * radius}, {dir.x * outward, up, dir.z * outward}};
      };
      // At a pole two of the four corners coincide, so one of the two triangles has no area and is
      // left for WindToNormals to take out.
      MeshVertex a = vertex(t0, a0), b = vertex(t0, a1), c = vertex(t1, a1), d = vertex(t1, a0);
      for (const MeshVertex& v : {a, b, c, a, c, d}) out.push_back(v);
    }
}

struct Ring {
  float radius, height, outward, up;
};

// A fan of radius 0.5 around the centre. Its rim repeats positions of the cylinder's side with a
// vertical normal, which keeps the edge sharp in the lighting.
void Disc(std::vector<MeshVertex>& out, int slices, float y, float up) {
  for (int s = 0; s < slices; ++s) {
    float a0 = 2 * Platform::Mathf::PI * static_cast<float>(s) / static_cast<float>(slices);
    float a1 = 2 * Platform::Mathf::PI * static_cast<float>(s + 1) / static_cast<float>(slices);
    Vector3 n{0, up, 0};
    Put(out, {0, y, 0}, n);
    Put(out, {0.5f * std::cos(a0), y, 0.5f * std::sin(a0)}, n);
    Put(out, {0.5f * std::cos(a1), y, 0.5f * std::sin(a1)}, n);
  }
}

Vector3 PositionOf(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vector3 NormalOf(const MeshVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

// The shapes above are built for their looks, not their winding: turn every triangle to face
// its normals (in a left-handed space, corners running clockwise seen from the front give an
// edge cross product out of the front), and drop those with no area (the poles of round meshes).
void WindToNormals(std::vector<MeshVertex>& triangles) {
  std::vector<MeshVertex> kept;
  kept.reserve(triangles.size());
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    MeshVertex a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    Vector3 cross = Vector3::Cross(PositionOf(b) - PositionOf(a), PositionOf(c) - PositionOf(a));
    // The length of the cross product is twice the triangle's area. This test comes first because
    // a collapsed triangle has no direction to compare with the normals.
    if (cross.Magnitude() < 1e-7f) continue;
    Vector3 normal = NormalOf(a) + NormalOf(b) + NormalOf(c);
    if (Vector3::Dot(cross, normal) < 0) std::swap(b, c);
    kept.insert(kept.end(), {a, b, c});
  }
  triangles = std::move(kept);
}

}  // namespace

bool IsClosed(PrimitiveType kind) {
  return kind == PrimitiveType::Box || kind == PrimitiveType::Sphere || kind == PrimitiveType::Capsule ||
         kind == PrimitiveType::Cylinder;
}

IndexedMesh ShareVertices(const std::vector<MeshVertex>& triangles) {
  IndexedMesh mesh;
  std::map<std::array<float, 6>, std::uint32_t> seen;
  for (const MeshVertex& v : triangles) {
    std::array<float, 6> key{};
    // MeshVertex is six floats in a row, so its bytes serve as the key. Position and normal must
    // both match: a box's 36 corners become 24 vertices, because the three faces that meet at a
    // corner have different normals.
    std::memcpy(key.data(), &v, sizeof key);
    auto [it, added] = seen.emplace(key, static_cast<std::uint32_t>(mesh.vertices.size()));
    if (added) mesh.vertices.push_back(v);
    mesh.indices.push_back(it->second);
  }
  return mesh;
}

// A size of 1 x 2 x 1 gives 0.5 / 2 = 0.25. A height near zero or below gives 0.5 without
// dividing.
float CapsuleCapFor(Vector3 size) {
  float width = std::min(size.x, size.z);
  return size.y > 1e-6f ? std::clamp(width * 0.5f / size.y, 0.0f, 0.5f) : 0.5f;
}

std::vector<MeshVertex> BuildPrimitive(PrimitiveType kind, float capsuleCap, int slices) {
  slices = std::max(slices, 3);
  // 8 slices give 5 rings; 3 slices would give 1, which is raised to 2.
  const int rings = std::max(2, slices * 5 / 8);  // 10 rings to 16 slices keeps faces square
  std::vector<MeshVertex> out;
  switch (kind) {
    case PrimitiveType::Box:
      Box(out);
      break;
    case PrimitiveType::Sphere:
      Revolve(out, slices, rings, [](float t) {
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
      int capRings = (rings + 1) / 2;
      // With cap = 0.25 the round ends are centred at -0.25 and 0.25 and the side spans the gap.
      // With cap = 0.5 both centres are 0 and the side has no height, so WindToNormals drops it.
      Revolve(out, slices, capRings, hemisphere(-90, -0.5f + cap));
      Revolve(out, slices, capRings, hemisphere(0, 0.5f - cap));
      Revolve(out, slices, 1, [cap](float t) { return Ring{0.5f, -0.5f + cap + t * (1 - 2 * cap), 1, 0}; });
      break;
    }
    case PrimitiveType::Cylinder:
      Revolve(out, slices, 1, [](float t) { return Ring{0.5f, t - 0.5f, 1, 0}; });
      Disc(out, slices, -0.5f, -1);
      Disc(out, slices, 0.5f, 1);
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
  WindToNormals(out);
  return out;
}

}  // namespace Frontend
