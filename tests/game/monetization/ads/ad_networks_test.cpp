// The two network adapters against the simulated networks: the consent flow with its web
// look-ups, unit fall-through, the app-open try limit, hand-over between networks, the
// collapsible banner's retries, the custom MREC placement and the revenue reports.
#include <gtest/gtest.h>

#include "game/monetization/ads/AdNetworkAdmob.h"
#include "game/monetization/ads/AdNetworkAppLovin.h"
#include "support/AdsRun.h"

namespace {

using TestSupport::AdsRun;
using TestSupport::JsonLine;
using KorvaneMonetization::AdsManagement::AdNetworkAdmob;
using KorvaneMonetization::AdsManagement::AdSdkType;
using KorvaneMonetization::AdsManagement::AdType;
using KorvaneMonetization::AdsManagement::ApplovinFormatToAdType;
using KorvaneMonetization::AdsManagement::CustomMrecPosition;
using KorvaneMonetization::AdsManagement::IsIpAddressText;
using KorvaneMonetization::AdsManagement::ParseLocationInfo;
using Location = KorvaneMonetization::EventsTracking::AdCallLocation;
using Status = Platform::AdmobConsent::ConsentStatus;

// The look-ups run one after the other: the text answered here becomes the tail of the address
// asked next, so the second constant must end in the same address that the fixture scripts as the
// first answer.
constexpr const char* kIpUrl = "https://api.ipify.org";
constexpr const char* kLocationUrl = "http://ip-api.com/json/203.0.113.9";

// A line without the key reads as an empty text, so it can only be counted when the wanted value
// is empty too. The record keeps growing during a test, so the counts below are totals and not
// what the last step added.
std::size_t CountWhere(const std::vector<JsonLine>& lines, std::string_view key, std::string_view value) {
  std::size_t n = 0;
  for (const JsonLine& line : lines)
    if (line.value(std::string(key), std::string()) == value) ++n;
  return n;
}

// Scripts the first look-up only. A test that gets as far as the location calls Country, or fills
// in that answer itself, before it launches.
struct ConsentTest : AdsRun {
  ConsentTest() {
    ads.showConsentMsg = true;
    // The line feed is deliberate: it has to be gone before the address is put into the location
    // request, or the request would not match kLocationUrl.
    http.answers[kIpUrl] = {200, "203.0.113.9\n"};
  }
  // The code is pasted into the JSON as it is, so it must hold no quotes or backslashes. A second
  // call replaces the earlier answer.
  void Country(std::string code) {
    http.answers[kLocationUrl] = {200, R"({"status":"success","country":"Somewhere","countryCode":")" + code + "\"}"};
  }
};

TEST_F(ConsentTest, OutsideTheListTheNetworkStartsAndLaterLaunchesSkipTheLookUps) {
  Country("PT");
  LaunchStarted();
  EXPECT_EQ(http.requests, (std::vector<std::string>{kIpUrl, kLocationUrl}));
  EXPECT_TRUE(log.Contains("Player is not in EEU region."));
  EXPECT_EQ(store.GetInt("IsNotEuorup", 0), 1);
  EXPECT_TRUE(admob().isInitialized);
  EXPECT_TRUE(Lines("consent").empty());

  // The store outlives a launch, the fixture's request list does too. Emptying the list here makes
  // the next check speak of the second launch alone, which finds the stored answer and asks
  // nothing.
  http.requests.clear();
  LaunchStarted();
  EXPECT_TRUE(http.requests.empty());
  EXPECT_TRUE(admob().isInitialized);
}

TEST_F(ConsentTest, AListedCountryAsksForConsentAndNotRequiredStartsWithoutAForm) {
  Country("RU");
  services.consent.status = Status::NotRequired;
  // A form is on offer, so its absence below can only come from the NotRequired status and not
  // from there being nothing to show.
  services.consent.formAvailable = true;
  LaunchStarted();
  EXPECT_TRUE(log.Contains("Player is in EEU region."));
  EXPECT_EQ(Filter(Lines("consent"), "update").size(), 1u);
  EXPECT_EQ(Filter(Lines("consent"), "formShow").size(), 0u);
  EXPECT_TRUE(admob().isInitialized);
  // The two keys belong to different outcomes: a listed country leaves the first unset, and the
  // completed consent flow writes the second.
  EXPECT_EQ(store.GetInt("IsNotEuorup", 0), 0);
  EXPECT_EQ(store.GetInt("AlwaysInitializeAdmob", 0), 1);
}

