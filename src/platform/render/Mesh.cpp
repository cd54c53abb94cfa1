#include "platform/render/Mesh.h"

#include <array>
#include <utility>

#include "platform/content/FieldReader.h"

namespace Platform {

bool ParseEnum(std::string_view name, PrimitiveType& out) {
  static constexpr std::array<std::pair<std::string_view, PrimitiveType>, 7> kNames{{
      {"None", PrimitiveType::None},
      {"Box", PrimitiveType::Box},
      {"Sphere", PrimitiveType::Sphere},
      {"Capsule", PrimitiveType::Capsule},
      {"Cylinder", PrimitiveType::Cylinder},
      {"Plane", PrimitiveType::Plane},
      {"Quad", PrimitiveType::Quad},
  }};
  for (auto& [n, v] : kNames)
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}

int Mesh::GetBlendShapeIndex(std::string_view shape) const {
  for (std::size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i] == shape) return static_cast<int>(i);
  return -1;
}

Bounds Mesh::bounds() const {
  switch (kind) {
    case PrimitiveType::None: return {};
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
