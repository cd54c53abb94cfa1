/*
 * Switches groups of objects on or off a set time after an authored event asks for it. Awake
 * registers the two calls, and both end in StartProps, which puts matching entries into Show or
 * Hide with a zeroed timer. Update then advances the entry at propDataIndex and, when its timer is
 * full, applies the final visibility and returns it to Off.
 */
#include "game/level/PropTrigger.h"

#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"

void PropData::Reflect(Platform::FieldReader& f) {
  f("propType", propType)("prop", prop)("propAppearingTimer", propAppearingTimer)(
      "propDisappearingTimer", propDisappearingTimer)("propState", propState);
}

void PropTrigger::Reflect(Platform::FieldReader& f) { f("propData", propData); }

namespace {
// Authored events pass the prop type as their argument, by number or by name.
bool ReadType(const Platform::CallArg& arg, PropType& type) {
  // A number is accepted only if EnumName finds a name for the cast value: 11 gives Cupcake, while
  // 12 is not declared and is refused.
  if (const int* n = std::get_if<int>(&arg)) {
    type = static_cast<PropType>(*n);
    return !EnumName(type).empty();
  }
  const std::string* name = std::get_if<std::string>(&arg);
  return name && ParseEnum(*name, type);
}
}  // namespace

void PropTrigger::Awake() {
  RegisterCall("ShowProp", [this](const Platform::CallArg& a) {
    if (PropType t; ReadType(a, t)) ShowProp(t);
  });
  RegisterCall("HideProp", [this](const Platform::CallArg& a) {
    if (PropType t; ReadType(a, t)) HideProp(t);
  });
}

void PropTrigger::ShowProp(PropType type) { StartProps(type, PropState::Show); }
void PropTrigger::HideProp(PropType type) { StartProps(type, PropState::Hide); }

void PropTrigger::StartProps(PropType type, PropState to) {
  PropState other = to == PropState::Show ? PropState::Hide : PropState::Show;
  for (std::size_t i = 0; i < propData.size(); ++i) {
    PropData& entry = propData[i];
    if (entry.propType != type || entry.propState == to) continue;
    if (entry.propState == PropState::Off) propDataIndex = static_cast<int>(i);
    else if (entry.propState != other) continue;
    entry.propState = to;
    // A reversed entry also starts from zero, so it waits the whole time of its new direction.
    entry.propTimerT = 0;
    // Props appear at the end of their timer; until then the shown ones are off and the
    // hidden ones still on.
    for (const auto& object : entry.prop)
      if (object) object->SetActive(to == PropState::Hide);
  }
}

void PropTrigger::Update() {
  if (propDataIndex < 0 || propDataIndex >= static_cast<int>(propData.size())) return;
  PropData& entry = propData[static_cast<std::size_t>(propDataIndex)];
  if (entry.propState == PropState::Off) return;
  float timer = entry.propState == PropState::Show ? entry.propAppearingTimer : entry.propDisappearingTimer;
  // propTimerT is a fraction, not seconds: with a 2 s timer a 0.02 s frame adds 0.01. A timer of
  // zero or less completes in one update.
  entry.propTimerT += timer > 0 ? Platform::Time::deltaTime() / timer : 1;
  if (entry.propTimerT < 1) return;
  for (const auto& object : entry.prop)
    if (object) object->SetActive(entry.propState == PropState::Show);
  entry.propState = PropState::Off;
  entry.propTimerT = 0;
  propDataIndex = -1;
}