TEST_F(ConsentTest, ARequiredConsentShowsTheFormAndStartsWhenItIsAnswered) {
  Country("UA");
  services.consent.status = Status::Required;
  services.consent.formAvailable = true;
  // The short run ends while the form is still open, which lets the test see the state in between:
  // form shown, network not yet started. The further 3 give the simulated player time to answer.
  LaunchStarted(1.5);
  EXPECT_EQ(Filter(Lines("consent"), "formShow").size(), 1u);
  EXPECT_FALSE(admob().isInitialized);
  Run(3);
  EXPECT_TRUE(admob().isInitialized);
  EXPECT_TRUE(log.Contains("Debug Consent=>Obtained"));
}

TEST_F(ConsentTest, AConsentErrorLeavesTheNetworkOffForThisRun) {
  Country("BY");
  // Code and text are joined in the log, so 2 and "no connection" come out as "2: no connection".
  services.consent.updateError = Platform::AdError{2, "no connection"};
  LaunchStarted();
  EXPECT_TRUE(log.Contains("consentError=>2: no connection"));
  EXPECT_FALSE(admob().isInitialized);
  EXPECT_EQ(store.GetInt("AlwaysInitializeAdmob", 0), 0);
}

// Every failed or malformed answer takes the look-up's error path: the network stays off in
// this run and nothing is written, so the next launch tries again.
TEST_F(ConsentTest, FailedOrMalformedAnswersLeaveTheNetworkOff) {
  using Answer = TestSupport::ScriptedHttp::Answer;
  // One row per way to fail. The error is only a part of the expected log text, so it may leave
  // out details such as the status number.
  struct Case {
    const char* what;
    std::optional<Answer> ip;  // none: nothing answers
    std::optional<Answer> location;
    const char* error;
  };
  const Answer ip{200, "203.0.113.9"};
  const char* notAnObject = "Error getting location info: the answer is not a JSON object";
  // The rows follow the order of the flow. The first five fail at the address, so their location
  // stays empty because it is never needed; the last three pass a good address on and fail at the
  // location.
  const Case cases[] = {
      {"no IP answer", std::nullopt, std::nullopt, "Error getting player IP: could not connect"},
      {"IP status 500", Answer{500, "oops"}, std::nullopt, "Error getting player IP: HTTP status"},
      {"IP answer not an address", Answer{200, "<html>hi</html>"}, std::nullopt,
       "Error getting player IP: the answer is not an IP address"},
      {"IP answer with a path", Answer{200, "1.2.3.4/../admin"}, std::nullopt,
       "Error getting player IP: the answer is not an IP address"},
      {"huge IP answer", Answer{200, std::string(5000, '1')}, std::nullopt,
       "Error getting player IP: the answer is not an IP address"},
      {"no location answer", ip, std::nullopt, "Error getting location info: could not connect"},
      {"location not JSON", ip, Answer{200, "garbage{"}, notAnObject},
      {"location a JSON array", ip, Answer{200, "[1,2]"}, notAnObject},
  };
  for (const Case& c : cases) {
    // Also drops the address answer set by the fixture's constructor; otherwise the "no IP answer"
    // row would get one. An address without an entry behaves like a failed connection.
    http.answers.clear();
    if (c.ip) http.answers[kIpUrl] = *c.ip;
    if (c.location) http.answers[kLocationUrl] = *c.location;
    LaunchStarted();
    EXPECT_TRUE(log.Contains(c.error)) << c.what;
    EXPECT_FALSE(admob().isInitialized) << c.what;
    // HasKey is stricter than reading with a default of 0: it also fails if a 0 was written. The
    // store is not emptied between rows, so a key written by one row would fail the later ones as
    // well.
    EXPECT_FALSE(store.HasKey("IsNotEuorup")) << c.what;
    EXPECT_FALSE(store.HasKey("AlwaysInitializeAdmob")) << c.what;
  }
}

