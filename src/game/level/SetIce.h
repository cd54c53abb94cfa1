// Ice that Iceman forms on burning rubble: on Freeze the ice model grows from nothing to full
// size and fades in over `duration` seconds. Once.
#pragma once

#include <string_view>

#include "platform/content/FieldReader.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

class SetIce : public Platform::Behaviour {
 public:
  Platform::Ref<Platform::Transform> scale;  // the ice model
  Platform::Ref<Platform::Renderer> render;  // its renderer
  float duration = 0.5f;
  bool isCollided = false;

  void Freeze();
  // Takes the first child as the ice model and its renderer.
  void Show();

  std::string_view TypeName() const override { return "SetIce"; }
  void Reflect(Platform::FieldReader& f) override { f("scale", scale)("render", render)("duration", duration); }
  void Awake() override;

 private:
  Platform::Routine Grow();
  void Apply(float fraction);
  Platform::Vector3 fullSize_{1, 1, 1};
};
