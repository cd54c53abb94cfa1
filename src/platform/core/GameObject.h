// Scene objects: a name, tag, layer and active flag, a Transform, components and children.
//
// A GameObject owns its components and its child objects. Objects are created through
// GameObject::Create (or by instantiating a prefab) and removed with Destroy, which takes
// effect at the end of the frame. An inactive object's behaviours get no calls and its
// routines stop; Awake waits until the object is first active.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace Platform {

class Engine;

class GameObject final : public Object {
 public:
  // Creates an object under `parent` (or at the scene root) in the current engine.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    transform_->TellWatchers();
  }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // A component that listens to visibility was ever attached (it stays set: the test it asks
  // for costs little, and a listener added back later finds its renderers' state current).
  bool hearsVisibility() const { return hearsVisibility_; }
  void SetActive(bool value);
  // True once Destroy was called on it or an ancestor (the object lives to the frame end).
  bool destroyRequested() const { return destroyRequested_; }

  // The engine this object lives in (systems such as physics are reached through it).
  Engine& engine() const { return engine_; }
  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  GameObject* parentObject() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = Component::Make<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Adds an already-made component (used by the content registry).
  Component* AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T> T* GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
      return transform_;
    } else {
      for (std::size_t i = FirstCandidate<T>(); i < components_.size(); ++i)
        if (auto* t = As<T>(components_[i].get())) return t;
      return nullptr;
    }
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (std::size_t i = FirstCandidate<T>(); i < components_.size(); ++i)
      if (auto* t = As<T>(components_[i].get())) out.push_back(t);
    return out;
  }
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T> T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named operation on every component of this object that has it.
  bool SendMessage(std::string_view operation, const CallArg& arg = {});

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  GameObject(Engine& engine, std::string name);
  void Attach(std::unique_ptr<Component> component);
  // The Transform always comes first and no class derives from it: a lookup of any type it is
  // not starts after it (a failed cast is the slow kind).
  template <class T> static constexpr std::size_t FirstCandidate() { return std::is_base_of_v<T, Transform> ? 0 : 1; }
  // The component as a T, or null. No class derives from a final one, so its exact type tells,
  // far faster than a cast that fails after walking the class hierarchy (lookups mostly fail).
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
  }
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  // Delivers activation changes down the hierarchy (OnEnable/OnDisable, routines stop).
  void PropagateActive(bool nowActive);
  void MarkActive(bool nowActive, std::vector<Ref<GameObject>>& changed);

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool hearsVisibility_ = false;
  bool destroyRequested_ = false;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

inline Transform& Component::transform() const { return *owner_->transform_; }
inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return owner_->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return owner_->GetComponentsInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace Platform
