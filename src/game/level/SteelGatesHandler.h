// A steel gate that the smashing forms burst: hideOnTrigger is raised at once, then after
// destroyingDelay the gate mesh's first blend shape opens from 0 to 100 over 0.5 s, the
// player's break plays the sound and a short vibration, and the box collider goes. Once.
#pragma once

#include <string_view>

#include "game/presentation/SoundDirector.h"
#include "platform/content/AuthoredEvent.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Behaviour.h"
#include "platform/render/SkinnedMeshRenderer.h"

class SteelGatesHandler : public Platform::Behaviour {
 public:
  static constexpr float kOpenSeconds = 0.5f;

  Platform::Ref<Platform::SkinnedMeshRenderer> skinnedMeshRenderer;
  SoundType soundType = SoundType::CarDestroy;
  bool isHit = false;
  float destroyingDelay = 0.3f;
  Platform::AuthoredEvent hideOnTrigger;

  void DestroyObstacle(bool isPlayer);

  std::string_view TypeName() const override { return "SteelGatesHandler"; }
  void Reflect(Platform::FieldReader& f) override;

 private:
  Platform::Routine Open(bool isPlayer);
};
