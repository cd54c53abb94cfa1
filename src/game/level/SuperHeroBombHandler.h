// The bomb of a fatal hazard that some forms (and the player in forgiving mode) put out by
// switching its object off. Its effect plays while it is switched on.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/render/ParticleSystem.h"

class SuperHeroBombHandler : public Platform::Behaviour {
 public:
  Platform::Ref<Platform::ParticleSystem> particleSystem;

  std::string_view TypeName() const override { return "SuperHeroBombHandler"; }
  void Reflect(Platform::FieldReader& f) override;
  void OnEnable() override {
    if (particleSystem) particleSystem->Play();
  }
  void OnDisable() override {
    if (particleSystem) particleSystem->Stop();
  }
};
