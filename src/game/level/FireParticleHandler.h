// Markers of the burning segments: FireParticleHandler holds every fire effect below it (all
// particle systems of its object when not authored); FireRoadHandler marks a burning road.
// EventPlatformDetection names a segment kind on an object; nothing in the race reads it.
#pragma once

#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

class FireParticleHandler : public Platform::Component {
 public:
  std::vector<Platform::Ref<Platform::ParticleSystem>> fireParticles;

  std::string_view TypeName() const override { return "FireParticleHandler"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override {
    if (!fireParticles.empty()) return;
    for (Platform::ParticleSystem* p : GetComponentsInChildren<Platform::ParticleSystem>(true))
      fireParticles.emplace_back(p);
  }
};

class FireRoadHandler : public Platform::Component {
 public:
  std::string_view TypeName() const override { return "FireRoadHandler"; }
};

class EventPlatformDetection : public Platform::Component {
 public:
  PlatformType platformType = PlatformType::None;

  std::string_view TypeName() const override { return "EventPlatformDetection"; }
  void Reflect(Platform::FieldReader& f) override;
};
