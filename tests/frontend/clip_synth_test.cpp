/*
 * Checks the sounds synthesized for clips from their name and length at a given sample rate. The
 * tests look only at the returned samples, so no audio device is needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontend/ClipSynth.h"

namespace {

using Frontend::SynthesizeClip;
using Platform::AudioClip;

TEST(ClipSynth, ClipsLastTheirLengthAndStayInRange) {
  struct Case {
    const char* name;
    float length;
    std::size_t samples;
  } cases[] = {{"tap", 0.15f, 1500}, {"no length", 0, 2000}, {"menu_music", 6, 60000}};
  // At 10000 samples a second, 0.15 s gives 1500 samples and 6 s gives 60000. A clip of length 0
  // still gets 2000 samples, or 0.2 s.
  for (const Case& c : cases) {
    auto samples = SynthesizeClip(AudioClip(c.name, c.length), 10000);
    EXPECT_EQ(samples.size(), c.samples) << c.name;
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f) << c.name << " is audible";
    EXPECT_LE(peak, 1.0f) << c.name << " does not clip";
  }
}

TEST(ClipSynth, SameClipSameSoundOtherClipOtherSound) {
  EXPECT_EQ(SynthesizeClip(AudioClip("coin", 0.3f), 8000), SynthesizeClip(AudioClip("coin", 0.3f), 8000));
  EXPECT_NE(SynthesizeClip(AudioClip("coin", 0.3f), 8000), SynthesizeClip(AudioClip("crash", 0.3f), 8000));
}

TEST(ClipSynth, MusicLoopsWithoutAClick) {
  // The loop joins the last sample to the first: both near silence.
  auto music = SynthesizeClip(AudioClip("race_music", 4), 22050);
  // Stops the test here when there are no samples, since front() and back() need at least one.
  ASSERT_FALSE(music.empty());
  EXPECT_LT(std::fabs(music.front()), 0.02f);
  EXPECT_LT(std::fabs(music.back()), 0.02f);
}

}  // namespace
