// State handlers: code attached by content to states of an animator controller.
//
// A controller names handlers per state by registered type name ("handlers": [{"type":
// "LadderClimb", ...fields}]); every Animator playing the controller gets its own instance
// per state, its fields read through Reflect from that JSON object. Calls, all on the
// animation update of the Animator that owns the instance:
//   OnStateEnter  when the state becomes current (a transition into it completed, Play, or
//                 the default state at the Animator's first update after a (re)start)
//   OnStateUpdate every later update while it stays current (not in the update that entered it)
//   OnStateExit   when a transition or Play replaces it
// Switching the Animator off, Rebind and replacing the controller abandon the current state
// without OnStateExit, the way switching a model off stops its animation where it is.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class Animator;
class FieldReader;
struct AnimatorStateInfo;

class AnimatorStateHandler {
 public:
  virtual ~AnimatorStateHandler() = default;

  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

  // Reads the fields authored next to "type" in the controller. Override to list them.
  virtual void Reflect(FieldReader& /*fields*/) {}

  // The state this instance is attached to (to tell apart several handlers of one type).
  const std::string& stateName() const { return stateName_; }
  const std::string& stateTag() const { return stateTag_; }
  int layer() const { return layer_; }

 private:
  friend class Animator;
  std::string stateName_;
  std::string stateTag_;
  int layer_ = 0;
};

// Type name used in controllers -> factory. Each subsystem registers its handlers once at
// start-up, before content is loaded (controllers are checked against it on load).
class AnimatorStateHandlerRegistry {
 public:
  using Factory = std::function<std::unique_ptr<AnimatorStateHandler>()>;
  static AnimatorStateHandlerRegistry& Instance();

  template <class T> void Register(std::string name) {
    Add(std::move(name), [] { return std::unique_ptr<AnimatorStateHandler>(std::make_unique<T>()); });
  }
  void Add(std::string name, Factory factory);
  // A new instance of the named type, or null when no such type is registered.
  std::unique_ptr<AnimatorStateHandler> Create(std::string_view name) const;
  bool Has(std::string_view name) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace Platform
