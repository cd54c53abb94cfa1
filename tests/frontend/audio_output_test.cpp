/*
 * Checks that the audio output's voices follow an engine's audio sources. Each change to the
 * source is followed by driver.Step(), which runs a frame, and then Sync, which brings the voices
 * up to date before they are counted. One source is carried through the whole test, so each
 * expected count builds on the one before.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "frontend/AudioOutput.h"
#include "platform/audio/AudioSource.h"

namespace {

using namespace Platform;

// SDL's dummy audio driver: a device that takes samples and plays nothing, on any machine.
struct AudioOutputTest : ::testing::Test {
  // Runs before the test body creates its AudioOutput, so SDL finds the driver name when the
  // device is opened.
  AudioOutputTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  Engine engine;
  HeadlessDriver driver{engine};
};

TEST_F(AudioOutputTest, FollowsWhatTheSourcesPlay) {
  Frontend::AudioOutput audio;
  ASSERT_TRUE(audio.available());
  auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetLoop(true);
  source->SetClip(std::make_shared<AudioClip>("music", 4.0f));
  driver.Step();
  audio.Sync(engine);
  EXPECT_EQ(audio.voiceCount(), 0) << "nothing plays yet";

  source->Play();
  driver.Step();
  audio.Sync(engine);
  audio.Sync(engine);
  EXPECT_EQ(audio.voiceCount(), 1) << "one voice per playing source, however often it is synced";

  source->PlayOneShot(std::make_shared<AudioClip>("tap", 1.9f));
  driver.Step();
  audio.Sync(engine);
  EXPECT_EQ(audio.voiceCount(), 2) << "the one-shot sounds over the music";
  EXPECT_TRUE(source->pendingOneShots().empty()) << "and is taken from the source";

  source->Stop();
  driver.Step();
  audio.Sync(engine);
  EXPECT_EQ(audio.voiceCount(), 1) << "the music stops; the one-shot plays on";

  source->SetMute(true);
  source->PlayOneShot(std::make_shared<AudioClip>("tap", 1.9f));
  driver.Step();
  audio.Sync(engine);
  EXPECT_EQ(audio.voiceCount(), 1) << "a muted source fires nothing";
}

}  // namespace
