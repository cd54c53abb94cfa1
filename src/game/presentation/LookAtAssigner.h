// Turns the object's look-at constraint towards the camera (the object tagged "MainCamera")
// a moment after it is created (0.1 to 0.5 s, so that many labels do not all start in one
// frame), then removes itself.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"

class LookAtAssigner : public Platform::Behaviour {
 public:
  static constexpr float kMinDelay = 0.1f, kMaxDelay = 0.5f;
  static constexpr std::string_view kCameraTag = "MainCamera";

  void Assign();

  std::string_view TypeName() const override { return "LookAtAssigner"; }
  void Awake() override;
};
