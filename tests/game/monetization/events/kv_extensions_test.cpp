// The package utilities: device answers, the package log switches, the test identifiers from
// the settings, and the consent helpers checked against the recorded service calls.
#include <gtest/gtest.h>

#include "game/GameComponents.h"
#include "game/monetization/ads/AdsSetting.h"
#include "game/monetization/events/Debugger.h"
#include "game/monetization/events/KV_Extensions.h"
#include "platform/content/ContentLibrary.h"
#include "support/AnalyticsRun.h"

namespace {

using KorvaneMonetization::KV_Extensions;
using KorvaneMonetization::AdsManagement::AdsSetting;
using KorvaneMonetization::AdsManagement::AdType;
using Platform::LogLevel;
using TestSupport::Calls;

// Checks the static helpers of KV_Extensions and the package Debugger by their visible effects:
// return values, store entries, log lines, toasts and recorded service calls. The fixture adds
// nothing to AnalyticsRun, whose fakes for connectivity, store, toast and log are changed directly
// by the tests. The log switches and the test identifiers come from an AdsSetting, either handed
// over with UseAdsSettings or loaded into the run's own settings before launch. The Debugger test
// needs none of this and captures the log by itself.
struct KV_ExtensionsTest : TestSupport::AnalyticsRun {};

// Reports a chosen amount of memory, so that the rounding can be tested without depending on the
// machine.
class FixedMemory final : public Platform::MemoryInfo {
 public:
  explicit FixedMemory(int total) : total_(total) {}
  int totalMegabytes() override { return total_; }
  int usedMegabytes() override { return 0; }

 private:
  int total_;
};

TEST_F(KV_ExtensionsTest, RamSizeIsGigabytesRoundedUpToOneDecimal) {
  struct Case {
    int megabytes;
    double gigabytes;
  };
  // Megabytes are divided by 1024 and rounded up to a tenth: 3800 / 1024 is 3.71 and gives 3.8,
  // and 2049, one megabyte past two gigabytes, already gives 2.1. An exact multiple stays as it
  // is, and zero or a negative size gives 0.
  const Case cases[] = {{3800, 3.8}, {2048, 2.0}, {2049, 2.1}, {2000, 2.0}, {900, 0.9},
                        {1024, 1.0}, {1, 0.1},    {0, 0.0},    {-3, 0.0}};
  for (const Case& c : cases) {
    FixedMemory memory(c.megabytes);
    Platform::Services::Set<Platform::MemoryInfo>(&memory);
    EXPECT_DOUBLE_EQ(KV_Extensions::RamSize(), c.gigabytes) << c.megabytes << " MB";
    // The service holds a pointer to a local of this loop pass, so it is cleared before that
    // object goes out of scope.
    Platform::Services::Set<Platform::MemoryInfo>(nullptr);
  }
}

TEST_F(KV_ExtensionsTest, DeviceAnswers) {
  EXPECT_TRUE(KV_Extensions::InternetAvailable());
  connectivity.SetReachable(false);
  EXPECT_FALSE(KV_Extensions::InternetAvailable());

  EXPECT_FALSE(KV_Extensions::ShowAppOpenAfterwards()) << "the very first call on a fresh install";
  // The first call answers false but leaves a 1 in the store, which is what makes the later calls
  // answer true.
  EXPECT_EQ(store.GetInt("ShowAppOpenAfterwards", 0), 1);
  EXPECT_TRUE(KV_Extensions::ShowAppOpenAfterwards());
  EXPECT_TRUE(KV_Extensions::ShowAppOpenAfterwards());

  KV_Extensions::ShowAndroidToast("No Internet Connection!", true);
  EXPECT_EQ(toast.lastText(), "No Internet Connection!");
  EXPECT_FALSE(toast.lastLong());
  // These are compile-time constants, so a build for another platform would stop here instead of
  // failing at run time.
  static_assert(!KV_Extensions::IOSPlatform && KV_Extensions::AndroidPlatform && KV_Extensions::NotEditor);
}

TEST_F(KV_ExtensionsTest, PackageLogFollowsTheSettingsSwitches) {
  struct Case {
    bool debugLogs, showDebugOnToast;
  };
  for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(c.debugLogs) + std::to_string(c.showDebugOnToast));
    AdsSetting settings;
    settings.debugLogs = c.debugLogs;
    settings.showDebugOnToast = c.showDebugOnToast;
    KV_Extensions::UseAdsSettings(settings);
    log.Clear();
    // The toast count runs on across the four cases, unlike the log, which is cleared; hence the
    // difference taken below.
    int toastsBefore = toast.count();
    KV_Extensions::LogDebug("All SDKs Initialized");
    KV_Extensions::LogError("Already in a rewarded ad");
    // Without debugLogs even the error line is dropped. The assertion also guards the two indexed
    // reads that follow.
    ASSERT_EQ(log.lines().size(), c.debugLogs ? 2u : 0u);
    if (c.debugLogs) {
      EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
      EXPECT_EQ(log.lines()[0].text, "All SDKs Initialized");
      EXPECT_EQ(log.lines()[1].level, LogLevel::Error);
      EXPECT_EQ(log.lines()[1].text, "Already in a rewarded ad");
    }
    EXPECT_EQ(toast.count() - toastsBefore, c.debugLogs && c.showDebugOnToast ? 1 : 0) << "only debug lines are toasted";
  }
}

