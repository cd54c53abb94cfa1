// Listener lists of UI controls (a button's click, a text field's edits). Listeners run in
// the order they were added; one that adds or removes listeners while the event runs
// changes who hears the next one, not this one.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Platform {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(Args... args) const {
    auto listeners = listeners_;
    for (auto& l : listeners) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace Platform
