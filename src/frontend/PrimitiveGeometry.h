// Triangle lists of the primitive meshes, centred on the origin with an extent of 1 on each
// axis (the renderer scales them by the mesh's size). A capsule keeps round ends whatever
// its proportions, so it is built for the ratio of its radius to its height.
#pragma once

#include <vector>

#include "platform/render/Mesh.h"

namespace Frontend {

struct MeshVertex {
  float position[3];
  float normal[3];
};

// Empty for PrimitiveType::None. `capsuleCap` is the height of each round end as a share of
// the whole height (0.25 for the usual 1 x 2 x 1 capsule; at most 0.5).
std::vector<MeshVertex> BuildPrimitive(Platform::PrimitiveType kind, float capsuleCap = 0.25f);

// The cap share of a capsule of this size: half its width over its height.
float CapsuleCapFor(Platform::Vector3 size);

}  // namespace Frontend