// A JSON object that names no country code is no listed country: the player is outside the
// list, which is stored, and the network starts at once.
TEST_F(ConsentTest, AnAnswerWithoutACountryCodeIsOutsideTheList) {
  // Covers a code that is missing, empty, a number and null, and an object with nothing in it. All
  // of them are valid JSON objects, which separates them from the malformed answers above.
  const char* answers[] = {R"({"status":"fail","message":"reserved range","query":"203.0.113.9"})",
                           R"({"country":"X"})", R"({"country":"X","countryCode":""})",
                           R"({"country":"X","countryCode":7})", R"({"countryCode":null})", "{}"};
  for (const char* answer : answers) {
    // Without this the flag stored for the previous answer would make the next launch skip the
    // look-ups, and the answer under test would never be read.
    store.DeleteAll();
    http.answers[kLocationUrl] = {200, answer};
    LaunchStarted();
    EXPECT_TRUE(log.Contains("Player is not in EEU region.")) << answer;
    EXPECT_FALSE(log.Contains("Error getting location info")) << answer;
    EXPECT_EQ(store.GetInt("IsNotEuorup", 0), 1) << answer;
    EXPECT_TRUE(admob().isInitialized) << answer;
    EXPECT_TRUE(Lines("consent").empty()) << answer;
  }
}

TEST(ConsentAnswers, LocationAndAddressTexts) {
  auto location = ParseLocationInfo(R"({"country":"Portugal","countryCode":"PT","extra":[1]})");
  ASSERT_TRUE(location);
  EXPECT_EQ(location->countryCode, "PT");
  // No result means that the text is not a JSON object. Inside an object, a missing or null field
  // just becomes an empty text, and unknown fields such as "extra" are ignored.
  EXPECT_FALSE(ParseLocationInfo(""));
  EXPECT_FALSE(ParseLocationInfo("null"));
  auto unnamed = ParseLocationInfo(R"({"country":null,"countryCode":"PT"})");
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->country, "");
  EXPECT_EQ(unnamed->countryCode, "PT");
  auto failed = ParseLocationInfo(R"({"status":"fail"})");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->countryCode, "");
  EXPECT_TRUE(IsIpAddressText("2001:db8::1"));
  EXPECT_TRUE(IsIpAddressText("203.0.113.9"));
  EXPECT_FALSE(IsIpAddressText(""));
  // The text becomes part of the next request's address, so one character that an address cannot
  // contain, even a trailing blank, is enough to refuse it.
  EXPECT_FALSE(IsIpAddressText("1.2.3.4?x=1"));
  EXPECT_FALSE(IsIpAddressText("1.2.3.4 "));
}

struct AdmobTest : AdsRun {
  AdmobTest() {
    ads.bannerAdSdkType = AdSdkType::Admob;
    ads.appOpenSdkType = AdSdkType::Admob;
  }
};

TEST_F(AdmobTest, TwoFailingBannerUnitsAreTriedInOrderThenTheBannerIsDestroyed) {
  // Only the first unit fails, so the adapter moves on to index 1 and keeps that banner.
  services.admob.banner.failingUnits = {"admob-banner-1"};
  LaunchStarted();
  auto loads = Admob("bannerCreate");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0]["unit"], "admob-banner-1");
  EXPECT_EQ(loads[1]["unit"], "admob-banner-2");
  EXPECT_EQ(admob().bannerIndex(), 1);
  EXPECT_TRUE(admob().hasBannerView());

  // The network is already running, so the change is made in its own settings instead of in the
  // services used for the launch.
  offlineAds->admob().settings().banner.failingUnits = {"admob-banner-1", "admob-banner-2"};
  admob().DestroyBanner();
  manager->ShowBanner(Location::Banner);  // requests anew from the first unit
  Run(1);
  // Two creations from the launch plus two new ones. After the last unit fails the view is gone
  // and the index is back at 0, ready for a request from the first unit.
  EXPECT_EQ(Admob("bannerCreate").size(), 4u);
  EXPECT_FALSE(admob().hasBannerView());
  EXPECT_EQ(admob().bannerIndex(), 0);
}

TEST_F(AdmobTest, ABannerThatLoadsIsShownWhenTheSettingsSaySo) {
  ads.showBannerOnLoad = true;
  LaunchStarted();
  // The test never calls ShowBanner: both the visibility and the recorded call location come from
  // the load itself.
  EXPECT_TRUE(KorvaneMonetization::AdsManagement::AdsManager::BannerIsVisible);
  EXPECT_TRUE(log.Contains("admob: Banner Ad Loaded"));
  EXPECT_EQ(manager->lastBannerCallLocation, Location::Banner);
}

