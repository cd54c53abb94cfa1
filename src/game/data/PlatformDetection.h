// The marker on the collider of a course segment: what racers read when their casts hit it.
// It has no behaviour of its own; what touching a segment does belongs to its obstacles.
#pragma once

#include <string_view>

#include "game/data/Enums.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class PlatformDetection : public Platform::Component {
 public:
  BehaviorType platformCategory = BehaviorType::None;
  PlatformType platformType = PlatformType::None;
  Platform::Ref<Platform::Transform> targetHelicopterHeight;  // height mark for flying forms
  Platform::Ref<Platform::Transform> stoppingPoint;

  std::string_view TypeName() const override { return "PlatformDetection"; }
  void Reflect(Platform::FieldReader& f) override;
};
