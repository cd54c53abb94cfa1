// The simulated ad services on their own: shares of fills and grants spread over requests,
// failing units, the first network's notifications from a thread of its own with the
// main-thread hand-over, what is on screen and the player's close, and the audio service's
// volume rule.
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

// Each test gets a temporary folder of its own, where the services write their records and from
// which Lines() reads them back. The services are locals of the test body, so they are gone before
// the folder is removed.
struct OfflineAdsTest : ::testing::Test {
  std::vector<JsonLine> Lines(std::string_view service) const {
    return TestSupport::ReadJsonLines(Sim::EventJournal::PathFor(dir.path(), service));
  }
  // Moves the run's time on, as frames do.
  void Advance(Sim::OfflineAds& ads, double seconds) {
    // The cast drops a part of a frame: 0.4 s makes 24 steps and 0.2 s makes 12. The tests
    // therefore keep their checks some frames away from the moment something is due.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) ads.AfterUpdate(1.0f / 60, 1.0f / 60);
  }
  TestSupport::TempDir dir;
  Platform::CaptureSink log;
};

TEST(EvenShare, SpreadsAShareEvenlyOverTries) {
  // The object keeps its place between calls: the same argument 0.5 gives a miss, then a hit, and
  // so on. The outcome is fixed and not random, so the tests below can name the exact result of
  // each request.
  Sim::EvenShare half;
  std::vector<bool> hits;
  for (int i = 0; i < 6; ++i) hits.push_back(half.Next(0.5));
  EXPECT_EQ(hits, (std::vector<bool>{false, true, false, true, false, true}));
  // At the ends of the range no try may go the other way, the first included. Each share has its
  // own object, since earlier tries would shift the outcome.
  Sim::EvenShare none;
  Sim::EvenShare all;
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(none.Next(0));
    EXPECT_TRUE(all.Next(1));
  }
}

// With a share of 0.5 the first "good" request finds no ad and the second gets one; the "bad" unit
// is answered with the same code 3 as a request without fill.
TEST_F(OfflineAdsTest, LoadsTakeTheirLatencyFillByShareAndFailingUnitsAlwaysFail) {
  Sim::OfflineAdsSettings settings;
  settings.admob.interstitial.loadLatency = 0.5;
  settings.admob.interstitial.fillRate = 0.5;
  settings.admob.interstitial.failingUnits = {"bad"};
  // The answers are read straight after Advance() without a lock, so they must not arrive on
  // another thread.
  settings.admob.notifyOnOwnThread = false;
  Sim::OfflineAds ads(dir.path(), settings);
  std::vector<std::string> answers;
  // The callback reads the error only when there is no ad, so it depends on each answer carrying
  // one of the two.
  auto load = [&](const char* unit) {
    ads.admob().LoadFullScreenAd(FullScreenFormat::Interstitial, unit, {}, 0,
                                 [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                                   answers.push_back(ad ? "ad" : "error " + std::to_string(error->code));
                                 });
  };
  // All three requests start before any time passes and share one latency, so their answers are
  // expected in the order of the calls.
  load("good");
  load("good");
  load("bad");
  // 0.4 s is short of the 0.5 s latency and the next 0.2 s brings the total to 0.6 s. The two
  // steps enclose the due moment without depending on its exact frame.
  Advance(ads, 0.4);
  EXPECT_TRUE(answers.empty());
  Advance(ads, 0.2);
  EXPECT_EQ(answers, (std::vector<std::string>{"error 3", "ad", "error 3"}));
  // The record must agree with the callbacks: two failures, one from the share and one from the
  // failing unit.
  EXPECT_EQ(Calls(Lines("admob"), "loadFailed").size(), 2u);
}

