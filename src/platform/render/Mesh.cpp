/*
 * Looks up blend shapes by name, derives local bounds from kind and size, and reads a mesh from
 * content, directly or through its filter.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <utility>

#include "platform/content/FieldReader.h"

namespace Platform {

int Mesh::GetBlendShapeIndex(std::string_view shape) const {
  for (std::size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i] == shape) return static_cast<int>(i);
  return -1;
}

Bounds Mesh::bounds() const {
  switch (kind) {
    case PrimitiveType::None: return {};
    // The flat axis ignores `size`: a Plane of (10, 5, 10) gets (10, 0, 10).
    case PrimitiveType::Plane: return {Vector3{}, Vector3{size.x, 0, size.z}};
    case PrimitiveType::Quad: return {Vector3{}, Vector3{size.x, size.y, 0}};
    default: return {Vector3{}, size};
  }
}

void Mesh::Reflect(FieldReader& f) {
  f("name", name)("kind", kind).Within("size", size, 0, 10000)("blendShapes", blendShapes);
}

void MeshFilter::Reflect(FieldReader& f) { f("mesh", mesh_); }

}  // namespace Platform
