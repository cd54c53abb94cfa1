// Authored events: lists of calls wired in content that a component raises, such as an
// obstacle's "on detection" reaction, plus listeners added in code.
//
// Each call names a target object (a path, resolved like any Ref field), the type name of
// one of its components (as the component registry knows it) and an operation that
// component registered with RegisterCall, with an optional fixed argument:
//
//   "onDetection": { "calls": [
//     { "target": "Gate", "component": "SteelGatesHandler", "operation": "Break" },
//     { "target": "/Hud", "component": "Counter", "operation": "Add", "argument": 5 },
//     { "target": "Smoke", "component": "GameObject", "operation": "SetActive", "argument": false } ] }
//
// "component" and "operation" are required; "component" must be a registered type name or
// "GameObject", which reaches the object itself (its one operation is SetActive(bool)).
// "argument" may be true/false, an integer, a number or a text.
//
// Invoke runs the calls in order, then the code listeners in the order they were added.
// A call whose target is gone (destroyed, or never set) or that names a missing component
// or operation logs one warning and the rest still run. A call without a fixed argument
// receives the argument given to Invoke (an event "with an int" passes its count there).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {

class FieldReader;

struct AuthoredCall {
  Ref<GameObject> target;
  std::string component;  // type name, or "GameObject"
  std::string operation;
  CallArg argument;       // empty: the argument given to Invoke
  void Reflect(FieldReader& f);
};

class AuthoredEvent {
 public:
  void Invoke(const CallArg& argument = {});

  void AddListener(std::function<void()> listener);
  void AddListener(std::function<void(const CallArg&)> listener);
  // Removes the code listeners; the authored calls stay.
  void RemoveAllListeners() { listeners_.clear(); }

  const std::vector<AuthoredCall>& calls() const { return calls_; }

  void Reflect(FieldReader& f);

 private:
  static void Run(const AuthoredCall& call, const CallArg& argument);
  std::vector<AuthoredCall> calls_;
  std::vector<std::function<void(const CallArg&)>> listeners_;
};

}  // namespace Platform
