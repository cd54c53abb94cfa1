// The multiplier bar of the level-complete panel: an arrow sweeps endlessly between local
// x 400 and -400 over zones worth x1 to x4, and the reward offered for a rewarded ad is the
// base reward times the zone under the arrow. A claim freezes it; a refused ad restarts it.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

class UIManager;

class ArrowMultiplier : public Platform::Behaviour {
 public:
  static constexpr float kSweepFrom = 400;
  static constexpr float kSweepTo = -400;
  // Where the x4, x3 and x2 zones end, from the middle out (either side); beyond, x1.
  static constexpr float kZoneEnds[] = {75, 205, 335};

  Platform::Ref<Platform::RectTransform> arrowRectTransform;
  float rotationDuration = 3;  // one sweep from one end to the other
  Platform::Sequence sequence;
  Platform::Ref<UIManager> uIManager;

  void RotateArrow();
  void RestartSequence();
  // 4, 3, 2 or 1 by the arrow's local x (the zone bounds themselves count as 1).
  int GetMultiplier() const;
  static int MultiplierAt(float x);
  // "Multiplier: {0}" to the log.
  void PrintMultiplier() const;

  std::string_view TypeName() const override { return "ArrowMultiplier"; }
  void Reflect(Platform::FieldReader& f) override;
  void Start() override;
  // After the tweens moved the arrow, so the reward shown is the one under the arrow now.
  void LateUpdate() override;
};
