#include "platform/services/ListenerList.h"

#include <algorithm>

namespace Platform {

int ListenerList::Add(Listener listener) {
  listeners_.emplace_back(nextHandle_, std::move(listener));
  return nextHandle_++;
}

void ListenerList::Remove(int handle) {
  std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
}

void ListenerList::Notify() {
  // A copy, so that listeners may subscribe and unsubscribe while the call goes round.
  auto listeners = listeners_;
  for (auto& [handle, listener] : listeners) listener();
}

}  // namespace Platform
