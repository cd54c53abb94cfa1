// A list of callbacks that subscribers add and remove themselves from (the racer's form
// change, the level's win and fail notifications). Invoke calls them in the order added;
// a callback that adds or removes subscribers while the list runs changes who hears the
// next notification, not this one.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace TX::Structure {

template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  // Returns the handle that Remove takes.
  int Add(Callback callback) {
    entries_.push_back({nextHandle_, std::move(callback)});
    return nextHandle_++;
  }
  void Remove(int handle) {
    std::erase_if(entries_, [handle](const Entry& e) { return e.handle == handle; });
  }
  bool empty() const { return entries_.empty(); }
  int count() const { return static_cast<int>(entries_.size()); }

  void Invoke(Args... args) const {
    auto entries = entries_;
    for (auto& e : entries) e.callback(args...);
  }

 private:
  struct Entry {
    int handle;
    Callback callback;
  };
  std::vector<Entry> entries_;
  int nextHandle_ = 1;
};

}  // namespace TX::Structure
