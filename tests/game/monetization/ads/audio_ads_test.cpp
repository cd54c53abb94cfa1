// Audio ads during races against the simulated audio-ad service.
#include <gtest/gtest.h>

#include "game/data/Prefs.h"
#include "game/monetization/ads/AudioAdsManager.h"
#include "support/AdsRun.h"

namespace {

using AddOns::Prefs;
using KorvaneMonetization::AdsManagement::AudioAdsManager;
using KorvaneMonetization::AdsManagement::SceneHooks;
using TestSupport::JsonLine;

// Runs audio ads through simulated races and checks what is requested, reported and done to the
// volumes. Start stores the experiment flag, launches, installs the scene hooks and only then
// creates the manager under test; a test calls Starting to begin a race and Run to let time pass.
// The hooks read the fixture's flags and append to its volume list, while the request and
// impression helpers read back the recorded service lines. Service settings are changed before
// Start is called.
struct AudioAdsTest : TestSupport::AdsRun {
  AudioAdsTest() {
    services.audioAds.adDuration = 2;
    services.audioAds.requestLatency = 0.2;
  }
  AudioAdsManager& Start(bool experiment = true) {
    Prefs::SetABTest_AudioAds(experiment);
    LaunchStarted(2);
    SceneHooks& hooks = SceneHooks::Current();
    // The hooks capture the fixture and read its flags at each call, so a test can flip firstHalf
    // after Start and the manager sees the change on its next question.
    hooks.raceInPlay = [this] { return inPlay; };
    hooks.canPlayAudioAd = [this] { return firstHalf; };
    // Three characters are enough to tell the levels apart: 0.5 becomes "0.500000" and is kept as
    // "0.5", and 1 is kept as "1.0".
    hooks.setBgMusicVolume = [this](float v) { volumes.push_back("music " + std::to_string(v).substr(0, 3)); };
    hooks.setSoundFXVolume = [this](float v) { volumes.push_back("fx " + std::to_string(v).substr(0, 3)); };
    audio = Platform::GameObject::Create("AudioAds")->AddComponent<AudioAdsManager>();
    Run(0.1);
    return *audio;
  }
  std::size_t Requests() { return Filter(Lines("audio-ads"), "request").size(); }
  std::vector<std::string> AudioImpressions() {
    std::vector<std::string> names;
    for (const JsonLine& line : Filter(Lines("game-analytics"), "event")) {
      std::string name = line.value("name", std::string());
      // With a start position of 0, rfind can match only at the beginning, so this keeps the names
      // that have the prefix.
      if (name.rfind("adImpression", 0) != 0) continue;
      for (const JsonLine& p : line["params"])
        if (p["key"] == "type" && p["value"] == "audio") names.push_back(name);
    }
    return names;
  }

