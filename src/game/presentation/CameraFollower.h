// The marker on a climbable wall: where the climb ends, how fast it rises, where a racer
// that falls off the wall is put back, and the point the camera looks at during the climb.
// It has no behaviour of its own; the racers read it.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class CameraFollower : public Platform::Component {
 public:
  Platform::Ref<Platform::Transform> hillClimbCameraTarget;
  Platform::Ref<Platform::Transform> humanClimbHeight;  // the top of the wall
  Platform::Ref<Platform::Transform> playerPositionAfterFall;
  float upSpeed = 1;  // units per second

  std::string_view TypeName() const override { return "CameraFollower"; }
  void Reflect(Platform::FieldReader& f) override;
};