// The first failure brings ten more requests; then loading rests until ShowAppOpen asks.
TEST_F(AdmobTest, ElevenAppOpenFailuresInARowStopTheLoadsUntilAShowIsAsked) {
  services.admob.appOpen.fillRate = 0;
  ads.appOpenIds = {"admob-appopen-1", "admob-appopen-2"};
  LaunchStarted(10);
  std::size_t appOpenLoads = CountWhere(Admob("load"), "format", "appOpen");
  // 1 first request + 10 repeats = 11. The run of 5 that follows must add none.
  EXPECT_EQ(appOpenLoads, 11u);
  EXPECT_EQ(Admob("load").back()["orientation"], 3);
  Run(5);
  EXPECT_EQ(CountWhere(Admob("load"), "format", "appOpen"), 11u);
  store.SetInt("ShowAppOpenAfterwards", 1);
  admob().ShowAppOpen();
  Run(5);
  // Asking for a show opens a full new round, not a single request: 11 + 11 = 22.
  EXPECT_EQ(CountWhere(Admob("load"), "format", "appOpen"), 22u);
  EXPECT_TRUE(log.Contains("Loading Next App open : Index: 1"));
}

TEST_F(AdmobTest, WithNothingLoadedTheAppOpenIsHandedToTheSecondNetwork) {
  services.admob.appOpen.fillRate = 0;
  store.SetInt("ShowAppOpenAfterwards", 1);
  LaunchStarted(4);
  // Taken right before the show, and no time is run afterwards, so both the hand-over and the new
  // request must happen inside the ShowAppOpen call.
  std::size_t before = CountWhere(Admob("load"), "format", "appOpen");
  manager->ShowAppOpen(Location::AppUnpause);
  EXPECT_EQ(CountWhere(Applovin("show"), "format", "APPOPEN"), 1u);
  EXPECT_GT(CountWhere(Admob("load"), "format", "appOpen"), before);
  EXPECT_TRUE(log.Contains("Admob: App open was null"));
}

// A collapsible banner that fails is tried again with the same unit, after a pause each time.
TEST_F(AdmobTest, AFailingCollapsibleBannerRetriesWithAPause) {
  ads.useAdmobCollapsableBanner = true;
  services.admob.banner.failingUnits = {"admob-banner-1"};
  LaunchStarted(1);
  std::size_t early = Admob("bannerCreate").size();
  EXPECT_EQ(early, 1u);
  // Brings the run to 4 with still one attempt; the next 2 bring it to 6 and a second attempt. The
  // pause therefore has to end between those two points.
  Run(3);
  EXPECT_EQ(Admob("bannerCreate").size(), early) << "no attempt before the pause is over";
  Run(2);
  EXPECT_EQ(Admob("bannerCreate").size(), early + 1);
  Run(30);
  std::size_t later = Admob("bannerCreate").size();
  // With early at 1, the total must lie between 6 and 9. Two attempts were already made, so the
  // last 30 may add 4 to 7, which bounds the pause without fixing its exact length.
  EXPECT_GT(later, early + 4) << "it keeps trying";
  EXPECT_LT(later, early + 9);
  for (const JsonLine& create : Admob("bannerCreate")) {
    // Unlike the plain banner, this one does not move on to the next unit after a failure.
    EXPECT_EQ(create["unit"], "admob-banner-1");
    EXPECT_EQ(create["position"], 1);
  }
  admob().DestroyCollapibleBanner();
  // Longer than the pause, so a retry still pending when the banner was destroyed would show up
  // here.
  Run(10);
  EXPECT_EQ(Admob("bannerCreate").size(), later) << "a destroyed banner is not retried";
}

TEST_F(AdmobTest, TestAdsUseThePublishedTestUnits) {
  ads.testAds = true;
  ads.admobTestIds.banner = "test-banner";
  ads.admobTestIds.interstitial = "test-inter";
  LaunchStarted();
  EXPECT_EQ(Admob("bannerCreate").at(0)["unit"], "test-banner");
  EXPECT_EQ(CountWhere(Admob("load"), "unit", "test-inter"), 1u);
}

