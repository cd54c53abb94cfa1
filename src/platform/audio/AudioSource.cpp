/*
 * Keeps one source's playback state: a playing flag, a paused flag and a clock. Enabling the
 * source registers it with the engine's AudioSystem, which moves the clock through Advance each
 * frame the listener is not paused. One-shots leave that state alone and wait in a queue until
 * TakeOneShots empties it.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace Platform {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the clip it already has leaves playback running.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  Stop();
}

// A NaN or infinite volume becomes 0, so even positive infinity silences the source.
void AudioSource::SetVolume(float v) { volume_ = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; }

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string("AudioSource on ") + name() + ": " + what + " ignored, the source is disabled or inactive");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play") || !clip_) return;
  playing_ = true;
  paused_ = false;
  time_ = 0;
  ++playCount_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!clip) {
    Log::Warning("AudioSource on " + name() + ": PlayOneShot without a clip");
    return;
  }
  if (oneShots_.size() >= kMaxPendingOneShots) oneShots_.erase(oneShots_.begin());
  oneShots_.push_back({std::move(clip), volume_ * volumeScale});
}

std::vector<AudioSource::OneShot> AudioSource::TakeOneShots() {
  std::vector<OneShot> taken;
  taken.swap(oneShots_);
  return taken;
}

float AudioSource::EffectiveVolume() const { return mute_ ? 0.0f : volume_ * AudioListener::volume(); }

void AudioSource::Advance(float seconds) {
  if (!isPlaying()) return;
  // The sign of the pitch is dropped, so a negative one also moves the clock forward.
  time_ += seconds * std::fabs(pitch_);
  float length = clip_->length();
  if (time_ < length) return;
  if (!loop_) {
    Stop();
    return;
  }
  // Keeps the overshoot so loops stay in step: 2.3 s into a 2 s clip becomes 0.3. A zero length
  // restarts at 0, as fmod by zero gives NaN.
  time_ = length > 0 ? std::fmod(time_, length) : 0.0f;
}

void AudioSource::Reflect(FieldReader& f) {
  AudioClipLibrary().Read(f, "clip", clip_);
  f("volume", volume_)("pitch", pitch_)("loop", loop_)("mute", mute_)("playOnAwake", playOnAwake_);
  // The field was filled directly, so this applies the setter's limits: 3 becomes 1.
  SetVolume(volume_);
}

void AudioSource::OnEnable() {
  AudioSystem::Of(Engine::Current()).Track(*this);
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Platform
