// Timed props switched by authored events: ShowProp(type) makes the props of that type appear
// after their appearing time, HideProp(type) makes them disappear after their disappearing
// time. One entry at a time is the active one whose timer runs (propDataIndex).
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EnumTraits.h"

// clang-format off
#define CAPELINE_PROP_STATES(X, T)         \
  X(T, Off, 0) X(T, Show, 1) X(T, Hide, 2)
// clang-format on
CAPELINE_ENUM(PropState, CAPELINE_PROP_STATES)

// clang-format off
#define CAPELINE_PROP_TYPES(X, T)                                                                 \
  X(T, Clipboard, 0) X(T, Tray, 1) X(T, Coffee, 2) X(T, Pizza, 3) X(T, CupcakeRight, 4)           \
  X(T, CupcakeLeft, 5) X(T, Milk, 6) X(T, SodaCan, 7) X(T, Chalk, 8) X(T, Spoon, 9) X(T, Pen, 10) \
  X(T, Cupcake, 11)
// clang-format on
CAPELINE_ENUM(PropType, CAPELINE_PROP_TYPES)

struct PropData {
  PropType propType = PropType::Clipboard;
  std::vector<Platform::Ref<Platform::GameObject>> prop;
  float propAppearingTimer = 1;
  float propDisappearingTimer = 1;
  PropState propState = PropState::Off;
  float propTimerT = 0;

  void Reflect(Platform::FieldReader& f);
};

class PropTrigger : public Platform::Behaviour {
 public:
  std::vector<PropData> propData;
  int propDataIndex = -1;

  void ShowProp(PropType type);
  void HideProp(PropType type);

  std::string_view TypeName() const override { return "PropTrigger"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Update() override;

 private:
  // Starts `to` on the entries of `type`: idle ones become the active entry, those going the
  // other way turn round, those already going `to` are left.
  void StartProps(PropType type, PropState to);
};