TEST_F(OfflineAdsTest, TheFirstNetworkNotifiesFromItsOwnThreadAndHandsCallsToTheMainThread) {
  Sim::OfflineAdsSettings settings;
  settings.admob.startDelay = 0.1;
  Sim::OfflineAds ads(dir.path(), settings);
  const auto main = std::this_thread::get_id();
  // A default-constructed id stands for no thread, so both variables also tell whether their
  // callback has run yet.
  std::thread::id notifiedOn;
  std::thread::id handedOn;
  // The outer callback is expected on the network's thread, and the inner one only once the main
  // thread has run a later frame.
  ads.admob().Initialize([&] {
    notifiedOn = std::this_thread::get_id();
    ads.admob().RunOnMainThread([&] { handedOn = std::this_thread::get_id(); });
  });
  // The loop stops at the first frame after which the notification has been seen; one frame more
  // would already run the handed-over call and spoil the check for waiting. The limit of 60 frames
  // turns a missing notification into a failure instead of an endless loop.
  for (int frame = 0; frame < 60 && notifiedOn == std::thread::id(); ++frame) ads.AfterUpdate(1.0f / 60, 1.0f / 60);
  EXPECT_NE(notifiedOn, std::thread::id());
  EXPECT_NE(notifiedOn, main);
  EXPECT_EQ(handedOn, std::thread::id()) << "handed-over calls wait for the next frame";
  ads.AfterUpdate(1.0f / 60, 1.0f / 60);
  EXPECT_EQ(handedOn, main);
}

// A completion share of 0.5 makes the first show end without a reward and the second with one.
// Revenue is reported for both, ahead of the reward and the hiding.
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
  // The SDK is given time to start before the first load is asked for.
  Advance(ads, 1);
  for (int round = 0; round < 2; ++round) {
    applovin.LoadAd(FullScreenFormat::Rewarded, "r");
    Advance(ads, 1.1);
    ASSERT_TRUE(applovin.IsAdReady(FullScreenFormat::Rewarded, "r"));
    applovin.ShowAd(FullScreenFormat::Rewarded, "r");
    // This is longer than the show duration of 1 s. SetClosedByPlayer() is not called here, so the
    // ad hides by itself and the next round can load again.
    Advance(ads, 1.1);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"paid REWARDED", "hidden", "paid REWARDED", "reward", "hidden"}));
}

// With a player at the screen a rewarded ad stays after its time until closed, and one closed
// early grants nothing; both networks, one table.
struct PlayerClose {
  // Picks the branch of the test, where anything but "admob" means the second network, and is also
  // the name expected on screen.
  const char* network;
  double closeAfter;  // seconds after the show
  // What the callbacks must report, in order; both networks' closing events are noted as "closed"
  // so that they can share one table.
  std::vector<std::string> heard;
};

class OfflineAdsPlayerClose : public OfflineAdsTest, public ::testing::WithParamInterface<PlayerClose> {};

TEST_P(OfflineAdsPlayerClose, ARewardedAdClosedBeforeItsTimeGrantsNothing) {
  const PlayerClose& c = GetParam();
  Sim::OfflineAdsSettings settings;
  settings.admob.notifyOnOwnThread = false;
  // Both networks get 2 s, a value that must stay between the table's closing times of 1 s and 5 s
  // for the rows to cover an early and a late close.
  settings.admob.rewarded.showDuration = settings.applovin.rewarded.showDuration = 2;
  Sim::OfflineAds ads(dir.path(), settings);
  ads.SetClosedByPlayer(true);
  std::vector<std::string> heard;
  // Declared outside the branch so that the test holds the ad through its showing and closing.
  std::shared_ptr<FullScreenAd> admobAd;
  auto& applovin = ads.applovin();
  if (std::string_view(c.network) == "admob") {
    ads.admob().LoadFullScreenAd(FullScreenFormat::Rewarded, "r", {}, 0,
                                 [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) { admobAd = ad; });
    // The first network answers a load here without Initialize() having been called, while the
    // branch below starts its SDK first.
    Advance(ads, 1.1);
    ASSERT_TRUE(admobAd);
    admobAd->OnAdFullScreenContentClosed = [&] { heard.push_back("closed"); };
    admobAd->Show([&] { heard.push_back("reward"); });
  } else {
    applovin.rewarded.OnAdReceivedReward = [&](const std::string&, const Platform::ApplovinAdInfo&) { heard.push_back("reward"); };
    applovin.rewarded.OnAdHidden = [&](const std::string&, const Platform::ApplovinAdInfo&) { heard.push_back("closed"); };
    applovin.InitializeSdk();
    Advance(ads, 1);
    applovin.LoadAd(FullScreenFormat::Rewarded, "r");
    Advance(ads, 1.1);
    applovin.ShowAd(FullScreenFormat::Rewarded, "r");
  }
  Advance(ads, c.closeAfter);
  std::vector<Sim::AdOnScreen> shown = ads.OnScreen();
  // In the 5 s rows the ad's 2 s are long over, yet it must still be on screen, because only the
  // player's close ends it.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].network, c.network);
  EXPECT_EQ(shown[0].format, "rewarded");
  // Closing after 1 s leaves 2 - 1 = 1 s; after 5 s the difference is -3 and the remaining time
  // stops at 0. The tolerance covers about three frames.
  EXPECT_NEAR(shown[0].secondsLeft, std::max(0.0, 2 - c.closeAfter), 0.05);
  EXPECT_TRUE(ads.CloseFullScreenAd());
  // Runs past the second that an early-closed ad had left, so a reward still pending would be
  // heard here.
  Advance(ads, 3);
  EXPECT_EQ(heard, c.heard);
  EXPECT_TRUE(ads.OnScreen().empty());
  EXPECT_FALSE(ads.CloseFullScreenAd()) << "nothing left to close";
}

