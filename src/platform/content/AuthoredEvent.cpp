/*
 * Reads the calls of an event from content and carries them out when it is raised. Reflect refuses
 * an unregistered component type at reading time, but whether the target carries that component
 * and the operation exists is found out only in Run, which logs a warning and lets Invoke go on.
 * Both kinds of listener are stored as one function type, so Invoke treats them alike.
 */
#include "platform/content/AuthoredEvent.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"
#include "platform/core/Log.h"

namespace Platform {

namespace {
constexpr std::string_view kObjectItself = "GameObject";
}

void AuthoredCall::Reflect(FieldReader& f) {
  f("target", target).Required("component", component).Required("operation", operation);
  if (!component.empty() && component != kObjectItself && !ComponentRegistry::Instance().Has(component))
    f.Fail(f.KeyPath("component"), "a registered component type or \"GameObject\" (\"" + component + "\" is not one)");

  auto arg = f.json().find("argument");
  // An explicit null counts as absent: the call stays without a fixed argument.
  if (arg == f.json().end() || arg->is_null()) return;
  // Integers are tested before numbers in general, since is_number holds for them too: 5 stays an
  // int, 5.0 becomes a float.
  if (arg->is_boolean()) {
    bool b = false;
    f("argument", b);
    argument = b;
  } else if (arg->is_number_integer()) {
    int i = 0;
    f("argument", i);
    argument = i;
  } else if (arg->is_number()) {
    float x = 0;
    f("argument", x);
    argument = x;
  } else if (arg->is_string()) {
    argument = arg->get<std::string>();
  } else {
    f.Fail(f.KeyPath("argument"), "true/false, a number or a text");
  }
}

void AuthoredEvent::Reflect(FieldReader& f) { f("calls", calls_); }

void AuthoredEvent::AddListener(std::function<void()> listener) {
  listeners_.push_back([l = std::move(listener)](const CallArg&) { l(); });
}

void AuthoredEvent::AddListener(std::function<void(const CallArg&)> listener) {
  listeners_.push_back(std::move(listener));
}

void AuthoredEvent::Invoke(const CallArg& argument) {
  // A fixed argument wins: with 5 authored, Invoke(2) hands 5 to that call, while listeners still
  // get 2.
  for (const AuthoredCall& call : calls_)
    Run(call, std::holds_alternative<std::monostate>(call.argument) ? argument : call.argument);
  // A listener may add or remove listeners: run the ones present when the event was raised.
  auto listeners = listeners_;
  for (auto& l : listeners) l(argument);
}

void AuthoredEvent::Run(const AuthoredCall& call, const CallArg& argument) {
  GameObject* target = call.target.Get();
  if (!target) {
    Log::Warning("AuthoredEvent: " + call.component + "." + call.operation + " has no target (unset or destroyed)");
    return;
  }
  if (call.component == kObjectItself) {
    // The variant must hold a bool; an integer 1 is not converted and ends in the warning.
    if (call.operation == "SetActive" && std::holds_alternative<bool>(argument)) target->SetActive(std::get<bool>(argument));
    else Log::Warning("AuthoredEvent: GameObject." + call.operation + " on " + target->name() + " is not SetActive(true/false)");
    return;
  }
  bool typeFound = false;
  for (auto& c : target->components()) {
    if (c->TypeName() != call.component) continue;
    typeFound = true;
    // With several components of the type, the first that has the operation takes the call.
    if (c->HasCall(call.operation)) {
      c->Call(call.operation, argument);
      // Leaving at once also means the loop never continues over a component list the call may
      // have changed.
      return;
    }
  }
  if (!typeFound) Log::Warning("AuthoredEvent: " + target->name() + " has no " + call.component + " for " + call.operation);
  else Log::Warning("AuthoredEvent: " + call.component + " on " + target->name() + " has no operation " + call.operation);
}

}  // namespace Platform
