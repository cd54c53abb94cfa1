// A barrier the smashing forms break on contact (Hulk, Wolverine, CaptainAmerica): once only,
// after destroyingDelay the intact model goes, a broken copy takes its place, the player's
// breaker hears and feels it, and the box collider stops blocking the way.
#pragma once

#include <string_view>

#include "game/presentation/SoundDirector.h"
#include "platform/content/AuthoredEvent.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Prefab.h"
#include "platform/core/Behaviour.h"

class ObstacleDestroyer : public Platform::Behaviour {
 public:
  static constexpr int kHapticsStrength = 35;

  Platform::Ref<Platform::GameObject> targetArt;   // the intact model
  const Platform::Prefab* fracturedArt = nullptr;  // template of the broken model
  SoundType soundType = SoundType::RockDestroy;
  bool isHit = false;
  float destroyingDelay = 0.3f;
  Platform::AuthoredEvent onDestroyCall;

  void DestroyObstacle(bool isPlayer);

  std::string_view TypeName() const override { return "ObstacleDestroyer"; }
  void Reflect(Platform::FieldReader& f) override;

 private:
  Platform::Routine Destroying(bool isPlayer);
};
