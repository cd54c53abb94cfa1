/*
 * Takes the course's two end points from its first and last remaining segments.
 */
#include "game/level/LevelHelper.h"

#include <vector>

#include "game/level/LevelMakerHelper.h"
#include "platform/content/FieldReader.h"
#include "platform/core/GameObject.h"

void LevelHelper::Reflect(Platform::FieldReader& f) { f("startPoint", startPoint)("finishPoint", finishPoint); }

void LevelHelper::SetStartandFinishPoints() {
  std::vector<LevelMakerHelper*> segments;
  for (const auto& child : gameObject().children()) {
    if (child->destroyRequested()) continue;
    // A child without a helper is stored as null to keep its place: if it comes first, startPoint
    // stays empty instead of moving to the second segment.
    segments.push_back(child->GetComponentInChildren<LevelMakerHelper>(true));
  }
  startPoint = nullptr;
  finishPoint = nullptr;
  if (segments.empty()) return;
  if (LevelMakerHelper* first = segments.front()) startPoint = first->playerSpawnPosition;
  if (LevelMakerHelper* last = segments.back()) finishPoint = last->levelCompletePosition;
}
