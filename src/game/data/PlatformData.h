// A racer's view of one course segment: its category, its kind and the point in front of it
// where a racer that cannot pass stops. The default value is the one used whenever nothing
// is detected: (BehaviorType::None, PlatformType::None, no point).
#pragma once

#include "game/data/Enums.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

struct PlatformData {
  BehaviorType platformCategory = BehaviorType::None;
  PlatformType platformType = PlatformType::None;
  Platform::Ref<Platform::Transform> stoppingPoint;  // may be empty

  PlatformData() = default;
  PlatformData(BehaviorType category, PlatformType type, Platform::Ref<Platform::Transform> point)
      : platformCategory(category), platformType(type), stoppingPoint(std::move(point)) {}
};