TEST_F(AdmobTest, NotificationsFromTheNetworksThreadAreActedOnInTheMainThread) {
  ads.rewardedAdPriority = AdSdkType::Admob;
  // A precondition of the test: if notifications came from the main thread, the checks below would
  // prove nothing about the hand-over between threads.
  ASSERT_TRUE(services.admob.notifyOnOwnThread);
  LaunchStarted();
  EXPECT_TRUE(admob().HasRewarded(false));
  bool earned = false;
  // The callback writes to a local by reference, so the ad has to finish within this test. The run
  // of 6 covers showing, closing and loading the next one.
  manager->PlayRewardedAd(Location::CashMultiplier, [&](bool watched) { earned = watched; });
  Run(6);
  EXPECT_TRUE(earned);
  EXPECT_TRUE(admob().HasRewarded(false)) << "a new one was loaded after the close";
}

TEST(AppLovinPlacement, TheCustomMrecOfAHalfAnchorOnA1080PixelScreenAtDensity3IsAt105) {
  Platform::Vector2 at = CustomMrecPosition(0.5f, 1.0f, 1080, 1920, 3, 1920);
  EXPECT_FLOAT_EQ(at.x, 105);
  // The height of 1920 pixels at density 3 gives the 640, so y is 890 here, and 980 with the
  // shorter safe area below.
  EXPECT_FLOAT_EQ(at.y, 250 + 640);
  // A safe area 120 pixels shorter moves a bottom anchor down by a = 3 * 120 / 4.
  EXPECT_FLOAT_EQ(CustomMrecPosition(0.5f, 1.0f, 1080, 1920, 3, 1800).y, 250 + 640 + 90);
}

TEST_F(AdmobTest, TheSecondNetworksCustomMrecIsCreatedWhereTheFormulaSays) {
  ads.useCustomApplovinMrecPos = true;
  LaunchStarted();
  auto creates = Applovin("mrecCreate");
  ASSERT_EQ(creates.size(), 1u);
  // The same 105 as in the formula's own test, so the simulated screen and the anchor in the
  // settings must go on giving that value.
  EXPECT_FLOAT_EQ(creates[0]["x"].get<float>(), 105);
}

TEST(AppLovinFormats, FormatTextsMapExactly) {
  EXPECT_EQ(ApplovinFormatToAdType("REWARDED"), AdType::Rewarded);
  EXPECT_EQ(ApplovinFormatToAdType("collapsable_banner"), AdType::CollapsableBanner);
  EXPECT_EQ(ApplovinFormatToAdType("native_ad"), AdType::NativeAd);
  // Letter case counts, and a text without a match gives no type at all instead of a default one.
  EXPECT_FALSE(ApplovinFormatToAdType("rewarded"));
  EXPECT_FALSE(ApplovinFormatToAdType(""));
}

// Each helper reads one of the three receivers of a payment, so a test can tell which of them
// heard of it and how often.
struct RevenueTest : AdsRun {
  std::vector<JsonLine> Attribution() { return Filter(Lines("attribution"), "adRevenue"); }
  std::vector<JsonLine> AppEvents(std::string_view name) {
    std::vector<JsonLine> found;
    for (JsonLine& line : Filter(Lines("app-analytics"), "event"))
      if (line.value("name", std::string()) == name) found.push_back(std::move(line));
    return found;
  }
  std::vector<JsonLine> GameEvents(std::string_view name) {
    std::vector<JsonLine> found;
    for (JsonLine& line : Filter(Lines("game-analytics"), "event"))
      if (line.value("name", std::string()) == name) found.push_back(std::move(line));
    return found;
  }
  // A key that is not found gives null, so comparing it with a text fails that expectation and the
  // test goes on. The event itself must carry a params list.
  static JsonLine Param(const JsonLine& event, std::string_view key) {
    for (const JsonLine& p : event["params"])
      if (p.value("key", std::string()) == key) return p["value"];
    return nullptr;
  }
};

TEST_F(RevenueTest, AnAdmobInterstitialOf15000MicroEurosIsReportedToAllThree) {
  LaunchStarted();
  // The payment carries no place in the game. The report takes it from the manager's last
  // interstitial call, which comes out below as "levelCompleted".
  manager->lastInterCallLocation = Location::LevelCompleted;
  AdNetworkAdmob::ReportRevenue_Admob({15000, "EUR"}, {"admob-inter-1", AdType::Interstitial});
  auto records = Attribution();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["name"], "admob_sdk");
  EXPECT_EQ(records[0]["currency"], "EUR");
  EXPECT_EQ(records[0]["network"], "Simple_Admob");
  // The division is done in float and then widened, so the exact comparison must go the same way.
  // The float nearest 0.015 is off by less than 1e-9, which the next check allows for.
  EXPECT_DOUBLE_EQ(records[0]["revenue"].get<double>(), static_cast<double>(15000.0f / 1000000.0f));
  EXPECT_NEAR(records[0]["revenue"].get<double>(), 0.015, 1e-9);

  auto impressions = AppEvents("ad_impression");
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(Param(impressions[0], "ad_format"), "Admob_Interstitial");
  EXPECT_EQ(Param(impressions[0], "ad_platform"), "Admob");
  EXPECT_EQ(Param(impressions[0], "ad_source"), "Simple Admob");
  EXPECT_EQ(Param(impressions[0], "currency"), "EUR");

  auto complete = GameEvents("adImpressionComplete");
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(Param(complete[0], "network"), "Simple_Admob");
  EXPECT_EQ(Param(complete[0], "location"), "levelCompleted");
  EXPECT_EQ(GameEvents("adShown").size(), 1u);
}

