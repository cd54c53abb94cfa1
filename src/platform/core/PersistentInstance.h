// The one instance of a scene-wide behaviour that lives across scene loads. The first becomes
// `instance`, leaves its parent and is kept on loads; a later copy (from a reloaded scene) is
// switched off at once, so it never starts, and removed at the end of the frame.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace Platform {

// Returns false for a copy, which must do nothing more.
template <class T>
bool KeepFirstInstance(T*& instance, T& self) {
  if (instance && instance != &self) {
    self.SetEnabled(false);
    Destroy(&self.gameObject());
    return false;
  }
  instance = &self;
  self.transform().SetParent(nullptr);
  DontDestroyOnLoad(&self.gameObject());
  return true;
}

}  // namespace Platform
