// The parent of a built course: every segment the builder lays out is one of its children,
// in course order. It keeps the course's start point (where the player's racer is placed)
// and finish point (the finish line the progress is measured to).
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class LevelHelper : public Platform::Component {
 public:
  Platform::Ref<Platform::Transform> startPoint;
  Platform::Ref<Platform::Transform> finishPoint;

  std::string_view TypeName() const override { return "LevelHelper"; }
  void Reflect(Platform::FieldReader& f) override;

  // startPoint = the "Player_Start_Position" of the first segment's LevelMakerHelper,
  // finishPoint = the "Final_Point" of the last one's. Segments being removed (a replay
  // builds the new course while the old one goes at the end of the frame) are passed over,
  // so the points are the new course's at once. A point a segment lacks is left empty.
  void SetStartandFinishPoints();
};
