// What a developer looks at in the window, drawn over the picture inside an ImGui frame:
//   - the diagnostics overlay: the time of each drawn frame over the last seconds as a graph,
//     frames per second, the game logic's and the physics' share of it, the memory in use and
//     lines the game adds (each racer's current segment);
//   - the scene's colliders (solid ones blue, triggers yellow, as their world bounds) and the
//     ray and sphere casts of the last engine frame (red where they hit, green where not).
// Neither changes the scene: both only read it.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "frontend/GlMath.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace Frontend {

// Resident memory of this process in bytes (/proc/self/statm); 0 when it cannot be read.
std::size_t ResidentBytes();

class Diagnostics {
 public:
  struct Frame {
    double frameMs = 0;    // from the previous drawn frame to this one
    double logicMs = 0;    // engine frames run for it, physics left out
    double physicsMs = 0;  // physics steps within them
  };
  static constexpr std::size_t kFrames = 300;  // five seconds at 60 frames a second

  void Add(const Frame& frame);
  // Lines of the game's own state, asked for each time the overlay is drawn.
  void SetGameLines(std::function<std::vector<std::string>()> lines) { gameLines_ = std::move(lines); }
  void Draw(float width, float height) const;

  // The colliders of `engine` and `casts`, as seen through `viewProjection` in a picture of this size.
  static void DrawColliders(Platform::Engine& engine, const Mat4& viewProjection, float width, float height,
                            const std::vector<Platform::CastRecord>& casts);

 private:
  std::array<Frame, kFrames> frames_{};
  std::size_t count_ = 0;  // frames held, up to kFrames
  std::size_t next_ = 0;   // where the next goes
  std::function<std::vector<std::string>()> gameLines_;
};

}  // namespace Frontend
