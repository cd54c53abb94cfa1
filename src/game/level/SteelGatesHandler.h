// A steel gate the smashing forms break on contact: once only, the authored hide event, then
// after destroyingDelay the gate bends open (its first blend shape from 0 to 100 in whole
// steps over 0.5 s), the player's breaker hears and feels it, and the box collider goes.
#pragma once

#include <string_view>

#include "game/presentation/SoundDirector.h"
#include "platform/content/AuthoredEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/render/SkinnedMeshRenderer.h"

class SteelGatesHandler : public Platform::Behaviour {
 public:
  static constexpr float kBendSeconds = 0.5f;
  static constexpr int kHapticsStrength = 35;

  Platform::Ref<Platform::SkinnedMeshRenderer> skinnedMeshRenderer;  // the gate mesh
  SoundType soundType = SoundType::CarDestroy;
  bool isHit = false;
  float destroyingDelay = 0.3f;
  Platform::AuthoredEvent hideOnTrigger;

  void DestroyObstacle(bool isPlayer);

  std::string_view TypeName() const override { return "SteelGatesHandler"; }
  void Reflect(Platform::FieldReader& f) override;

 private:
  Platform::Routine Destroying(bool isPlayer);
};
