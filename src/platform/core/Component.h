// Components: the pieces of behaviour and data attached to a GameObject.
//
// A Component belongs to exactly one GameObject for its whole life. It may expose named
// operations (RegisterCall) so that scheduled calls, authored events in content and
// animation events can reach it by name, the way an editor wires a button to a method.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Object.h"

namespace Platform {

class Behaviour;
class GameObject;
class Transform;
class FieldReader;

// Whether T overrides a visibility hook of Behaviour (itself or through a base): only objects
// with such a component need their renderers tested against the cameras every frame.
template <class T>
inline constexpr bool kHearsVisibility =
    std::is_base_of_v<Behaviour, T> &&
    !(requires { requires std::is_same_v<decltype(&T::OnBecameVisible), void (Behaviour::*)()>; } &&
      requires { requires std::is_same_v<decltype(&T::OnBecameInvisible), void (Behaviour::*)()>; });

// The calls of Behaviour that T overrides (itself or through a base), as BehaviourCall bits:
// the engine walks only the behaviours that take part in a pass. Anything it cannot tell (a
// hook overloaded or hidden) counts as overridden.
enum BehaviourCall : std::uint8_t {
  kCallsFixedUpdate = 1 << 0,
  kCallsUpdate = 1 << 1,
  kCallsLateUpdate = 1 << 2,
  kCallsApplicationPause = 1 << 3,
  kCallsApplicationQuit = 1 << 4,
  kCallsAll = (1 << 5) - 1,
};
template <class T>
inline constexpr std::uint8_t kBehaviourCalls =
    !std::is_base_of_v<Behaviour, T>
        ? 0
        : std::uint8_t(
              (requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>; } ? 0 : kCallsFixedUpdate) |
              (requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; } ? 0 : kCallsUpdate) |
              (requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; } ? 0 : kCallsLateUpdate) |
              (requires { requires std::is_same_v<decltype(&T::OnApplicationPause), void (Behaviour::*)(bool)>; }
                   ? 0 : kCallsApplicationPause) |
              (requires { requires std::is_same_v<decltype(&T::OnApplicationQuit), void (Behaviour::*)()>; }
                   ? 0 : kCallsApplicationQuit));

// The optional argument of a call made by name (authored events may pass one).
using CallArg = std::variant<std::monostate, bool, int, float, std::string>;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  // Defined inline in GameObject.h, as isActiveAndEnabled below.
  inline Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Enabled flag of behaviours, colliders, renderers and UI elements. Transform ignores it.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and its object active in the hierarchy. Defined inline in GameObject.h (it is asked
  // in every per-frame walk): a file calling it must include that header.
  inline bool isActiveAndEnabled() const;

  // Reads the authored fields of this component from content. Override to list them.
  virtual void Reflect(FieldReader& fields);

  // Named operations (for Invoke, authored events and animation events).
  void RegisterCall(std::string name, std::function<void()> call);
  void RegisterCall(std::string name, std::function<void(const CallArg&)> call);
  bool HasCall(std::string_view name) const;
  // Runs the named operation; false (and nothing done) when this component has none.
  bool Call(std::string_view name, const CallArg& arg = {});

  // Engine-internal lifecycle, in the order they happen. Behaviours add the frame calls.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Type name under which the component registry knows this class (for messages).
  virtual std::string_view TypeName() const { return "Component"; }

  // Every component is made through here (directly or by the registry), so that it knows
  // whether it listens to visibility and which frame calls it takes.
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    Component& c = *made;
    c.hearsVisibility_ = kHearsVisibility<T>;
    c.behaviourCalls_ = kBehaviourCalls<T>;
    return made;
  }
  bool hearsVisibility() const { return hearsVisibility_; }
  // BehaviourCall bits (all of them for a component made some other way).
  std::uint8_t behaviourCalls() const { return behaviourCalls_; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  struct NamedCall {
    std::string name;
    std::function<void(const CallArg&)> call;
  };
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool hearsVisibility_ = false;
  std::uint8_t behaviourCalls_ = kCallsAll;
  std::vector<NamedCall> calls_;
};

}  // namespace Platform
