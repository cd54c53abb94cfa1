#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "frontend/PrimitiveGeometry.h"

namespace {

using Frontend::BuildPrimitive;
using Frontend::MeshVertex;
using Platform::PrimitiveType;
using Platform::Vector3;

Vector3 At(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vector3 Normal(const MeshVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

struct Shape {
  const char* what;
  PrimitiveType kind;
  float cap;
  int slices;
  float volume;  // of the closed shape built from those slices; 0 for a flat one
};

// A regular polygon of n sides inscribed in a circle of radius r has area n r² sin(2π/n) / 2.
float Polygon(int n, float r) { return static_cast<float>(n) * r * r * std::sin(2 * Platform::Mathf::PI / static_cast<float>(n)) / 2; }

// Half its height straight, and round ends a quarter of it high each: a cylinder and an ellipsoid.
constexpr float kCapsuleVolume = Platform::Mathf::PI * (0.5f * 0.5f * 0.5f + 4.0f / 3 * 0.5f * 0.25f * 0.5f);

const Shape kShapes[] = {
    {"box", PrimitiveType::Box, 0, 16, 1},
    {"cylinder", PrimitiveType::Cylinder, 0, 16, Polygon(16, 0.5f)},
    {"coarse cylinder", PrimitiveType::Cylinder, 0, 8, Polygon(8, 0.5f)},
    {"sphere", PrimitiveType::Sphere, 0, 16, Platform::Mathf::PI / 6},
    {"coarse sphere", PrimitiveType::Sphere, 0, 8, Platform::Mathf::PI / 6},
    {"capsule", PrimitiveType::Capsule, 0.25f, 16, kCapsuleVolume},
    {"coarse capsule", PrimitiveType::Capsule, 0.25f, 8, kCapsuleVolume},
    {"plane", PrimitiveType::Plane, 0, 16, 0},
    {"quad", PrimitiveType::Quad, 0, 16, 0},
};

TEST(PrimitiveGeometry, EveryTriangleFacesItsNormals) {
  for (const Shape& s : kShapes) {
    std::vector<MeshVertex> mesh = BuildPrimitive(s.kind, s.cap, s.slices);
    ASSERT_FALSE(mesh.empty()) << s.what;
    ASSERT_EQ(mesh.size() % 3, 0u) << s.what;
    for (std::size_t i = 0; i < mesh.size(); i += 3) {
      // Left-handed space: clockwise from the front, so the edge cross product leaves the front.
      Vector3 cross = Vector3::Cross(At(mesh[i + 1]) - At(mesh[i]), At(mesh[i + 2]) - At(mesh[i]));
      Vector3 normal = Normal(mesh[i]) + Normal(mesh[i + 1]) + Normal(mesh[i + 2]);
      ASSERT_GT(cross.Magnitude(), 1e-7f) << s.what << ": triangle " << i / 3 << " has no area";
      ASSERT_GT(Vector3::Dot(cross, normal), 0) << s.what << ": triangle " << i / 3 << " faces away from its normals";
    }
  }
}

// The signed volume of a closed mesh (a sum of tetrahedra from the origin) is its volume only
// when every face is wound alike, outwards, and nothing is missing.
TEST(PrimitiveGeometry, ClosedShapesEncloseTheirVolume) {
  for (const Shape& s : kShapes) {
    if (!Frontend::IsClosed(s.kind) || s.volume == 0) continue;
    std::vector<MeshVertex> mesh = BuildPrimitive(s.kind, s.cap, s.slices);
    float volume = 0;
    for (std::size_t i = 0; i < mesh.size(); i += 3)
      volume += Vector3::Dot(At(mesh[i]), Vector3::Cross(At(mesh[i + 1]), At(mesh[i + 2]))) / 6;
    // Round shapes are polygons of their slices and rings: a coarse sphere loses a sixth.
    EXPECT_NEAR(volume, s.volume, s.volume * (s.slices < 16 ? 0.2f : 0.06f)) << s.what;
  }
}

TEST(PrimitiveGeometry, SharedVerticesRebuildTheSameTriangles) {
  for (const Shape& s : kShapes) {
    std::vector<MeshVertex> mesh = BuildPrimitive(s.kind, s.cap, s.slices);
    Frontend::IndexedMesh shared = Frontend::ShareVertices(mesh);
    ASSERT_EQ(shared.indices.size(), mesh.size()) << s.what;
    for (std::size_t i = 0; i < mesh.size(); ++i)
      ASSERT_EQ(std::memcmp(&shared.vertices[shared.indices[i]], &mesh[i], sizeof(MeshVertex)), 0) << s.what << " index " << i;
  }
  // A box's corners are shared within each face, not across faces (their normals differ).
  EXPECT_EQ(Frontend::ShareVertices(BuildPrimitive(PrimitiveType::Box)).vertices.size(), 24u);
}

}  // namespace
