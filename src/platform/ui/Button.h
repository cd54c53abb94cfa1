// A pressable control. Press() is what a tap on it does: when the button takes input and
// taps reach it (no canvas group over it lets taps through), every onClick listener runs.
// Front-ends and tests call Press() directly; code may also raise onClick itself.
// Authored fields: those of Selectable.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Platform {

class ButtonClickedEvent : public UiEvent<> {};

class Button final : public Selectable {
 public:
  std::string_view TypeName() const override { return "Button"; }

  ButtonClickedEvent& onClick() { return onClick_; }
  // True when the press was taken (and the listeners ran).
  bool Press();

 private:
  ButtonClickedEvent onClick_;
};

}  // namespace Platform
