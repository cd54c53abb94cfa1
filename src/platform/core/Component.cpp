/*
 * Keeps a component's enabled flag and its list of named operations, which registration fills and
 * Call searches by name.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Platform {

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // With no owner yet, or under an inactive object, only the flag changes and the engine is not
  // told.
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (value) owner_->engine_.OnActivated(*this);
  else owner_->engine_.OnDeactivated(*this);
}

void Component::Reflect(FieldReader&) {}

void Component::RegisterCall(std::string name, std::function<void()> call) {
  RegisterCall(std::move(name), std::function<void(const CallArg&)>([c = std::move(call)](const CallArg&) { c(); }));
}

void Component::RegisterCall(std::string name, std::function<void(const CallArg&)> call) {
  for (auto& c : calls_)
    if (c.name == name) {
      // Registering a name again replaces its operation, so names stay unique in the list.
      c.call = std::move(call);
      return;
    }
  calls_.push_back({std::move(name), std::move(call)});
}

bool Component::HasCall(std::string_view name) const {
  for (auto& c : calls_)
    if (c.name == name) return true;
  return false;
}

bool Component::Call(std::string_view name, const CallArg& arg) {
  for (auto& c : calls_)
    if (c.name == name) {
      // Running a copy matters because registering may reallocate calls_ or overwrite this very
      // entry, destroying the function while it runs.
      auto call = c.call;  // the call may register further calls
      call(arg);
      return true;
    }
  return false;
}

}  // namespace Platform
