// What the game tells the window to show beyond the scene data, asked once a frame: the racers
// that cast a soft shadow on the ground, and the short bursts of light and sparks that mark a
// moment (a form change, a smash, a gate giving way). Drawing only: nothing here feeds back
// into the game. No window code, so the game side fills it without a display.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace Frontend {

struct SceneBurst {
  Platform::Vector3 at;
  Platform::Color color;
  float size = 1;  // metres the flash spreads to
};

struct SceneCues {
  std::vector<const Platform::Transform*> racers;
  std::vector<SceneBurst> bursts;  // begun this frame
};

}  // namespace Frontend
