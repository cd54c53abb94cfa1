// A single object kept alive across scene loads: the first one registers and detaches from
// its parent; a copy made by a later load removes itself.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"

class GameHelper : public Platform::Behaviour {
 public:
  static inline GameHelper* Instance = nullptr;

  std::string_view TypeName() const override { return "GameHelper"; }
  void Awake() override;
  void OnDestroy() override;
};
