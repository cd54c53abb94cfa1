// The ads manager against the simulated networks: start-up, pacing, the level gate, the
// rewarded flow, banners and MRECs, and the app-open rules.
#include <gtest/gtest.h>

#include "game/data/Prefs.h"
#include "game/monetization/ads/AdsComponents.h"
#include "game/monetization/ads/SplashScreenManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Prefab.h"
#include "support/AdsRun.h"

namespace {

using TestSupport::AdsRun;
using TestSupport::JsonLine;
using KorvaneMonetization::AdsManagement::AdsManager;
using KorvaneMonetization::AdsManagement::AdSdkType;
using Location = KorvaneMonetization::EventsTracking::AdCallLocation;

// Works on the calls the simulated networks recorded. A line without the key reads as an empty
// string, so it never matches a non-empty value and needs no separate check.
std::size_t CountWhere(const std::vector<JsonLine>& lines, std::string_view key, std::string_view value) {
  std::size_t n = 0;
  for (const JsonLine& line : lines)
    if (line.value(std::string(key), std::string()) == value) ++n;
  return n;
}

// The counts come from what the networks recorded, not from the manager's own state, so a request
// the manager dropped counts as nothing. The two networks name the formats differently
// ("interstitial" on one, "INTER" on the other), which is why a test that does not care who served
// the ad adds both counts.
struct AdsManagerTest : AdsRun {
  // Shows of full-screen ads of a format on either network.
  std::size_t AdmobShows(std::string_view format) { return CountWhere(Admob("show"), "format", format); }
  std::size_t ApplovinShows(std::string_view format) { return CountWhere(Applovin("show"), "format", format); }
  // Expires the gap: runs until the countdown is over.
  void RunGapOut() { ASSERT_TRUE(RunUntil([&] { return manager->adsGapOver; }, 120)); }
};

TEST_F(AdsManagerTest, TheGapIsRaisedToTwentySecondsButALongerOneIsKept) {
  // An authored 10 is below the minimum and becomes 20; 45 is above it and stays 45. The setting
  // is written before each launch, and both passes launch a manager of their own.
  for (auto [authored, expected] : {std::pair{10, 20}, std::pair{45, 45}}) {
    ads.interstitialGap = authored;
    AdsManager& m = Launch();
    EXPECT_EQ(m.AdsGapTime(), expected) << authored;
    // The countdown starts from the full gap, so no interstitial can show right after launch.
    EXPECT_FLOAT_EQ(m.adGapTimer, static_cast<float>(expected)) << authored;
    EXPECT_FALSE(m.adsGapOver);
  }
}

TEST_F(AdsManagerTest, StartUpStartsAnalyticsBothNetworksAndLogs) {
  LaunchStarted();
  EXPECT_TRUE(KorvaneMonetization::AdsManagement::FirebaseManager::hasInitialized);
  EXPECT_TRUE(admob().isInitialized);
  EXPECT_TRUE(applovin().isInitialized);
  EXPECT_TRUE(log.Contains("All SDKs Initialized"));
  EXPECT_TRUE(screen.neverSleep());
  // This flag is kept in the player's stored values, so it outlives the session.
  EXPECT_EQ(store.GetInt("AlwaysInitializeAdmob", 0), 1);
}

TEST_F(AdsManagerTest, WithoutConnectivityNothingStartsUntilTheNetworkIsBack) {
  // Connectivity is cut before the launch, so the very first attempt already meets no network.
  connectivity.SetReachable(false);
  Launch();
  Run(5);
  EXPECT_FALSE(admob().isInitialized);
  // Start-up repeats by itself: at least two retries fall within the 5 s run, and once the network
  // is back one more retry within 4 s is enough, with no call from the test.
  EXPECT_GE(log.Count("No Internet Re-Running Initialization"), 2u);
  connectivity.SetReachable(true);
  Run(4);
  EXPECT_TRUE(admob().isInitialized);
}

// RamSize 2.0 starts the second network only with showMediationOn2Gb; 0.9 never does.
TEST_F(AdsManagerTest, TheMemoryCheckDecidesWhetherTheSecondNetworkStarts) {
  struct Case {
    int megabytes;
    bool mediationOn2Gb;
    bool starts;
  };
  // At 2000 MB the flag decides, so both of its values are tried there. 900 MB is refused although
  // the flag is set, and 4096 MB starts although it is not.
  for (Case c : {Case{2000, true, true}, Case{2000, false, false}, Case{900, true, false}, Case{4096, false, true}}) {
    memory.total = c.megabytes;
    ads.showMediationOn2Gb = c.mediationOn2Gb;
    AdsManager& m = LaunchStarted();
    EXPECT_EQ(applovin().isInitialized, c.starts) << c.megabytes << " MB";
    // The expected count is 1 or 0 in each case, not a running total, so each launch has to begin
    // with a fresh record of calls.
    EXPECT_EQ(Applovin("initialize").size(), c.starts ? 1u : 0u);
    if (!c.starts) {
      EXPECT_TRUE(log.Contains("Not Enough Memory to Initialize Applovin, switching all priorities to Admob"));
      // Falling back rewrites the priorities in the settings the manager holds, so later requests
      // go to the first network without another memory check here.
      EXPECT_EQ(m.adsSettings->rewardedAdPriority, AdSdkType::Admob);
      EXPECT_EQ(m.adsSettings->bannerAdSdkType, AdSdkType::Admob);
    }
  }
}

TEST_F(AdsManagerTest, BelowTheIntroductionLevelOnlyRewardedAdsShow) {
  AddOns::Prefs::SetABTest_Ads_Introduction(3);
  // One level below the introduction level of 3 set above, the closest value that is still
  // refused.
  playerLevel = 2;
  ads.interstitialGap = 20;
  ads.bannerAdSdkType = AdSdkType::Admob;
  ads.mrecAdSdkType = AdSdkType::Admob;
  AdsManager& m = LaunchStarted();
  // The gap has to be over first, otherwise the interstitial below would be refused for its pacing
  // and the level gate would not be tested.
  RunGapOut();
  // Start-up may already have recorded banner shows, so the test compares with this count instead
  // of with zero.
  std::size_t views = Admob("bannerShow").size();
  m.PlayInterstitialAd(Location::LevelEnd);
  m.ShowBanner(Location::Banner);
  m.ShowMrec(Location::LoadingScreen);
  Run(1);
  EXPECT_EQ(AdmobShows("interstitial") + ApplovinShows("INTER"), 0u);
  EXPECT_EQ(Admob("bannerShow").size(), views);
  // A refused request leaves no trace: the last location is written only for a request that passed
  // the gate.
  EXPECT_EQ(m.lastInterCallLocation, Location::None);
  EXPECT_EQ(m.lastMrecCallLocation, Location::None);

  int calls = 0;
  bool earned = false;
  m.PlayRewardedAd(Location::CashMultiplier, [&](bool watched) {
    ++calls;
    earned = watched;
  });
  // Long enough for the ad to show, run its 5 s and close, so a second callback from the close
  // would be counted too.
  Run(8);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(earned);

  // Reaching the introduction level is enough (3 against 3), and the manager reads the level at
  // the time of the request, since nothing is relaunched here.
  playerLevel = 3;
  RunGapOut();  // the closed rewarded ad restarted it
  m.PlayInterstitialAd(Location::LevelEnd);
  Run(0.5);
  EXPECT_EQ(AdmobShows("interstitial") + ApplovinShows("INTER"), 1u);
}

TEST_F(AdsManagerTest, AnInterstitialWaitsForTheGapAndRestartsItWhenClosed) {
  ads.interstitialGap = 20;
  AdsManager& m = LaunchStarted();
  // This early request is dropped, not queued: after the gap has run out, the total is one show,
  // the one from the second request.
  m.PlayInterstitialAd(Location::LevelEnd);
  Run(0.5);
  EXPECT_EQ(ApplovinShows("INTER") + AdmobShows("interstitial"), 0u) << "the gap has not expired";
  RunGapOut();
  m.PlayInterstitialAd(Location::LevelEnd);
  Run(0.5);
  EXPECT_EQ(ApplovinShows("INTER"), 1u) << "the second network is asked first here";
  Run(6);
  EXPECT_FALSE(m.adsGapOver);
  // About 6.5 s have passed since the request and the ad was up for 5 s, so a timer restarted at
  // the close reads about 18.5. Restarted when the ad showed, it would read about 13.5 and fail
  // the limit of 15.
  EXPECT_GT(m.adGapTimer, 15) << "restarted when the ad closed, 5 s after it showed";
}

TEST_F(AdsManagerTest, AutoplayWithoutAnAdRestartsTheGapAtOnce) {
  ads.interstitialGap = 20;
  ads.autoplayInterstitial = true;
  // With both fill rates at zero neither network ever has an interstitial to offer, which is the
  // case autoplay must handle when the gap ends.
  services.admob.interstitial.fillRate = 0;
  services.applovin.interstitial.fillRate = 0;
  AdsManager& m = Launch();
  int announced = 0;
  m.beforeAutoInterstitialPlay.AddListener([&] { ++announced; });
  Run(19.9);
  ASSERT_FALSE(m.adsGapOver);
  Run(0.2);
  EXPECT_FALSE(m.adsGapOver);
  // At 20.1 s a timer that had not been restarted would be near or below zero. A value above 19
  // shows that a new full gap began the moment the old one ended.
  EXPECT_GT(m.adGapTimer, 19);
  // Listeners are told only when an ad is really about to be offered, so a gap that ends without
  // one stays silent.
  EXPECT_EQ(announced, 0);
}

TEST_F(AdsManagerTest, AutoplayWithAnAdButNoPlayAnnouncesAndLeavesTheGapExpired) {
  ads.interstitialGap = 20;
  ads.autoplayInterstitial = true;
  AdsManager& m = Launch();
  // Autoplay still runs its announcement with this off, but leaves the showing of the ad to
  // whoever listens.
  m.playInterstitialAdAfterThisTime = false;
  int announced = 0;
  m.beforeAutoInterstitialPlay.AddListener([&] { ++announced; });
  Run(21);
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(m.adsGapOver);
  // The timer is parked at -2, outside the countdown. The further 5 s below prove that the parked
  // timer does not announce a second time on later frames.
  EXPECT_FLOAT_EQ(m.adGapTimer, -2);
  Run(5);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(ApplovinShows("INTER") + AdmobShows("interstitial"), 0u);
}

TEST_F(AdsManagerTest, AutoplayPlaysTheInterstitialAfterItsDelay) {
  ads.interstitialGap = 20;
  ads.autoplayInterstitial = true;
  AdsManager& m = Launch();
  m.playInterstitialAdAfterThisTime = true;
  // The delay starts when the gap ends, so the ad is due at about 20 + 1 = 21 s: nothing is shown
  // at 20.5 s, and one show is recorded by 21.5 s.
  m.invokeGapBeforeAutoInterstitialPlay = 1;
  Run(20.5);
  EXPECT_EQ(ApplovinShows("INTER"), 0u);
  Run(1);
  EXPECT_EQ(ApplovinShows("INTER"), 1u);
  // An ad started by autoplay is recorded under its own location, so it can be told from one the
  // game asked for.
  EXPECT_EQ(m.lastInterCallLocation, Location::Auto);
}

// A frame of two seconds of game time (a time scale of 6) carries the countdown from 0.5 past
// the whole window; it still ends the gap, and autoplay still parks the timer at -2.
TEST_F(AdsManagerTest, AFrameLongerThanTheWindowStillEndsTheGap) {
  for (bool autoplay : {false, true}) {
    ads.autoplayInterstitial = autoplay;
    AdsManager& m = LaunchStarted();
    // Keeps autoplay from showing an ad, whose close would restart the gap and hide what is tested
    // here.
    m.playInterstitialAdAfterThisTime = false;
    m.adGapTimer = 0.5f;
    Platform::Time::SetTimeScale(6);
    // A third of a second at scale 6 is 2 s of game time, so the timer goes from 0.5 to -1.5 in a
    // single frame without stopping at any value in between.
    engine->Frame(1.0 / 3.0, 1.0 / 3.0);
    // The time scale is shared by the whole process, so it goes back to 1 at once; the 5 s run
    // below and later tests depend on normal speed.
    Platform::Time::SetTimeScale(1);
    EXPECT_TRUE(m.adsGapOver) << autoplay;
    if (autoplay) {
      EXPECT_FLOAT_EQ(m.adGapTimer, -2);
    }
    Run(5);
    EXPECT_TRUE(m.adsGapOver) << "it stays expired until an ad closes or the timer is reset";
  }
}

// One way for a rewarded ad to end: how long it stays on screen, the share of shows that grant the
// reward (0 for none, 1 for all) and what the caller should be told.
struct RewardCase {
  double showSeconds;
  double grantShare;
  bool expected;
};

// Adds only the parameter to the ads fixture, so each RewardCase runs as a test of its own with a
// fresh set-up.
class RewardedOutcome : public AdsManagerTest, public ::testing::WithParamInterface<RewardCase> {};

// Closed without a grant: true only after more than 25 s on screen; a grant counts at once.
TEST_P(RewardedOutcome, TheCallerHearsOnceWhetherTheRewardWasEarned) {
  RewardCase c = GetParam();
  services.applovin.rewarded.showDuration = c.showSeconds;
  services.applovin.rewarded.rewardCompletion = c.grantShare;
  AdsManager& m = LaunchStarted();
  std::vector<bool> heard;
  m.PlayRewardedAd(Location::CashMultiplier, [&](bool watched) { heard.push_back(watched); });
  // The extra second carries the run past the close. In the granted case both the grant and the
  // close have then reached the manager, and the caller must still have heard just once.
  Run(c.showSeconds + 1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], c.expected);
  // The flag is lowered again after the answer; left up, it would let the next rewarded ad count
  // as earned before it was watched.
  EXPECT_FALSE(m.RewardCompleted);
}