TEST_F(KV_ExtensionsTest, TestUnitsComeFromTheShippedSettingsAndAreNeverLogged) {
  EXPECT_EQ(KV_Extensions::GetAdmobTestID(AdType::Interstitial), "") << "no settings, no test units";
  Platform::ContentLibrary library;
  RegisterGameComponents();  // the content folder holds prefabs of every subsystem
  ASSERT_TRUE(library.Load(CAPELINE_CONTENT_DIR).empty());
  std::vector<Platform::ContentError> errors;
  ASSERT_TRUE(AdsSetting::Load(library, AdsSetting::DefaultAssetName, ads, errors));
  // A reference into the loaded settings, so the cases below have to be built after Load has
  // filled them.
  const auto& ids = ads.admobTestIds;
  struct Case {
    AdType type;
    std::string expected;
  };
  // Mrec has no identifier of its own and shares the banner's. The last three types have none and
  // must answer with an empty string.
  const Case cases[] = {
      {AdType::Banner, ids.banner},   {AdType::Mrec, ids.banner},         {AdType::Interstitial, ids.interstitial},
      {AdType::Rewarded, ids.rewarded}, {AdType::AppOpen, ids.appOpen},   {AdType::NativeAd, ids.nativeAd},
      {AdType::Audio, ""},            {AdType::CollapsableBanner, ""},    {AdType::Undefined, ""},
  };
  // Relies on the enum order, with Audio as the first type without an identifier. It also proves
  // that the five identifiers are not blank: an empty string is found at position 0 of any line,
  // which would make the search of the log below fail.
  for (const Case& c : cases) EXPECT_EQ(c.expected.empty(), c.type >= AdType::Audio) << EnumName(c.type);

  // With the switches on, the log has its chance to show an identifier; with them off, finding
  // none would prove little.
  ads.debugLogs = true;
  ads.showDebugOnToast = true;
  ads.showLogsOnDevice = true;
  ads.showLogsOnEditor = true;
  LaunchReady();  // package log, tracker lines and services all on
  for (const Case& c : cases) EXPECT_EQ(KV_Extensions::GetAdmobTestID(c.type), c.expected) << EnumName(c.type);
  for (const auto& line : log.lines())
    for (const std::string& secret : {ids.banner, ids.interstitial, ids.rewarded, ids.appOpen, ids.nativeAd})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  // Looks for the common prefix of AdMob identifiers, so one search covers them all.
  EXPECT_EQ(toast.lastText().find("ca-app-pub"), std::string::npos);
}

TEST_F(KV_ExtensionsTest, ConsentHelpersSendTheirRecords) {
  Launch();
  KV_Extensions::SendFirebaseConsentDetail('1');
  KV_Extensions::SendFirebaseConsentDetail('0');
  // Anything other than '1' counts as a refusal, including a letter that might be read as yes.
  KV_Extensions::SendFirebaseConsentDetail('y');
  auto consent = Calls(AppLines(), "consent");
  ASSERT_EQ(consent.size(), 3u);
  const char* expected[] = {"Granted", "Denied", "Denied"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(consent[i]["adStorage"], expected[i]);
    EXPECT_EQ(consent[i]["analyticsStorage"], expected[i]);
  }

  KV_Extensions::UpdateAdjustConsentOptions("true", '1', '0');
  // The first argument is passed on as text, while the two characters are reduced to "1" or "0":
  // here 'n' is sent as "0".
  KV_Extensions::UpdateAdjustConsentOptions("0", 'n', '1');
  // Sharing options go to the attribution service, which keeps a record separate from the
  // app-analytics lines.
  auto sharing = Calls(Lines(Sim::OfflineAttribution::ServiceName), "thirdPartySharing");
  ASSERT_EQ(sharing.size(), 2u);
  // The whole array is compared, so the order eea, ad_personalization, ad_user_data is part of the
  // check.
  EXPECT_EQ(sharing[0]["options"], TestSupport::JsonLine::parse(R"([
      {"partner": "google_dma", "key": "eea", "value": "true"},
      {"partner": "google_dma", "key": "ad_personalization", "value": "1"},
      {"partner": "google_dma", "key": "ad_user_data", "value": "0"}])"));
  EXPECT_EQ(sharing[1]["options"][0]["value"], "0");
  EXPECT_EQ(sharing[1]["options"][1]["value"], "0");
  EXPECT_EQ(sharing[1]["options"][2]["value"], "1");
}

// The seven calls before the first check, LogError among them, must leave the log empty.
// PrintInEditor does write in this build, wrapping its text in a colour tag.
TEST(Debugger, OnlyLogAndPrintInEditorWrite) {
  Platform::CaptureSink log;
  AddOns::Debugger::LogWarning("w");
  AddOns::Debugger::LogInfo("i");
  AddOns::Debugger::LogStatus("s");
  AddOns::Debugger::LogProminently("p");
  AddOns::Debugger::LogError("e");
  AddOns::Debugger::LogEvent("levelStart");
  AddOns::Debugger::LogEvent("levelStart", {{"level", 1}});
  EXPECT_TRUE(log.lines().empty());
  AddOns::Debugger::Log("plain");
  AddOns::Debugger::PrintInEditor("coloured", "00FFF8");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "plain");
  EXPECT_EQ(log.lines()[1].text, "<color=#00FFF8>coloured</color>");
}

}  // namespace
