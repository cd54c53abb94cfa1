// The race camera rig, reached through CameraController::inst. The racers drive its ladder
// mode (the height to reach, where it started, how long the climb takes) and clear its target
// when the player's race ends, which freezes the camera where it is.
#pragma once

#include <string_view>

#include "platform/content/FieldReader.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

class CameraController : public Platform::Behaviour {
 public:
  static inline CameraController* inst = nullptr;
  static inline bool stopMovement = false;
  static inline bool isSetup = false;

  Platform::Ref<Platform::Transform> target;  // the player's racer; cleared at the end of a race

  // Ladder mode, set by the player's ladder climb.
  bool canYSmooth = false;
  bool isConvertingToNormalFollow = false;
  float distanceY = 0;     // camera height to reach
  float initialPos = 0;    // camera height when the climb started
  float time = 0;          // climb duration in seconds
  float diffTimeLerp = 0;  // seconds since the climb started

  std::string_view TypeName() const override { return "CameraController"; }
  void Reflect(Platform::FieldReader& f) override { f("target", target); }
  void Awake() override;
  void OnDestroy() override;
};
