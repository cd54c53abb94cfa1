// Keeps a fog object level with the player's racer: after every frame it takes the target's
// height and depth plus its offsets, keeping its own x.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

class FogFollow : public Platform::Behaviour {
 public:
  Platform::Ref<Platform::Transform> target;
  float yOffset = 0, zOffset = 0;

  std::string_view TypeName() const override { return "FogFollow"; }
  void Reflect(Platform::FieldReader& f) override;
  void LateUpdate() override {
    if (!target) return;
    Platform::Vector3 p = transform().position();
    Platform::Vector3 t = target->position();
    transform().SetPosition({p.x, t.y + yOffset, t.z + zOffset});
  }
};
