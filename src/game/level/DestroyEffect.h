// The broken model of a barrier: at its first frame every piece is knocked forwards and
// outwards from the model's centre; 1.5 s later the piece stops colliding and 1 s after that
// it is removed.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody.h"

class DestroyEffect : public Platform::Behaviour {
 public:
  static constexpr float kColliderOffAfter = 1.5f;
  static constexpr float kRemovedAfter = 1.0f;

  std::vector<Platform::Ref<Platform::Rigidbody>> fracturedArt;  // the pieces; every child body when not authored
  float forceDirectionMultiplier = 3;
  float forceAmountMultiplier = 100;

  std::string_view TypeName() const override { return "DestroyEffect"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;

 private:
  Platform::Routine RemovePiece(Platform::Ref<Platform::Rigidbody> piece);
};