// 30 s without a grant passes the 25 s limit and counts as watched, 10 s without one does not, and
// a grant counts even on an ad of only 5 s.
INSTANTIATE_TEST_SUITE_P(Closes, RewardedOutcome,
                         ::testing::Values(RewardCase{30, 0, true}, RewardCase{10, 0, false}, RewardCase{5, 1, true}));

TEST_F(AdsManagerTest, TheFirstNetworksRewardAndCloseCallTheCallerOnceWithTrue) {
  // Makes the first network the one asked first for rewarded ads, so its own grant and close path
  // is exercised here instead of the second network's.
  ads.rewardedAdPriority = AdSdkType::Admob;
  AdsManager& m = LaunchStarted();
  std::vector<bool> heard;
  m.PlayRewardedAd(Location::UnlockSuperHero, [&](bool watched) { heard.push_back(watched); });
  Run(7);
  EXPECT_EQ(AdmobShows("rewarded"), 1u);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0]);
}

TEST_F(AdsManagerTest, ASecondRewardedRequestIsRefusedWithoutCallingItsCaller) {
  AdsManager& m = LaunchStarted();
  int first = 0;
  int second = 0;
  m.PlayRewardedAd(Location::CashMultiplier, [&](bool) { ++first; });
  // Asked while the first ad is still up. The refusal neither calls this callback nor replaces the
  // first one, which still gets its single answer.
  m.PlayRewardedAd(Location::FreeCash, [&](bool) { ++second; });
  EXPECT_TRUE(log.Contains("Already in a rewarded ad"));
  // This flag is static: it is down for as long as a rewarded ad is in progress and goes up again
  // after the close.
  EXPECT_FALSE(AdsManager::CanCheckAdButtonAdAvailability);
  Run(7);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(AdsManager::CanCheckAdButtonAdAvailability);
}

