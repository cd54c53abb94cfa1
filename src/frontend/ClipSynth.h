// The game ships no sound files: each clip is synthesized from its name and length, so every
// clip sounds the same on every run and different clips sound different. Clips shorter than
// kMusicSeconds are effects (a short pitched blip with a quick decay); longer ones are music
// (a soft arpeggio that loops without a click).
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"

namespace Frontend {

inline constexpr float kMusicSeconds = 2.0f;

// Mono samples in -1..1 at `sampleRate`; a clip of length 0 lasts a fifth of a second.
std::vector<float> SynthesizeClip(const Platform::AudioClip& clip, int sampleRate);

}  // namespace Frontend
