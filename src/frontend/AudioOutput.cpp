/*
 * Mixes the scene's sounds into one mono stream. Sync, called by the game, turns audio sources
 * into voices, and Mix, called by SDL on its audio thread, adds those voices up and moves them
 * along. The voice list is the state they share, so Sync changes it only under the device lock,
 * which SDL also holds during the callback.
 */
#include "frontend/AudioOutput.h"

#include <SDL.h>

#include <algorithm>

#include "frontend/ClipSynth.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace Frontend {

using namespace Platform;

AudioOutput::AudioOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Frontend: no sound (") + SDL_GetError() + ")");
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioOutput::Callback;
  want.userdata = this;
  // The final 0 allows no changes to the format, so SDL converts if the hardware differs and Mix
  // can count on mono floats at kSampleRate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warning(std::string("Frontend: no sound (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  if (device_ == 0) return;
  // Closing ends the callbacks before the voice list they read is destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
  static_cast<AudioOutput*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void AudioOutput::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : voices_) {
    const auto& s = *v.samples;
    if (s.empty()) continue;
    double length = static_cast<double>(s.size());
    for (int i = 0; i < frames; ++i) {
      if (v.position >= length) {
        if (!v.loop) break;
        // Subtracting the length keeps the overshoot: at length 100, position 100.5 continues at
        // 0.5, with no jump at the seam.
        v.position -= length;
      }
      out[i] += s[static_cast<std::size_t>(v.position)] * v.volume;
      v.position += v.pitch;
    }
  }
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  // Finished one-shots leave; a source's voice stays (silent at its end) until Sync sees the
  // source stop, so it is not started again from the source's last time.
  std::erase_if(voices_, [](const Voice& v) {
    return v.source == 0 && v.position >= static_cast<double>(v.samples->size());
  });
}

std::shared_ptr<const std::vector<float>> AudioOutput::Samples(const AudioClip& clip) {
  // Name and length together decide the synthesized sound, so both are in the key. Equal clips
  // share one buffer, which lets Sync compare clips by pointer.
  std::string key = clip.name() + "#" + std::to_string(clip.length());
  auto& slot = clips_[key];
  if (!slot) slot = std::make_shared<const std::vector<float>>(SynthesizeClip(clip, kSampleRate));
  return slot;
}

void AudioOutput::Hold(bool held) {
  held_ = held;
  if (device_ != 0) SDL_PauseAudioDevice(device_, held || AudioListener::pause() ? 1 : 0);
}

int AudioOutput::voiceCount() const {
  if (device_ == 0) return 0;
  SDL_LockAudioDevice(device_);
  int n = static_cast<int>(voices_.size());
  SDL_UnlockAudioDevice(device_);
  return n;
}

void AudioOutput::Sync(Engine& engine) {
  if (device_ == 0) return;
  SDL_PauseAudioDevice(device_, AudioListener::pause() || held_ ? 1 : 0);
  std::vector<AudioSource*> sources = engine.FindObjectsOfType<AudioSource>();
  // Clips are synthesized here, outside the lock.
  std::vector<Voice> playing, shots;
  for (AudioSource* source : sources) {
    if (source->isPlaying() && source->clip()) {
      Voice v{Samples(*source->clip()), 0, source->EffectiveVolume(), source->pitch(), source->loop(),
              source->InstanceId(), source->playCount()};
      // Seconds become samples: 0.5 s starts at 22050.
      v.position = static_cast<double>(source->time()) * kSampleRate;
      playing.push_back(std::move(v));
    }
    // Shots are taken from muted sources too and then dropped, so they do not sound late after
    // unmuting.
    for (const auto& shot : source->TakeOneShots())
      if (shot.clip && !source->mute())
        shots.push_back({Samples(*shot.clip), 0, shot.volume * AudioListener::volume(), source->pitch(), false, 0, 0});
  }

  SDL_LockAudioDevice(device_);
  // Keep voices of sources still playing the same play; drop the others.
  std::erase_if(voices_, [&](Voice& v) {
    if (v.source == 0) return false;
    auto it = std::find_if(playing.begin(), playing.end(), [&](const Voice& p) { return p.source == v.source; });
    if (it == playing.end() || it->playCount != v.playCount || it->samples != v.samples) return true;
    v.volume = it->volume;
    v.pitch = it->pitch;
    v.loop = it->loop;
    // Clearing the id marks this entry as already sounding, so the loop below adds only new plays.
    it->source = 0;  // matched
    return false;
  });
  for (Voice& p : playing)
    if (p.source != 0) voices_.push_back(std::move(p));
  for (Voice& s : shots) voices_.push_back(std::move(s));
  SDL_UnlockAudioDevice(device_);
}

}  // namespace Frontend