TEST_F(AdsManagerTest, NoRewardedAdOrNoConnectionTellsTheCallerFalseWithAToast) {
  services.admob.rewarded.fillRate = 0;
  services.applovin.rewarded.fillRate = 0;
  AdsManager& m = LaunchStarted();
  std::vector<bool> heard;
  m.PlayRewardedAd(Location::CashMultiplier, [&](bool watched) { heard.push_back(watched); });
  // No frame runs between the request and this check, so the refusal and its toast happen inside
  // the call itself.
  EXPECT_EQ(toast.lastText(), "暂无广告！");
  connectivity.SetReachable(false);
  m.PlayRewardedAd(Location::CashMultiplier, [&](bool watched) { heard.push_back(watched); });
  EXPECT_EQ(toast.lastText(), "No Internet Connection!");
  // One false for each request. The second answer also shows that the first failure left no
  // rewarded ad marked as in progress, since a request made during one is refused without a
  // callback.
  EXPECT_EQ(heard, (std::vector<bool>{false, false}));
  EXPECT_FALSE(m.RewardCompleted);
}

// On a fresh install the first app-open request (here the first resume) shows nothing.
TEST_F(AdsManagerTest, TheFirstAppOpenRequestAfterInstallShowsNothing) {
  ads.appOpenSdkType = AdSdkType::Admob;
  LaunchStarted(4);
  // A pause followed by a resume stands for the player leaving the game and coming back; the
  // resume is what asks for the app-open ad.
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  Run(0.5);
  EXPECT_EQ(AdmobShows("appOpen"), 0u);
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  Run(0.5);
  EXPECT_EQ(AdmobShows("appOpen"), 1u);
  EXPECT_TRUE(AdsManager::ShowingAppOpen);
  EXPECT_TRUE(log.Contains("Application Paused: False"));
}

