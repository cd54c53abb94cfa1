// Vibration feedback in three strengths, reached through HapticsManager::inst. Short
// vibrations are throttled: one closer than continuesHapticsDelay to the previous is dropped.
// Everything obeys the player's haptics setting held by the main interface. It lives across
// scene loads; a second copy removes itself.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/EnumTraits.h"

class UIManager;

// clang-format off
#define CAPELINE_HAPTICS_TYPES(X, T)            \
  X(T, Short, 0) X(T, Medium, 1) X(T, Heavy, 2)
// clang-format on
CAPELINE_ENUM(HapticsType, CAPELINE_HAPTICS_TYPES)

class HapticsManager : public Platform::Behaviour {
 public:
  static inline HapticsManager* inst = nullptr;

  bool _hapticsDelayed = true;  // a short vibration may be played now
  float continuesHapticsDelay = 0.2f;
  Platform::Ref<UIManager> uIManager;

  // Short vibrates for `intensity` milliseconds (throttled), Medium for 50 and Heavy for 60.
  void PlayHaptics(HapticsType type, int intensity);

  std::string_view TypeName() const override { return "HapticsManager"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