INSTANTIATE_TEST_SUITE_P(
    BothNetworks, OfflineAdsPlayerClose,
    ::testing::Values(PlayerClose{"admob", 1, {"closed"}}, PlayerClose{"admob", 5, {"reward", "closed"}},
                      PlayerClose{"applovin", 1, {"closed"}}, PlayerClose{"applovin", 5, {"reward", "closed"}}));

TEST_F(OfflineAdsTest, BannersAndMrecsOnScreenSayTheirSizeAndPlace) {
  Sim::OfflineAdsSettings settings;
  settings.admob.notifyOnOwnThread = false;
  Sim::OfflineAds ads(dir.path(), settings);
  auto banner = ads.admob().CreateBannerView("b", {Platform::AdSize::FullWidth, 0, true}, Platform::AdPosition::Top);
  // Load and show follow each other with no time passing between them; the banner is looked for on
  // screen only after the frames below.
  banner->LoadAd({});
  banner->Show();
  auto& applovin = ads.applovin();
  applovin.InitializeSdk();
  Advance(ads, 1);
  applovin.CreateMRec("m", Platform::ApplovinPosition::BottomCenter);
  applovin.ShowMRec("m");
  Advance(ads, 1.1);
  std::vector<Sim::AdOnScreen> shown = ads.OnScreen();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].format, "banner");
  EXPECT_EQ(shown[0].size.x, 360);  // the full width, adapted
  // Anchors run from 0 at the top to 1 at the bottom, with 0.5 as the horizontal middle.
  EXPECT_EQ(shown[0].anchor, (Platform::Vector2{0.5f, 0}));
  EXPECT_EQ(shown[1].format, "mrec");
  EXPECT_EQ(shown[1].size, (Platform::Vector2{300, 250}));
  EXPECT_EQ(shown[1].anchor, (Platform::Vector2{0.5f, 1}));
  // No frame runs between these two calls and the check, so hiding and destroying must take effect
  // at once.
  banner->Hide();
  applovin.DestroyMRec("m");
  EXPECT_TRUE(ads.OnScreen().empty());
}

// The muted volume is answered through the normal completion callback, and the request is recorded
// all the same.
TEST_F(OfflineAdsTest, AnAudioRequestWithTheVolumeMutedAnswersTheVolumeCode) {
  Sim::OfflineAdsSettings settings;
  settings.audioAds.volumeAudible = false;
  Sim::OfflineAds ads(dir.path(), settings);
  // Starts at a value other than the expected 3, so a callback that never comes fails the test.
  int result = 0;
  ads.audioAds().OnAdRequestCompleted = [&](int code, const Platform::AudioAd*) { result = code; };
  ads.audioAds().Activate();
  ads.audioAds().RequestAndPlayAd();
  Advance(ads, 1);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(Calls(Lines("audio-ads"), "request").size(), 1u);
}

}  // namespace