TEST_F(AdsManagerTest, ReturningFromAnInterstitialBringsNoAppOpenAndReArmsIt) {
  // Stored before the launch so this does not count as a fresh install; otherwise the first
  // request would be swallowed by that rule and the test would pass for the wrong reason.
  store.SetInt("ShowAppOpenAfterwards", 1);
  ads.appOpenSdkType = AdSdkType::Admob;
  ads.interstitialGap = 20;
  AdsManager& m = LaunchStarted(4);
  RunGapOut();
  m.PlayInterstitialAd(Location::LevelEnd);
  // The app is paused and resumed while the interstitial is up. That one return must not stack an
  // app-open ad on top, but it uses up the exception, so the next return shows one.
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  Run(6);
  EXPECT_EQ(ApplovinShows("INTER"), 1u);
  EXPECT_EQ(AdmobShows("appOpen"), 0u);
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  Run(0.5);
  EXPECT_EQ(AdmobShows("appOpen"), 1u);
}

TEST_F(AdsManagerTest, AClosedAppOpenIsReleasedFiveSecondsLaterAndRestoresTheBanner) {
  store.SetInt("ShowAppOpenAfterwards", 1);
  ads.appOpenSdkType = AdSdkType::Admob;
  ads.bannerAdSdkType = AdSdkType::Admob;
  AdsManager& m = LaunchStarted(4);
  m.ShowBanner(Location::Banner);
  ASSERT_TRUE(AdsManager::BannerIsVisible);
  m.ShowAppOpen(Location::AppUnpause);
  EXPECT_TRUE(AdsManager::ShowingAppOpen);
  EXPECT_TRUE(AdsManager::BannerIsVisible) << "kept as what to restore";
  Run(5.5);  // shown for 5 s
  EXPECT_TRUE(log.Contains("Ads Manager: App open Dismissed"));
  // At 5.5 s the ad has been dismissed for half a second, yet the flag is still up. It falls 5 s
  // after the close, at about 10 s, which the next run to 11 s covers.
  EXPECT_TRUE(AdsManager::ShowingAppOpen);
  Run(5.5);
  EXPECT_FALSE(AdsManager::ShowingAppOpen);
  // The first show came from the request above, and the restore after the release adds another.
  EXPECT_GE(Admob("bannerShow").size(), 2u);
}

