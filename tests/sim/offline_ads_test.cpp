// The simulated ad services on their own: shares of fills and grants spread over requests,
// failing units, the first network's notifications from a thread of its own with the
// main-thread hand-over, and the audio service's volume rule.
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "sim/OfflineAds.h"
#include "support/JsonLines.h"
#include "support/TempDir.h"

namespace {

using Platform::AdError;
using Platform::FullScreenAd;
using Platform::FullScreenFormat;
using TestSupport::Calls;
using TestSupport::JsonLine;

struct OfflineAdsTest : ::testing::Test {
  std::vector<JsonLine> Lines(std::string_view service) const {
    return TestSupport::ReadJsonLines(Sim::EventJournal::PathFor(dir.path(), service));
  }
  // Moves the run's time on, as frames do.
  void Advance(Sim::OfflineAds& ads, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) ads.AfterUpdate(1.0f / 60, 1.0f / 60);
  }
  TestSupport::TempDir dir;
  Platform::CaptureSink log;
};

TEST(EvenShare, SpreadsAShareEvenlyOverTries) {
  Sim::EvenShare half;
  std::vector<bool> hits;
  for (int i = 0; i < 6; ++i) hits.push_back(half.Next(0.5));
  EXPECT_EQ(hits, (std::vector<bool>{false, true, false, true, false, true}));
  Sim::EvenShare none;
  Sim::EvenShare all;
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(none.Next(0));
    EXPECT_TRUE(all.Next(1));
  }
}

TEST_F(OfflineAdsTest, LoadsTakeTheirLatencyFillByShareAndFailingUnitsAlwaysFail) {
  Sim::OfflineAdsSettings settings;
  settings.admob.interstitial.loadLatency = 0.5;
  settings.admob.interstitial.fillRate = 0.5;
  settings.admob.interstitial.failingUnits = {"bad"};
  settings.admob.notifyOnOwnThread = false;
  Sim::OfflineAds ads(dir.path(), settings);
  std::vector<std::string> answers;
  auto load = [&](const char* unit) {
    ads.admob().LoadFullScreenAd(FullScreenFormat::Interstitial, unit, {}, 0,
                                 [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                                   answers.push_back(ad ? "ad" : "error " + std::to_string(error->code));
                                 });
  };
  load("good");
  load("good");
  load("bad");
  Advance(ads, 0.4);
  EXPECT_TRUE(answers.empty());
  Advance(ads, 0.2);
  EXPECT_EQ(answers, (std::vector<std::string>{"error 3", "ad", "error 3"}));
  EXPECT_EQ(Calls(Lines("admob"), "loadFailed").size(), 2u);
}

TEST_F(OfflineAdsTest, TheFirstNetworkNotifiesFromItsOwnThreadAndHandsCallsToTheMainThread) {
  Sim::OfflineAdsSettings settings;
  settings.admob.startDelay = 0.1;
  Sim::OfflineAds ads(dir.path(), settings);
  const auto main = std::this_thread::get_id();
  std::thread::id notifiedOn;
  std::thread::id handedOn;
  ads.admob().Initialize([&] {
    notifiedOn = std::this_thread::get_id();
    ads.admob().RunOnMainThread([&] { handedOn = std::this_thread::get_id(); });
  });
  for (int frame = 0; frame < 60 && notifiedOn == std::thread::id(); ++frame) ads.AfterUpdate(1.0f / 60, 1.0f / 60);
  EXPECT_NE(notifiedOn, std::thread::id());
  EXPECT_NE(notifiedOn, main);
  EXPECT_EQ(handedOn, std::thread::id()) << "handed-over calls wait for the next frame";
  ads.AfterUpdate(1.0f / 60, 1.0f / 60);
  EXPECT_EQ(handedOn, main);
}

TEST_F(OfflineAdsTest, ARewardedAdOfTheSecondNetworkGrantsByShareThenHides) {
  Sim::OfflineAdsSettings settings;
  settings.applovin.rewarded.rewardCompletion = 0.5;
  settings.applovin.rewarded.showDuration = 1;
  Sim::OfflineAds ads(dir.path(), settings);
  auto& applovin = ads.applovin();
  std::vector<std::string> heard;
  applovin.rewarded.OnAdReceivedReward = [&](const std::string&, const Platform::ApplovinAdInfo&) { heard.push_back("reward"); };
  applovin.rewarded.OnAdHidden = [&](const std::string&, const Platform::ApplovinAdInfo&) { heard.push_back("hidden"); };
  applovin.rewarded.OnAdRevenuePaid = [&](const std::string&, const Platform::ApplovinAdInfo& info) {
    heard.push_back("paid " + info.adFormat);
  };
  applovin.InitializeSdk();
  Advance(ads, 1);
  for (int round = 0; round < 2; ++round) {
    applovin.LoadAd(FullScreenFormat::Rewarded, "r");
    Advance(ads, 1.1);
    ASSERT_TRUE(applovin.IsAdReady(FullScreenFormat::Rewarded, "r"));
    applovin.ShowAd(FullScreenFormat::Rewarded, "r");
    Advance(ads, 1.1);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"paid REWARDED", "hidden", "paid REWARDED", "reward", "hidden"}));
}

TEST_F(OfflineAdsTest, AnAudioRequestWithTheVolumeMutedAnswersTheVolumeCode) {
  Sim::OfflineAdsSettings settings;
  settings.audioAds.volumeAudible = false;
  Sim::OfflineAds ads(dir.path(), settings);
  int result = 0;
  ads.audioAds().OnAdRequestCompleted = [&](int code, const Platform::AudioAd*) { result = code; };
  ads.audioAds().Activate();
  ads.audioAds().RequestAndPlayAd();
  Advance(ads, 1);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(Calls(Lines("audio-ads"), "request").size(), 1u);
}

}  // namespace
