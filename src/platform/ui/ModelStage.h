// A UI element that shows the 3D models under it inside its rectangle, as a small view of
// its own (a shop's turntable): a front-end frames the active models whole, seen a little
// from above and turning at `spin` degrees a second, standing on a round floor of
// `floorColor` (none when transparent), and leaves them out of the main 3D view.
// Its colour is the stage's backdrop (transparent by default). Takes no taps.
// Authored fields: those of a graphic, "spin" and "floorColor".
#pragma once

#include <string_view>

#include "platform/ui/Graphic.h"

namespace Platform {

class ModelStage final : public Graphic {
 public:
  ModelStage();
  std::string_view TypeName() const override { return "ModelStage"; }

  float spin() const { return spin_; }
  void SetSpin(float degreesPerSecond) { spin_ = degreesPerSecond; }
  Color floorColor() const { return floorColor_; }
  void SetFloorColor(Color c) { floorColor_ = c; }

  void Reflect(FieldReader& fields) override;

 private:
  float spin_ = 20;
  Color floorColor_{0.92f, 0.93f, 0.97f, 1};
};

}  // namespace Platform
