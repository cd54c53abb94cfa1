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
  if (!listenerPaused)
    for (std::size_t i = 0; i < sources_.size(); ++i)
      if (AudioSource* s = sources_[i].Get(); s && s->isActiveAndEnabled()) s->Advance(unscaledDeltaTime);
  // A disabled source is stopped; it joins again when enabled.
  std::erase_if(sources_, [](const Ref<AudioSource>& ref) {
    AudioSource* s = ref.Get();
    if (s && s->isActiveAndEnabled()) return false;
    if (s) s->tracked_ = false;
    return true;
  });
}

}  // namespace Platform
