// Column-major 4x4 matrices for the shaders, built from the engine's transforms and cameras.
// The engine's space (x right, y up, z forward) maps to clip space with w = depth, so the
// picture is not mirrored and depth grows away from the camera.
#pragma once

#include <array>

#include "platform/core/Math.h"

namespace Frontend {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
        r.at(i, j) = s;
      }
    return r;
  }
  const float* data() const { return m.data(); }

  // Translation, then rotation, then scale applied to a point (p' = T R S p).
  static Mat4 TRS(Platform::Vector3 t, Platform::Quaternion q, Platform::Vector3 s) {
    Mat4 r;
    Platform::Vector3 axes[3] = {q * Platform::Vector3{s.x, 0, 0}, q * Platform::Vector3{0, s.y, 0},
                                 q * Platform::Vector3{0, 0, s.z}};
    for (int c = 0; c < 3; ++c) {
      r.at(0, c) = axes[c].x;
      r.at(1, c) = axes[c].y;
      r.at(2, c) = axes[c].z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
  }
  // World to view: the inverse of the camera's rotation and position.
  static Mat4 View(Platform::Vector3 position, Platform::Quaternion rotation) {
    Platform::Quaternion inv = rotation.Inverse();
    Mat4 r = TRS({}, inv, {1, 1, 1});
    Platform::Vector3 t = inv * (-position);
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
  }
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    Mat4 r;
    float f = 1.0f / std::tan(fovYDegrees * Platform::Mathf::Deg2Rad * 0.5f);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    r.at(2, 3) = -2 * farZ * nearZ / (farZ - nearZ);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
  }
  static Mat4 Orthographic(float halfHeight, float aspect, float nearZ, float farZ) {
    Mat4 r;
    r.at(0, 0) = 1 / (halfHeight * aspect);
    r.at(1, 1) = 1 / halfHeight;
    r.at(2, 2) = 2 / (farZ - nearZ);
    r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
  }
};

}  // namespace Frontend
