#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace Platform {

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
  auto t = std::unique_ptr<Transform>(new Transform());
  t->owner_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components in reverse order of addition.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  if (parentActive) PropagateActive(value);
}

void GameObject::PropagateActive(bool nowActive) {
  // The whole subtree changes state first, so an Awake or OnEnable on a parent already sees its
  // children active (a segment starting a sound on a child); the calls follow in tree order.
  std::vector<Ref<GameObject>> changed;
  MarkActive(nowActive, changed);
  for (Ref<GameObject>& ref : changed) {
    GameObject* g = ref.Get();
    // An earlier call may have switched it back, or removed it.
    if (!g || g->activeInHierarchy_ != nowActive) continue;
    // Indexes, not iterators: callbacks may add components or children.
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component& c = *g->components_[i];
      if (nowActive) {
        engine_.OnActivated(c);
      } else {
        engine_.OnDeactivated(c);
        if (auto* b = dynamic_cast<Behaviour*>(&c)) engine_.StopRoutines(*b);
      }
    }
  }
}

void GameObject::MarkActive(bool nowActive, std::vector<Ref<GameObject>>& changed) {
  if (activeInHierarchy_ == nowActive) return;
  activeInHierarchy_ = nowActive;
  changed.emplace_back(this);
  for (auto& child : children_)
    if (child->activeSelf_) child->MarkActive(nowActive, changed);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& c = *component;
  bool startsHearing = c.hearsVisibility_ && !hearsVisibility_;
  hearsVisibility_ = hearsVisibility_ || c.hearsVisibility_;
  components_.push_back(std::move(component));
  if (startsHearing)  // systems that leave unheard objects alone take this one in from now on
    for (std::size_t i = 0; i < engine_.systems_.size(); ++i) engine_.systems_[i]->OnHearsVisibility(*this);
  engine_.OnComponentAttached(c);
}

bool GameObject::SendMessage(std::string_view operation, const CallArg& arg) {
  bool any = false;
  for (std::size_t i = 0; i < components_.size(); ++i) any = components_[i]->Call(operation, arg) || any;
  return any;
}

}  // namespace Platform
