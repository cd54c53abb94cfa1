// On an idle model: picks which idle clip plays next. The idle animation calls IdleComplete
// at the end of each clip; it is also called at creation.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"

namespace TX::Structure {

class CharacterIdleHandler : public Platform::Behaviour {
 public:
  static constexpr std::string_view kIdleIndex = "IdleIndex";

  std::uint8_t maximumIdleAnims = 0;
  Platform::Ref<Platform::Animator> animator;

  // The float "IdleIndex" takes a random whole number in [0, maximumIdleAnims).
  void IdleComplete();

  std::string_view TypeName() const override { return "CharacterIdleHandler"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
};

}  // namespace TX::Structure