TEST_F(RevenueTest, AnApplovinRewardedPaymentNamesItsUnitAndReportsRewarded) {
  LaunchStarted();
  manager->lastRewardedCallLocation = Location::CashMultiplier;
  KorvaneMonetization::AdsManagement::AdNetworkAppLovin::ReportRevenue_Applovin(
      "max-rewarded", {"AppLovin", "max-rewarded", "REWARDED", 0.0042});
  auto records = Attribution();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["name"], "applovin_max_sdk");
  // Format and unit are joined by an underscore. The payment names no currency, so the USD
  // expected below is supplied by the report.
  EXPECT_EQ(records[0]["adUnit"], "REWARDED_max-rewarded");
  EXPECT_EQ(records[0]["currency"], "USD");
  auto complete = GameEvents("adImpressionComplete");
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(Param(complete[0], "type"), "rewarded");
  EXPECT_EQ(Param(complete[0], "location"), "cashMultiplier");
}

TEST_F(RevenueTest, AnUnknownOrUnlocatedFormatStopsBeforeTheTracker) {
  LaunchStarted();
  using KorvaneMonetization::AdsManagement::AdNetworkAppLovin;
  AdNetworkAppLovin::ReportRevenue_Applovin("u", {"AppLovin", "u", "NATIVE", 0.001});
  EXPECT_TRUE(log.Contains("Applovin Max Adformat: NATIVE wasn't converted to any given Custom AdType"));
  // This text does convert to a type, unlike NATIVE, but that type has no call location, so the
  // report ends one step later. Attribution and app analytics are told before either stop, hence
  // two entries each and none in the tracker.
  AdNetworkAppLovin::ReportRevenue_Applovin("u", {"AppLovin", "u", "collapsable_banner", 0.001});
  EXPECT_EQ(Attribution().size(), 2u);
  EXPECT_EQ(AppEvents("ad_impression").size(), 2u);
  EXPECT_TRUE(GameEvents("adImpressionComplete").empty());
}

TEST_F(RevenueTest, BeforeAppAnalyticsHasStartedOnlyAttributionAndTheTrackerHear) {
  LaunchStarted();
  // Lowered only after the launch, which in the tests above leaves app analytics reporting. The
  // flag is static, so it is not tied to this fixture.
  KorvaneMonetization::AdsManagement::FirebaseManager::hasInitialized = false;
  AdNetworkAdmob::ReportRevenue_Admob({2000, "USD"}, {"admob-banner-1", AdType::Banner});
  EXPECT_EQ(Attribution().size(), 1u);
  EXPECT_TRUE(AppEvents("ad_impression").empty());
  EXPECT_EQ(GameEvents("adImpressionComplete").size(), 1u);
}

TEST_F(RevenueTest, ShownAdsOfASessionArePaidAndReported) {
  ads.interstitialGap = 20;
  LaunchStarted();
  // The limit of 30 leaves room beyond the gap of 20. The ad is asked for only once the gap is
  // over.
  ASSERT_TRUE(RunUntil([&] { return manager->adsGapOver; }, 30));
  manager->PlayInterstitialAd(Location::LevelEnd);
  Run(6);
  auto records = Attribution();
  ASSERT_FALSE(records.empty());
  // The last record is read because others may come before it. Here the payment stems from an ad
  // that was really played, not from a direct call of the report as in the tests above.
  EXPECT_EQ(records.back()["adUnit"], "INTER_max-inter");
  EXPECT_EQ(GameEvents("adImpressionComplete").size(), 1u);
}

}  // namespace
