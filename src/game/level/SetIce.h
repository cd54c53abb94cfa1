// The ice that Iceman lays over burning rubble: on the first contact the ice model grows from
// nothing to full size and fades in over `duration` seconds.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/render/Renderer.h"

class SetIce : public Platform::Behaviour {
 public:
  Platform::Ref<Platform::Transform> scale;    // the ice model
  Platform::Ref<Platform::MeshRenderer> render;  // its renderer
  float duration = 0.5f;
  bool isCollided = false;

  void Freeze();
  // Takes the first child as the ice model and its renderer.
  void Show();

  std::string_view TypeName() const override { return "SetIce"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override {
    if (!scale) Show();
  }

 private:
  Platform::Routine Freezing();
};
