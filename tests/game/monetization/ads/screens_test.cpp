// The splash and loading screens, the rewarded-ad buttons and the low-memory guard.
#include <gtest/gtest.h>

#include "game/monetization/ads/AdButtons.h"
#include "game/monetization/ads/MemoryAlert.h"
#include "game/monetization/ads/SplashScreenManager.h"
#include "platform/core/Transform.h"
#include "support/AdsRun.h"

namespace {

using KorvaneMonetization::AdsManagement::AdSdkType;
using KorvaneMonetization::AdsManagement::AdsManager;
using KorvaneMonetization::AdsManagement::MrecLoadingScreen;
using KorvaneMonetization::AdsManagement::RewardedAdButton;
using KorvaneMonetization::AdsManagement::SceneHooks;
using KorvaneMonetization::AdsManagement::SplashScreenManager;
using TestSupport::JsonLine;

// Measures the splash and loading screens in simulated frames, and checks the ad buttons and the
// low-memory guard through what they change. A test launches, adds the component to a fresh
// object, sets its fields and then runs frames; launching just before or well before decides
// whether a screen plays or ends at once. Results are read from static screen flags, scene hooks,
// listeners and the recorded network lines. The button fixture builds on the screen fixture and
// adds a button with an icon.
struct ScreensTest : TestSupport::AdsRun {
  template <class Screen>
  Screen& MakeScreen() {
    Platform::GameObject* object = Platform::GameObject::Create("Screen");
    auto* screen = object->AddComponent<Screen>();
    return *screen;
  }
  // Seconds of run until `done`, in frames of 1/60 s.
  double SecondsUntil(const std::function<bool()>& done) {
    int frames = 0;
    // The limit of 1800 frames is 30 s of run. A condition that never comes true therefore returns
    // 30, which the callers' expected times reject.
    while (!done() && frames < 60 * 30) {
      driver->Step();
      ++frames;
    }
    return frames / 60.0;
  }
};

TEST_F(ScreensTest, TheSplashFillsIn6_65SecondsAndTellsTheMainUi) {
  Launch();
  int ended = 0;
  SceneHooks::Current().splashScreenEnded = [&] { ++ended; };
  auto& splash = MakeScreen<SplashScreenManager>();
  int announced = 0;
  // The end is told in two ways, through the scene hook and through this event. They are counted
  // separately because a screen that ends at once calls the hook but not the event.
  splash.onSplashScreenEnded.AddListener([&] { ++announced; });
  EXPECT_TRUE(SplashScreenManager::isLoading);
  double seconds = SecondsUntil([] { return !SplashScreenManager::isLoading; });
  EXPECT_NEAR(seconds, 6.65, 0.05);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(SplashScreenManager::_instance, nullptr);
}

// From 0.3 the fill runs 15 times faster up to 0.925, then at the slow rate: 0.093 s + 0.21 s
// + 1.05 s instead of 1.4 s + 4.2 s.
TEST_F(ScreensTest, AnAppOpenOverTheSplashSpeedsItsFillUpTo0_925) {
  Launch();
  auto& splash = MakeScreen<SplashScreenManager>();
  SecondsUntil([&] { return splash.lastFill() >= 0.3f; });
  SplashScreenManager::FillImmediately();
  double fast = SecondsUntil([&] { return splash.lastFill() >= 0.925f; });
  // The slow stretch of 4.2 s splits at 0.925 into 3.15 s and 1.05 s. Fifteen times faster, the
  // first parts take 1.4 / 15 = 0.093 s and 3.15 / 15 = 0.21 s. The tolerance of 0.04 s is a
  // little over two frames, since only whole frames are counted.
  EXPECT_NEAR(fast, 0.093 + 0.21, 0.04);
  double rest = SecondsUntil([] { return !SplashScreenManager::isLoading; });
  EXPECT_NEAR(rest, 1.05, 0.04);
}

TEST_F(ScreensTest, ASplashMadeAfterLaunchEndsAtOnceAndFillImmediatelyWithoutOneIsAnError) {
  Launch();
  // This lets the launch period pass before the splash is made; a splash made right after Launch
  // would play its whole fill.
  Run(3.5);
  int ended = 0;
  SceneHooks::Current().splashScreenEnded = [&] { ++ended; };
  auto& splash = MakeScreen<SplashScreenManager>();
  int announced = 0;
  splash.onSplashScreenEnded.AddListener([&] { ++announced; });
  Run(0.1);
  EXPECT_FALSE(SplashScreenManager::isLoading);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(announced, 0);
  // The splash has already ended, so the static call finds no instance and logs the error.
  SplashScreenManager::FillImmediately();
  EXPECT_TRUE(log.Contains("Splash Screen Instance was not found"));
}

TEST_F(ScreensTest, ALoadingScreenAfterLaunchShowsAnMrecAndBringsTheBannerBack) {
  // Banner and MREC come from different networks, so their show calls can be counted in separate
  // records.
  ads.bannerAdSdkType = AdSdkType::Admob;
  ads.mrecAdSdkType = AdSdkType::Applovin;
  LaunchStarted(4);
  manager->ShowBanner(AdsManager::AdCallLocation::Banner);
  ASSERT_TRUE(AdsManager::BannerIsVisible);
  auto& loading = MakeScreen<MrecLoadingScreen>();
  loading.showMrec = true;
  Run(0.1);
  EXPECT_TRUE(AdsManager::MrecIsVisible);
  EXPECT_EQ(manager->lastMrecCallLocation, AdsManager::AdCallLocation::LoadingScreen);
  EXPECT_EQ(Applovin("mrecShow").size(), 1u);
  Run(7);
  EXPECT_FALSE(MrecLoadingScreen::isLoading);
  EXPECT_FALSE(AdsManager::MrecIsVisible);
  EXPECT_TRUE(AdsManager::BannerIsVisible);
  // One show comes from the ShowBanner call above and at least one more from the loading screen
  // handing the space back.
  EXPECT_GE(Admob("bannerShow").size(), 2u);
}

TEST_F(ScreensTest, ALoadingScreenAtLaunchEndsAtOnce) {
  Launch();
  auto& loading = MakeScreen<MrecLoadingScreen>();
  loading.showMrec = true;
  int announced = 0;
  loading.onLoadingScreenEnded.AddListener([&] { ++announced; });
  Run(0.1);
  EXPECT_FALSE(MrecLoadingScreen::isLoading);
  EXPECT_EQ(announced, 0);
  EXPECT_TRUE(Applovin("mrecShow").empty());
}

// Builds a button with a child icon and puts the decoration under test on the same object. The
// recheck interval is 0.5 s, so running for 1 s after a change leaves time for at least one
// recheck.
struct ButtonTest : ScreensTest {
  template <class Decoration>
  Decoration& MakeButton() {
    Platform::GameObject* object = Platform::GameObject::Create("AdButton");
    button = object->AddComponent<Platform::Button>();
    Platform::GameObject* iconObject = Platform::GameObject::Create("Icon", &object->transform());
    icon = iconObject->AddComponent<Platform::Image>();
    icon->SetSprite("ad-icon");
    auto* decoration = object->AddComponent<Decoration>();
    // The fields are filled in before any further frame is run, so the decoration's first update
    // already has its icon, colour and interval.
    decoration->adIconImage = icon;
    decoration->loadingIconColor = Platform::Color{1, 0, 0, 1};
    decoration->recheckingTime = 0.5f;
    return *decoration;
  }
  Platform::Button* button = nullptr;
  Platform::Image* icon = nullptr;
};

TEST_F(ButtonTest, ARewardedButtonShowsReadinessOnlyOnceItWasPressed) {
  ads.adLoadingIcon = "ad-loading";
  // With both networks filling nothing, no rewarded ad is ready, yet the icon must stay as it was
  // until the first press.
  services.admob.rewarded.fillRate = 0;
  services.applovin.rewarded.fillRate = 0;
  LaunchStarted();
  auto& decoration = MakeButton<RewardedAdButton>();
  Run(1);
  EXPECT_EQ(icon->sprite(), "ad-icon") << "untouched until pressed";
  button->Press();
  Run(0.1);
  EXPECT_EQ(icon->sprite(), "ad-loading");
  EXPECT_FALSE(decoration.adAvailable());
  EXPECT_NE(icon->transform().localEulerAngles().z, 0) << "it spins";
  EXPECT_FLOAT_EQ(button->colors().pressedColor.a, button->colors().normalColor.a * 0.8f);

  // The run is already going, so the rate is changed on the live service rather than in the
  // settings given before launch. The request that follows can then be filled, and the next
  // recheck restores the icon.
  offlineAds->applovin().settings().rewarded.fillRate = 1;
  manager->RewardedAdAvailableIfNotDoRequest();  // asks the network for one
  Run(1);
  EXPECT_TRUE(decoration.adAvailable());
  EXPECT_EQ(icon->sprite(), "ad-icon");
}

TEST_F(ButtonTest, TheOldButtonShowsTheLoadingStateFromTheStartAndWithoutConnection) {
  ads.adLoadingIcon = "ad-loading";
  LaunchStarted();
  auto& decoration = MakeButton<AdButtonOld>();
  Run(0.1);
  EXPECT_TRUE(decoration.adAvailable());
  EXPECT_EQ(icon->sprite(), "ad-icon");
  connectivity.SetReachable(false);
  // One second covers the 0.5 s recheck, which is when the lost connection shows on the icon; no
  // press is needed for this button.
  Run(1);
  EXPECT_FALSE(decoration.adAvailable());
  EXPECT_EQ(icon->sprite(), "ad-loading");
}

TEST_F(ScreensTest, LowMemoryWarningsShedEffectsThenTheSecondNetworkAndReportTwenty) {
  LaunchStarted();
  std::vector<std::string> shed;
  SceneHooks& hooks = SceneHooks::Current();
  hooks.setCanPlayParticles = [&](bool on) { shed.push_back(on ? "particles on" : "particles off"); };
  hooks.setCanPlayFlashTrail = [&](bool on) { shed.push_back(on ? "trail on" : "trail off"); };
  hooks.setCanShowBg = [&](bool on) { shed.push_back(on ? "bg on" : "bg off"); };
  auto* guard = Platform::GameObject::Create("MemoryAlert")->AddComponent<MemoryAlert>();
  Run(0.1);
  // Each call reads the whole record again, so the counts returned are cumulative. The first
  // parameter of an event is the number of the warning.
  auto reports = [&] {
    std::vector<int> counts;
    for (const JsonLine& line : Filter(Lines("game-analytics"), "event")) {
      if (line.value("name", std::string()) != "LowMemoryDetected") continue;
      counts.push_back(line["params"][0]["value"].get<int>());
      EXPECT_EQ(line["params"][1]["key"], "allocatedRam");
      EXPECT_EQ(line["params"][2]["key"], "reservedRam");
    }
    return counts;
  };
  // Five warnings use up everything there is to shed: three effects, each switched off once in
  // this order, and then the second network, which no longer counts as initialized or offers a
  // rewarded ad.
  for (int i = 0; i < 5; ++i) memory.NotifyLowMemory();
  EXPECT_EQ(shed, (std::vector<std::string>{"particles off", "trail off", "bg off"}));
  EXPECT_FALSE(applovin().isInitialized);
  EXPECT_FALSE(applovin().HasRewarded(true));
  memory.NotifyLowMemory();
  EXPECT_EQ(shed.size(), 3u) << "the sixth changes nothing else";
  EXPECT_EQ(reports().back(), 6);
  for (int i = 0; i < 15; ++i) memory.NotifyLowMemory();
  // 5 + 1 + 15 makes 21 warnings. The guard goes on counting past the last report, which is the
  // twentieth.
  EXPECT_EQ(guard->count(), 21);
  EXPECT_EQ(reports().size(), 20u) << "the twenty-first is not reported";
}

}  // namespace
