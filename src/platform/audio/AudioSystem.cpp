#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"

namespace Platform {

AudioSystem& AudioSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<AudioSystem>()) return *s;
  return engine.AddSystem(std::make_unique<AudioSystem>());
}

void AudioSystem::Track(AudioSource& source) {
  if (source.tracked_) return;
  source.tracked_ = true;
  sources_.push_back(&source);
}

void AudioSystem::AfterUpdate(float, float unscaledDeltaTime) {
  // One walk advances and drops: advancing a source never switches one. A disabled source
  // is stopped; it joins again when enabled.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* s = sources_[i].Get();
    if (!s || !s->isActiveAndEnabled()) {
      if (s) s->tracked_ = false;
      continue;
    }
    if (!listenerPaused) s->Advance(unscaledDeltaTime);
    if (kept != i) sources_[kept] = std::move(sources_[i]);
    ++kept;
  }
  sources_.resize(kept);
}

}  // namespace Platform
