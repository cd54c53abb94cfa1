// Object identity and checked handles.
//
// Every scene object and component derives from Object. A Ref<T> names one without owning
// it and reads as empty as soon as the target is destroyed (at the end of the frame that
// asked for it), so a component can keep a reference to another object across frames
// without ever holding a dangling pointer. Single-threaded by design, like the game loop.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>

namespace Platform {

// Shared between an object and its handles; freed when the last of them lets go.
struct LifeBlock {
  std::uint32_t handles = 1;  // the object itself counts as one
  bool alive = true;
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  LifeBlock* Life() const { return life_; }
  std::uint64_t InstanceId() const { return id_; }

 private:
  LifeBlock* life_;
  std::uint64_t id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Assign(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) { Assign(other.Get()); }
  Ref(const Ref& other) { Assign(other.Get()); }
  Ref(Ref&& other) noexcept : ptr_(other.ptr_), life_(other.life_) { other.ptr_ = nullptr; other.life_ = nullptr; }
  Ref& operator=(const Ref& other) {
    if (this != &other) { Release(); Assign(other.Get()); }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      Release();
      ptr_ = other.ptr_; life_ = other.life_;
      other.ptr_ = nullptr; other.life_ = nullptr;
    }
    return *this;
  }
  Ref& operator=(T* target) { Release(); Assign(target); return *this; }
  ~Ref() { Release(); }

  // The target, or nullptr once it has been destroyed.
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "Ref used after its target was destroyed or while empty: check it first");
    return p;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }

 private:
  void Assign(T* target) {
    ptr_ = target;
    life_ = target ? static_cast<const Object*>(target)->Life() : nullptr;
    if (life_) ++life_->handles;
  }
  void Release() {
    if (life_ && --life_->handles == 0) delete life_;
    life_ = nullptr;
    ptr_ = nullptr;
  }

  T* ptr_ = nullptr;
  LifeBlock* life_ = nullptr;
};

}  // namespace Platform
