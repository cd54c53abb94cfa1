// The primitive meshes, centred on the origin with an extent of 1 on each axis (the renderer
// scales them by the mesh's size). A capsule keeps round ends whatever its proportions, so it
// is built for the ratio of its radius to its height.
//
// Every triangle is wound so that its normal side is its front: seen from that side, in the
// engine's left-handed space, its corners run clockwise. Closed meshes (box, sphere, capsule,
// cylinder) can therefore drop their back faces; the flat ones (plane, quad) show both.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace Frontend {

struct MeshVertex {
  float position[3];
  float normal[3];
};

// Slices around the round meshes: the full detail, and the coarse one for meshes that cover
// few pixels.
inline constexpr int kFullDetail = 16;
inline constexpr int kCoarseDetail = 8;

// A triangle list; empty for PrimitiveType::None. `capsuleCap` is the height of each round end
// as a share of the whole height (0.25 for the usual 1 x 2 x 1 capsule; at most 0.5).
// `slices` is the number of slices around round meshes (at least 3).
std::vector<MeshVertex> BuildPrimitive(Platform::PrimitiveType kind, float capsuleCap = 0.25f,
                                       int slices = kFullDetail);

// The cap share of a capsule of this size: half its width over its height.
float CapsuleCapFor(Platform::Vector3 size);

bool IsClosed(Platform::PrimitiveType kind);

// A triangle list as shared vertices and three indices per triangle, in the same order.
struct IndexedMesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};
IndexedMesh ShareVertices(const std::vector<MeshVertex>& triangles);

}  // namespace Frontend
