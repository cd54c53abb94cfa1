/*
 * Runs audio sources inside a headless engine and checks what they report after a measured stretch
 * of simulated time. A test sets up a source, starts it through Play, PlayOneShot or activation,
 * advances the driver where time matters, then reads back state such as isPlaying, time and the
 * one-shot queue. Clip lookups and the listener's volume and pause are reached through static
 * calls rather than through a source, so tests set or clear them explicitly. The last test builds
 * its sources from JSON content instead of code.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace Platform;

namespace {

// The clip library is cleared both before and after a test, so clips resolved by name in one test
// cannot satisfy a lookup in another.
struct AudioTest : ::testing::Test {
  AudioTest() {
    RegisterAudioComponents();
    AudioClipLibrary().Clear();
  }
  ~AudioTest() override { AudioClipLibrary().Clear(); }
  Engine engine;
  // Built from engine, so it must stay declared after it: members are initialised in declaration
  // order.
  HeadlessDriver driver{engine};
  std::shared_ptr<AudioClip> oneSecond = std::make_shared<AudioClip>("Whoosh", 1.0f);

  // The clip is assigned after AddComponent, so tests call Play themselves to start it. The
  // returned pointer is not owned by the caller.
  AudioSource* MakeSource(bool loop = false) {
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->SetClip(oneSecond);
    s->SetLoop(loop);
    return s;
  }
};

TEST_F(AudioTest, PlaybackEndsAfterTheClipInRealTimeUnlessItLoops) {
  struct Case {
    const char* what;
    bool loop;
    float pitch;
    float timeScale;
    bool listenerPaused;
    double seconds;
    bool playing;
    // Expected position within the clip, not total time played: it is back at 0 once the clip has
    // ended.
    float time;
  };
  // The clip lasts 1 second. At pitch 2 it is used up after 0.5 seconds, so 0.6 is past the end;
  // looping for 3.3 seconds wraps three times and leaves 0.3. A paused listener freezes the
  // position at 0, yet the source still counts as playing.
  const Case cases[] = {
      {"before the end", false, 1, 1, false, 0.9, true, 0.9f},
      {"after the end", false, 1, 1, false, 1.1, false, 0},
      {"game paused by time scale: still ends", false, 1, 0, false, 1.1, false, 0},
      {"double pitch ends at half the time", false, 2, 1, false, 0.6, false, 0},
      {"looping keeps playing", true, 1, 1, false, 3.3, true, 0.3f},
      {"listener paused holds it", false, 1, 1, true, 2.0, true, 0},
  };
  for (const Case& c : cases) {
    Engine e;
    HeadlessDriver d(e);
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->SetClip(oneSecond);
    s->SetLoop(c.loop);
    s->SetPitch(c.pitch);
    // Both global settings are written for every row, so no row inherits the previous one's
    // values.
    Time::SetTimeScale(c.timeScale);
    AudioListener::SetPause(c.listenerPaused);
    s->Play();
    d.RunSeconds(c.seconds);
    EXPECT_EQ(s->isPlaying(), c.playing) << c.what;
    EXPECT_NEAR(s->time(), c.time, 0.02f) << c.what;
  }
}

TEST_F(AudioTest, PauseStopAndClipChangesBehaveAsAnEngineSourceDoes) {
  AudioSource* s = MakeSource();
  s->Play();
  driver.RunSeconds(0.5);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Longer than the whole clip, so a position still near 0.5 shows that paused time is not
  // counted. The 0.3 seconds after UnPause then give 0.8.
  driver.RunSeconds(2);
  EXPECT_NEAR(s->time(), 0.5f, 0.02f);
  s->UnPause();
  driver.RunSeconds(0.3);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.8f, 0.02f);

  s->Play();  // a restart
  EXPECT_FLOAT_EQ(s->time(), 0);
  // The first Play and the restart count; UnPause resumes without adding to the count.
  EXPECT_EQ(s->playCount(), 2);
  // Assigning a different clip stops the one in progress.
  s->SetClip(std::make_shared<AudioClip>("Other", 2.0f));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0);

  s->SetClip(nullptr);
  s->Play();  // nothing to play
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ActivationPlaysOnAwakeAndDisabledSourcesCannotPlay) {
  GameObject* g = GameObject::Create("Train");
  g->SetActive(false);
  auto* s = g->AddComponent<AudioSource>();
  s->SetClip(oneSecond);
  s->SetLoop(true);
  // Captures one warning from each of the two refused calls, Play and PlayOneShot, made while the
  // object is inactive.
  CaptureSink log;
  s->Play();
  s->PlayOneShot(oneSecond);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->pendingOneShots().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

  g->SetActive(true);  // playOnAwake
  EXPECT_TRUE(s->isPlaying());
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  // Cleared before re-enabling, because enabling would otherwise be able to start the clip as
  // activation did above.
  s->SetPlayOnAwake(false);
  s->SetEnabled(true);
  EXPECT_FALSE(s->isPlaying());
  driver.Step();
  s->Play();
  driver.RunSeconds(1.5);
  EXPECT_TRUE(s->isPlaying());  // rejoined the audio system and loops
}

TEST_F(AudioTest, OneShotsAreRecordedForTheFrontEndAndDrained) {
  AudioSource* s = MakeSource();
  s->SetVolume(0.5f);
  auto tap = std::make_shared<AudioClip>("Tap", 0.1f);
  s->Play();
  s->PlayOneShot(tap);
  // The scale multiplies the source volume: 0.5 * 0.5 = 0.25. The call above gives no scale and
  // records the source's own 0.5.
  s->PlayOneShot(tap, 0.5f);
  EXPECT_TRUE(s->isPlaying());  // the main clip goes on
  ASSERT_EQ(s->pendingOneShots().size(), 2u);
  EXPECT_EQ(s->pendingOneShots()[0].clip, tap);
  EXPECT_FLOAT_EQ(s->pendingOneShots()[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(s->pendingOneShots()[1].volume, 0.25f);
  // Taking the one-shots hands them over and empties the queue.
  EXPECT_EQ(s->TakeOneShots().size(), 2u);
  EXPECT_TRUE(s->pendingOneShots().empty());

  CaptureSink log;
  s->PlayOneShot(nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  // Overfills the queue by ten, so n0 to n9 are dropped and n10 becomes the front.
  for (std::size_t i = 0; i < AudioSource::kMaxPendingOneShots + 10; ++i)
    s->PlayOneShot(std::make_shared<AudioClip>(std::string("n").append(std::to_string(i)), 0.1f));
  ASSERT_EQ(s->pendingOneShots().size(), AudioSource::kMaxPendingOneShots);
  EXPECT_EQ(s->pendingOneShots().front().clip->name(), "n10");  // the oldest went first
}

TEST_F(AudioTest, VolumeMuteAndListenerCombine) {
  AudioSource* s = MakeSource();
  s->SetVolume(0.8f);
  AudioListener::SetVolume(0.5f);
  // Source and listener volumes multiply: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.4f);
  s->SetMute(true);
  EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0);
  // Volumes are clamped, 4 down to 1 here and -1 up to 0 for the listener. The source is still
  // muted, so volume() reports the setting while EffectiveVolume() reports what is heard.
  s->SetVolume(4);
  EXPECT_FLOAT_EQ(s->volume(), 1);
  AudioListener::SetVolume(-1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
}

TEST_F(AudioTest, AuthoredSourcesShareClipsFromContent) {
  ContentLibrary content;
  content.AddAsset("audio/Music", Json::parse(R"({"length": 95.5, "file": "music/race.ogg"})"));
  Prefab director("SoundDirector", Json::parse(R"({"components": [
      { "type": "AudioSource", "clip": "Music", "loop": true, "volume": 0.6 },
      { "type": "AudioSource", "clip": "Music", "playOnAwake": false } ] })"), &content);
  GameObject* g = director.Instantiate();
  ASSERT_TRUE(g);
  auto sources = g->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  // Pointer equality: both components resolve the name to one shared clip, not two equal copies.
  EXPECT_EQ(sources[0]->clip(), sources[1]->clip());
  EXPECT_EQ(sources[0]->clip()->file(), "music/race.ogg");
  // The first source leaves out playOnAwake and starts on instantiation; the second turns it off
  // and stays silent.
  EXPECT_TRUE(sources[0]->isPlaying());
  EXPECT_FALSE(sources[1]->isPlaying());
  EXPECT_FLOAT_EQ(sources[0]->volume(), 0.6f);

  struct Case {
    const char* clip;
    const char* expected;
  };
  // A missing length and a negative one must both produce an error that mentions length.
  const Case cases[] = {{R"({"file": "x.ogg"})", "length"}, {R"({"length": -1})", "length"}};
  for (const Case& c : cases) {
    AudioClipLibrary().Clear();
    ContentLibrary bad;
    bad.AddAsset("audio/Bad", Json::parse(c.clip));
    Prefab p("Speaker", Json::parse(R"({"components": [{ "type": "AudioSource", "clip": "Bad" }]})"), &bad);
    auto errors = p.Validate();
    ASSERT_EQ(errors.size(), 1u) << c.clip;
    // The error is located at the component field that refers to the clip, not at the clip asset
    // itself.
    EXPECT_EQ(errors[0].key, "components[0].clip");
    EXPECT_NE(errors[0].expected.find(c.expected), std::string::npos) << errors[0].Message();
  }
}

}  // namespace