TEST_F(AdsManagerTest, TheLaunchAppOpenShowsOverTheSplash) {
  store.SetInt("ShowAppOpenAfterwards", 1);
  ads.appOpenSdkType = AdSdkType::Admob;
  ads.showAppOpenOnLoad = true;
  // Set before the launch because the app-open ad is asked for during start-up. The flag is
  // static, so it is lowered again below to keep later tests from starting under a splash.
  KorvaneMonetization::AdsManagement::SplashScreenManager::isLoading = true;
  LaunchStarted(4);
  KorvaneMonetization::AdsManagement::SplashScreenManager::isLoading = false;
  EXPECT_EQ(AdmobShows("appOpen"), 1u);
  EXPECT_EQ(manager->lastAppOpenCallLocation, Location::LoadingScreen);
}

TEST_F(AdsManagerTest, ABannerAskedForWhileAnMrecShowsIsHiddenInstead) {
  ads.bannerAdSdkType = AdSdkType::Admob;
  ads.mrecAdSdkType = AdSdkType::Admob;
  AdsManager& m = LaunchStarted();
  m.ShowMrec(Location::LoadingScreen);  // requests it
  // Gives the requested MREC time to load, because the first call had nothing ready to show; the
  // second call then puts it on screen.
  Run(0.5);
  m.ShowMrec(Location::LoadingScreen);
  ASSERT_TRUE(AdsManager::MrecIsVisible);
  m.ShowBanner(Location::Banner);
  EXPECT_TRUE(log.Contains("Mrec is visible Hiding Banner"));
  EXPECT_FALSE(AdsManager::BannerIsVisible);
  // The banner request lost to the MREC, so its location is not recorded either.
  EXPECT_EQ(m.lastBannerCallLocation, Location::None);
  m.HideMrec();
  EXPECT_FALSE(AdsManager::MrecIsVisible);
}

