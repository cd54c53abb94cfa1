// Maps component type names used in content to factories, so prefabs in JSON can name the
// components they carry. Each subsystem registers its types once at start-up.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace Platform {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static ComponentRegistry& Instance();

  template <class T> void Register(std::string name) {
    Add(std::move(name), [] { return std::unique_ptr<Component>(Component::Make<T>()); });
  }
  void Add(std::string name, Factory factory);
  std::unique_ptr<Component> Create(std::string_view name) const;
  // The factory of `name` (null when unknown); it stays valid while the registry lives.
  const Factory* Find(std::string_view name) const;
  bool Has(std::string_view name) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace Platform