  bool inPlay = true;
  bool firstHalf = true;
  std::vector<std::string> volumes;
  AudioAdsManager* audio = nullptr;
};

TEST_F(AudioAdsTest, WithTheExperimentOffStartingOnlyLogs) {
  AudioAdsManager& a = Start(false);
  a.Starting();
  Run(10);
  EXPECT_TRUE(log.Contains("AudioAdsTesting- Pref Value Starting :False"));
  EXPECT_EQ(Requests(), 0u);
  EXPECT_FALSE(offlineAds->audioAds().active());
}

TEST_F(AudioAdsTest, AMutedFirstRaceAsksForNothingAndTheNextRaceTriesAgainLater) {
  services.audioAds.volumeAudible = false;
  AudioAdsManager& a = Start();
  a.Starting();
  Run(1);
  EXPECT_EQ(a.firstAdCallingCount, 1);
  EXPECT_EQ(Requests(), 0u);
  // A second race is started 1 s after the first. After one more second the 1.5 s wait is still
  // running; after two it is over and the count rises, though the muted device still sends no
  // request.
  a.Starting();
  Run(1);
  EXPECT_EQ(a.firstAdCallingCount, 1) << "later attempts wait 1.5 s";
  Run(1);
  EXPECT_EQ(a.firstAdCallingCount, 2);
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(AudioAdsTest, AFinishedAdReportsShowThenCompleteAndHalvesTheVolumesWhileItPlays) {
  AudioAdsManager& a = Start();
  a.Starting();
  // The answer comes after 0.2 s and the ad lasts 2 s, so at 0.5 s it is playing and at 3 s it has
  // been over for about 0.8 s. That leaves the 20 s gap near 19.2, above the 18 checked below.
  Run(0.5);
  EXPECT_TRUE(a.isAdCurrentlyPlaying());
  // The request's answer puts the volumes back first; the playback then halves them.
  EXPECT_EQ(volumes, (std::vector<std::string>{"fx 1.0", "music 1.0", "fx 0.5", "music 0.5"}));
  Run(2.5);
  EXPECT_FALSE(a.isAdCurrentlyPlaying());
  EXPECT_EQ(AudioImpressions(), (std::vector<std::string>{"adImpressionShow", "adImpressionComplete"}));
  EXPECT_TRUE(a.isFirstAudioAdPlayed);
  EXPECT_GT(a.adGapTimer, 18) << "the gap started again from 20 s when the ad ended";
  EXPECT_EQ(volumes.back(), "music 1.0");
}

TEST_F(AudioAdsTest, ASkippedAdReportsOnlyShow) {
  services.audioAds.playbackResult = AudioAdsManager::Skipped;
  AudioAdsManager& a = Start();
  a.Starting();
  Run(3);
  EXPECT_EQ(AudioImpressions(), (std::vector<std::string>{"adImpressionShow"}));
}

TEST_F(AudioAdsTest, WithTheMusicOffAnAdChangesOnlyTheEffects) {
  Prefs::SetMusicToggle(false);
  AudioAdsManager& a = Start();
  a.Starting();
  Run(3);
  EXPECT_EQ(volumes, (std::vector<std::string>{"fx 1.0", "fx 0.5", "fx 1.0"}));
}

TEST_F(AudioAdsTest, AfterTheFirstAdTheNextComesAfterTheGapOnlyInTheFirstHalf) {
  AudioAdsManager& a = Start();
  a.Starting();
  Run(3);
  ASSERT_EQ(Requests(), 1u);
  a.AudioAdTriggerDuration = 20;
  // About 0.8 s of the gap has already passed, so this stops at roughly 19.8 s, just short of 20.
  Run(19);
  EXPECT_EQ(Requests(), 1u);
  Run(4);  // the gap, then the 2.5 s wait of the retry
  EXPECT_EQ(Requests(), 2u);

  Run(3);
  a.Starting();  // a new race: 1.5 s gap, then the retry's 2.5 s
  firstHalf = false;
  Run(30);
  EXPECT_EQ(Requests(), 2u) << "past the middle of the course nothing is asked";
}

// A frame of two seconds of game time (a time scale of 6) carries the countdown from 0.5 past
// the whole window; it still ends the gap.
TEST_F(AudioAdsTest, AFrameLongerThanTheWindowStillEndsTheGap) {
  AudioAdsManager& a = Start();
  a.Starting();
  Run(3);
  ASSERT_TRUE(a.isFirstAudioAdPlayed);
  ASSERT_FALSE(a.adsGapOver);
  a.adGapTimer = 0.5f;
  Platform::Time::SetTimeScale(6);
  engine->Frame(1.0 / 3.0, 1.0 / 3.0);
  EXPECT_TRUE(a.adsGapOver);
  // The time scale is set through a static call and would outlast this test. The check before it
  // is an EXPECT, so this line is reached even when that check fails.
  Platform::Time::SetTimeScale(1);
}

TEST_F(AudioAdsTest, UnknownResultCodesChangeNothing) {
  AudioAdsManager& a = Start();
  a.Starting();
  Run(0.5);
  ASSERT_TRUE(a.isAdCurrentlyPlaying());
  auto& service = offlineAds->audioAds();
  // Codes 9 and 0 are handed straight to the service in mid-playback. The volume list must keep
  // its four entries: two from the request's answer and two from the halving.
  service.OnAdPlaybackCompleted(9);
  service.OnAdRequestCompleted(0, nullptr);
  EXPECT_TRUE(a.isAdCurrentlyPlaying());
  EXPECT_EQ(volumes.size(), 4u);
}

}  // namespace