TEST_F(AdsManagerTest, TheCollapsibleBannerServesEvenWhenTheBannerNetworkIsTheSecond) {
  // The ordinary banner belongs to the second network here, so a load recorded by the first one
  // can only come from the collapsible setting below.
  ads.bannerAdSdkType = AdSdkType::Applovin;
  ads.useAdmobCollapsableBanner = true;
  AdsManager& m = LaunchStarted();
  m.ShowBanner(Location::Banner);
  Run(0.5);
  auto loads = Admob("bannerLoad");
  ASSERT_FALSE(loads.empty());
  EXPECT_EQ(loads.back()["extras"]["collapsible"], "bottom");
  // Only the length of the request id is checked, not its text.
  EXPECT_EQ(loads.back()["extras"]["collapsible_request_id"].get<std::string>().size(), 36u);
  EXPECT_TRUE(AdsManager::BannerIsVisible);
  m.HideBanner();
  EXPECT_EQ(Applovin("bannerHide").size(), 0u) << "nothing of the second network's was on screen";
  EXPECT_TRUE(log.Contains("Banner is not visible, still trying to Hide it"));
  m.DestroyBanner();
  EXPECT_TRUE(log.Contains("Banner is not visible, still trying to Destroy it"));
  // The collapsible view still exists after both the hide and the destroy call.
  EXPECT_TRUE(admob().hasCollapsableBannerView());
}

TEST_F(AdsManagerTest, BlockingTheSecondNetworkStopsItsInterstitialsAndRewardedAds) {
  AdsManager& m = LaunchStarted();
  // Without a loaded ad before the block, the false answers below would prove nothing.
  ASSERT_TRUE(applovin().HasRewarded(false));
  m.BlockNetwork(AdSdkType::Applovin);
  EXPECT_FALSE(applovin().HasRewarded(true));
  EXPECT_FALSE(applovin().HasInterstitial(true));
  m.BlockNetwork(AdSdkType::Admob);
  // Blocking the first network raises a static flag on the manager, whereas the block on the
  // second shows in that adapter's own answers.
  EXPECT_TRUE(AdsManager::BlockInterstitials);
}

