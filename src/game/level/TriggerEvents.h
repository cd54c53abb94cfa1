// What a course object does when a racer comes into it: a racer's PlayerTriggerHandler tells
// it, and it raises its authored events (a stall's props appearing, for one). Each racer's
// entry and exit raise the events once; the time spent inside raises nothing.
#pragma once

#include <string_view>

#include "game/level/PlayerTriggerHandler.h"
#include "platform/content/AuthoredEvent.h"
#include "platform/core/Behaviour.h"

class TriggerEvents : public Platform::Behaviour, public ITriggerAble {
 public:
  Platform::AuthoredEvent onRacerEnter, onRacerExit;

  void TriggerEnter(Platform::GameObject&) override { onRacerEnter.Invoke(); }
  void TriggerStay(Platform::GameObject&) override {}
  void TriggerExit(Platform::GameObject&) override { onRacerExit.Invoke(); }

  std::string_view TypeName() const override { return "TriggerEvents"; }
  void Reflect(Platform::FieldReader& f) override;
};
