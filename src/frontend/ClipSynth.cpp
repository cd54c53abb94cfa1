#include "frontend/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Frontend {
namespace {

std::uint32_t Hash(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// A major pentatonic scale from C4, so any pick of notes goes together.
float Note(int step) {
  static constexpr int kSemitones[] = {0, 2, 4, 7, 9};
  int octave = step / 5, degree = step % 5;
  return 261.63f * std::pow(2.0f, static_cast<float>(octave * 12 + kSemitones[degree]) / 12.0f);
}

constexpr float kTwoPi = 6.2831853f;

}  // namespace

std::vector<float> SynthesizeClip(const Platform::AudioClip& clip, int sampleRate) {
  float seconds = clip.length() > 0 ? std::min(clip.length(), 60.0f) : 0.2f;
  std::size_t count = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
  std::vector<float> out(count);
  std::uint32_t h = Hash(clip.name());
  const float rate = static_cast<float>(sampleRate);

  if (seconds < kMusicSeconds) {
    // Effect: a tone gliding up or down an interval, two partials, fast attack, decay.
    float f0 = Note(static_cast<int>(h % 10) + 3);
    float glide = (h >> 8) % 2 ? 1.5f : 0.75f;
    float phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
      float t = static_cast<float>(i) / rate;
      float u = t / seconds;
      float f = f0 * (1 + (glide - 1) * u);
      phase += kTwoPi * f / rate;
      float env = std::min(1.0f, t * 200) * std::pow(1 - u, 2.0f);
      out[i] = 0.5f * env * (std::sin(phase) + 0.3f * std::sin(2 * phase));
    }
    return out;
  }
  // Music: eighth notes at 120 beats a minute over a bass note, each note fading out before
  // the next, and the whole clip a whole number of notes so the loop lands on a note start.
  const float noteSeconds = 0.25f;
  int pattern[8];
  for (int k = 0; k < 8; ++k) pattern[k] = static_cast<int>((h >> (k * 4)) % 8) + 5;
  for (std::size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / rate;
    int n = static_cast<int>(t / noteSeconds);
    float local = t - static_cast<float>(n) * noteSeconds;
    float f = Note(pattern[n % 8]);
    float bass = Note(n / 8 % 2 ? 3 : 0) * 0.5f;
    float env = std::min(1.0f, local * 100) * std::max(0.0f, 1 - local / noteSeconds);
    float tone = std::sin(kTwoPi * f * local) + 0.25f * std::sin(kTwoPi * 2 * f * local);
    out[i] = 0.18f * env * tone + 0.12f * std::sin(kTwoPi * bass * t) * std::min(1.0f, (seconds - t) * 20);
  }
  return out;
}

}  // namespace Frontend
