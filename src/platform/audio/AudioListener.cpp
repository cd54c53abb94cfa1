/*
 * Forwards master volume and pause to the current engine's AudioSystem, so they belong to the
 * engine and outlive any listener component.
 */
#include "platform/audio/AudioListener.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace Platform {

float AudioListener::volume() { return AudioSystem::Of(Engine::Current()).listenerVolume; }

void AudioListener::SetVolume(float v) {
  // NaN and infinities give 0, so even positive infinity means silence.
  AudioSystem::Of(Engine::Current()).listenerVolume = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
}

bool AudioListener::pause() { return AudioSystem::Of(Engine::Current()).listenerPaused; }
void AudioListener::SetPause(bool paused) { AudioSystem::Of(Engine::Current()).listenerPaused = paused; }

}  // namespace Platform
