// Advances every playing audio source by the frame's real (unscaled) time after Update,
// unless the listener is paused, and holds the listener's master volume and pause. Sources
// join it when enabled; it is added to the engine on first use.
#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace Platform {

class AudioSource;

class AudioSystem final : public EngineSystem {
 public:
  static AudioSystem& Of(Engine& engine);

  void Track(AudioSource& source);
  void AfterUpdate(float deltaTime, float unscaledDeltaTime) override;

  float listenerVolume = 1;
  bool listenerPaused = false;

 private:
  std::vector<Ref<AudioSource>> sources_;
};

}  // namespace Platform
