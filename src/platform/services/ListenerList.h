// A list of callbacks without arguments, called in the order they were added. Services that
// announce something (the low-memory warning, new remote values) keep one.
//
// A listener may add or remove listeners while the list is being called; the change applies
// from the next call. Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Platform {

class ListenerList {
 public:
  using Listener = std::function<void()>;

  // Returns a handle for Remove.
  int Add(Listener listener);
  void Remove(int handle);
  void Notify();

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextHandle_ = 1;
};

}  // namespace Platform
