// The ladder of a ladder segment: the points along it, the node at its top, how fast a racer
// steps over the top, and where a racer that skips the ladder is put. The racer's ladder climb
// reads it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace TX::Structure {

class PlayerOnLaddersMove : public Platform::Component {
 public:
  Platform::Ref<Platform::Transform> hillClimbCameraTarget;
  Platform::Ref<Platform::Transform> humanClimbHeight;  // the top of the ladder
  Platform::Ref<Platform::Transform> playerPositionAfterFall;
  float upSpeed = 1;  // units per second over the top
  std::vector<Platform::Ref<Platform::Transform>> ladderPoints;

  // The ladder point whose height is closest to the node's (the first on a tie); null when
  // the ladder has none.
  Platform::Transform* NearestLadder(const Platform::Transform& node) const;

  std::string_view TypeName() const override { return "PlayerOnLaddersMove"; }
  void Reflect(Platform::FieldReader& f) override;
};

}  // namespace TX::Structure
