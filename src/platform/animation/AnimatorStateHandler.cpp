/*
 * Keeps one process-wide table from type names to factories, so a lookup builds a fresh handler or
 * gives null for an unknown name.
 */
#include "platform/animation/AnimatorStateHandler.h"

namespace Platform {

AnimatorStateHandlerRegistry& AnimatorStateHandlerRegistry::Instance() {
  static AnimatorStateHandlerRegistry registry;
  return registry;
}

// Adding a name again replaces its earlier factory.
void AnimatorStateHandlerRegistry::Add(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }

std::unique_ptr<AnimatorStateHandler> AnimatorStateHandlerRegistry::Create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

bool AnimatorStateHandlerRegistry::Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

}  // namespace Platform
