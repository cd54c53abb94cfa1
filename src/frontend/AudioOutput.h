// Sound through SDL2 audio: every frame it looks at the scene's audio sources and plays what
// they say, mixing synthesized clips (ClipSynth.h) on SDL's audio thread.
//   - a playing source sounds its clip from the source's own time, looping if it loops, at its
//     effective volume (muted sources and the listener's volume included); a source that
//     stops, pauses or restarts (its play count changes) is followed at the next frame;
//   - one-shots fired since the last frame are taken from the sources and played once;
//   - the listener's pause holds every sound.
// With no audio device (a server, a test under Xvfb) it stays silent and says so once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace Frontend {

class AudioOutput {
 public:
  static constexpr int kSampleRate = 44100;

  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool available() const { return device_ != 0; }
  void Sync(Platform::Engine& engine);
  // Holds every sound (the application in the background) until released.
  void Hold(bool held);
  // Sounds now playing (sources and one-shots).
  int voiceCount() const;

 private:
  struct Voice {
    std::shared_ptr<const std::vector<float>> samples;
    double position = 0;  // in samples
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    std::uint64_t source = 0;  // 0 for a one-shot
    long playCount = 0;
  };
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  void Mix(float* out, int frames);
  std::shared_ptr<const std::vector<float>> Samples(const Platform::AudioClip& clip);

  std::uint32_t device_ = 0;
  bool held_ = false;
  std::vector<Voice> voices_;  // guarded by the SDL audio device lock
  std::map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
};

}  // namespace Frontend
