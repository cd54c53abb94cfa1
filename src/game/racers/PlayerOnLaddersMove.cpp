/*
 * Holds the authored climbing settings and finds the ladder point closest in height to a given
 * node.
 */
#include "game/racers/PlayerOnLaddersMove.h"

#include <cmath>

#include "platform/content/FieldReader.h"

namespace TX::Structure {

void PlayerOnLaddersMove::Reflect(Platform::FieldReader& f) {
  f("hillClimbCameraTarget", hillClimbCameraTarget)("humanClimbHeight", humanClimbHeight)(
      "playerPositionAfterFall", playerPositionAfterFall)("upSpeed", upSpeed)("ladderPoints", ladderPoints);
}

Platform::Transform* PlayerOnLaddersMove::NearestLadder(const Platform::Transform& node) const {
  Platform::Transform* nearest = nullptr;
  float best = 0;
  float y = node.position().y;
  for (const auto& point : ladderPoints) {
    Platform::Transform* p = point.Get();
    if (!p) continue;
    // Only height counts, and a tie keeps the earlier point: for a node at 5, points at 2 and 8
    // yield the first listed.
    float d = std::fabs(p->position().y - y);
    if (!nearest || d < best) {
      nearest = p;
      best = d;
    }
  }
  // Null when the list has no live point.
  return nearest;
}

}  // namespace TX::Structure