TEST_F(AdsManagerTest, GapTimeAndLastLocations) {
  AdsManager& m = Launch();
  m.SetAdsGapTime(33);
  EXPECT_EQ(m.AdsGapTime(), 33);
  EXPECT_FLOAT_EQ(m.adGapTimer, 33);
  // Moves the timer away from the full gap, so the reset has something to undo: 3 goes back to 33.
  m.adGapTimer = 3;
  m.ResetAdTimer();
  EXPECT_FLOAT_EQ(m.adGapTimer, 33);
  m.lastRewardedCallLocation = Location::FreeCash;
  using KorvaneMonetization::AdsManagement::AdType;
  EXPECT_EQ(m.GetLastCallLocation(AdType::Rewarded), Location::FreeCash);
  EXPECT_EQ(m.GetLastCallLocation(AdType::NativeAd), Location::None);
  // For these two formats the answer itself tests false, whereas the native format above gets the
  // value None.
  EXPECT_FALSE(m.GetLastCallLocation(AdType::CollapsableBanner));
  EXPECT_FALSE(m.GetLastCallLocation(AdType::Audio));
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItself) {
  AdsManager& m = Launch();
  auto* second = Platform::GameObject::Create("AdsManager2")->AddComponent<AdsManager>(ads);
  // A few frames let the newcomer go through its start-up, where it has to find the first manager
  // and leave Instance alone.
  Run(0.1);
  EXPECT_EQ(AdsManager::Instance, &m);
  (void)second;
}

}  // namespace

namespace {

// Prefabs name component types and assets by string, so the constructor registers the ads
// components and adds the shipped settings file under the name used in the prefab below.
struct AdsPrefabTest : TestSupport::AdsRun {
  AdsPrefabTest() {
    KorvaneMonetization::AdsManagement::RegisterAdsComponents(Platform::ComponentRegistry::Instance());
    std::vector<Platform::ContentError> errors;
    library.AddAsset("ads-settings", Platform::ContentLibrary::ReadJsonFile(
                                         std::string(CAPELINE_CONTENT_DIR) + "/ads-settings.json", errors));
    // An EXPECT, because the fatal ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(errors.empty());
  }
  Platform::ContentLibrary library;
};

TEST_F(AdsPrefabTest, APrefabReadsTheSettingsAssetAndTheManagerTakesItsAdapters) {
  Launch();  // an engine with the offline services (and a manager made in code, replaced below)
  // The manager made in code has to be gone before the prefab is instantiated; otherwise the
  // prefab's manager would be the second one and remove itself. The short run lets the destruction
  // take effect.
  Platform::Destroy(&manager->gameObject());
  Run(0.1);
  Platform::Prefab prefab("Ads", Platform::Json::parse(R"({"components": [
      {"type": "AdsManager", "adsSettings": "ads-settings", "playInterstitialAdAfterThisTime": true},
      {"type": "AdNetworkAdmob", "apiUrl": "https://ip.example.test", "webRequestTimeout": 3},
      {"type": "AdNetworkAppLovin"}]})"),
                          &library);
  ASSERT_TRUE(prefab.Validate().empty());
  Platform::GameObject* ads = prefab.Instantiate();
  ASSERT_NE(ads, nullptr);
  AdsManager* made = AdsManager::Instance;
  ASSERT_EQ(made, ads->GetComponent<AdsManager>());
  ASSERT_TRUE(made->adsSettings);
  // The 25 comes from the shipped settings file, so editing the interstitial gap there means
  // changing this number too.
  EXPECT_EQ(made->adsSettings->interstitialGap, 25);
  EXPECT_TRUE(made->playInterstitialAdAfterThisTime);
  // The prefab does not link the adapters to the manager; the manager picks up the ones on its own
  // game object.
  EXPECT_EQ(made->admob.Get(), ads->GetComponent<KorvaneMonetization::AdsManagement::AdNetworkAdmob>());
  EXPECT_EQ(made->admob->apiUrl, "https://ip.example.test");
}

TEST_F(AdsPrefabTest, AMissingSettingsAssetFailsThePrefab) {
  Platform::Prefab prefab("Ads", Platform::Json::parse(R"({"components": [{"type": "AdsManager", "adsSettings": "nope"}]})"),
                          &library);
  auto errors = prefab.Validate();
  ASSERT_FALSE(errors.empty());
  // The message has to name the field at fault, so that whoever edits the prefab can find it.
  EXPECT_NE(errors[0].Message().find("adsSettings"), std::string::npos) << errors[0].Message();
}

}  // namespace
