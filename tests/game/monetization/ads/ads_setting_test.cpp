// The ads vocabulary, the ads settings asset and the app-analytics start-up.
#include <gtest/gtest.h>

#include "game/GameComponents.h"
#include "game/data/Prefs.h"
#include "game/monetization/ads/AdsEnums.h"
#include "game/monetization/ads/AdsSetting.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/events/EventsEnums.h"
#include "platform/content/ContentLibrary.h"
#include "support/AnalyticsRun.h"

namespace {

using namespace KorvaneMonetization::AdsManagement;
namespace Events = KorvaneMonetization::EventsTracking;
using TestSupport::Calls;

// Names and numbers travel to the services and index counters: spot-check both ends and the
// irregular numbers of every enum.
TEST(MonetizationEnums, NumbersAndNamesAreTheWireOnes) {
  // The expected pair stands beside the actual one, so one loop can check enums of different
  // types.
  struct Case {
    int number;
    std::string_view name;
    int actualNumber;
    std::string_view actualName;
  };
// The stringised argument keeps the spelling used in the table, so the expected name is never
// typed twice and cannot drift from the enumerator it belongs to.
#define CASE(number, value) {number, #value, static_cast<int>(value), EnumName(value)}
  // The numbers are written out by hand on purpose. Inserting or reordering an enumerator shifts
  // the values after it, and the literals here then fail.
  const Case cases[] = {
      CASE(0, AdType::Banner),
      CASE(2, AdType::Interstitial),
      CASE(7, AdType::CollapsableBanner),
      CASE(8, AdType::Undefined),
      CASE(0, AdSdkType::Applovin),
      CASE(1, AdSdkType::Admob),
      CASE(1, PaidEventsSDKs::Firebase),
      CASE(4, PaidEventsSDKs::Adjust),
      CASE(1, BannerWidth::Half),
      CASE(14, Events::AdCallLocation::FreeCash),
      CASE(9, Events::AdCallLocation::SuperHeroUpgrade),
      CASE(6, Events::PurchasableGameItemType::FreeCash),
      CASE(3, Events::GameEarningSource::FreeCash),
      CASE(1, Events::PurchasableGameItemCategory::SuperHeroSkin),
      CASE(2, Events::GameItemPurchaseSources::Default),
      CASE(7, Events::TutorialStepType::adRewardedShownEarlyHero),
      CASE(12, Events::TutorialStepType::levelCompletePanelClosed),
      CASE(4, Events::LevelProgStatusType::Retry),
      CASE(4, Events::AdsImpressionStatusType::Complete),
      CASE(2, Events::InteractionStatusType::Completed),
      CASE(2, Events::SDKType::GoogleAnalytics),
  };
#undef CASE
  for (const Case& c : cases) {
    EXPECT_EQ(c.actualNumber, c.number) << c.name;
    // Cuts the qualifiers off at the last colon: in "AdType::Banner" it is at index 7, so the name
    // starts at 8 and reads "Banner". A name without a colon would be kept whole, since npos + 1
    // wraps to 0.
    EXPECT_EQ(c.name.substr(c.name.rfind(':') + 1), c.actualName);
  }
  // Both counts are one more than the highest number in the table above (Undefined is 8, the
  // purchasable FreeCash is 6), so an array of this size has a slot for every number.
  EXPECT_EQ(kAdTypeCount, 9);
  EXPECT_EQ(Events::kPurchasableGameItemTypeCount, 7);
}

TEST(AdsSetting, TheShippedAssetLoadsAndNamesTheKeysThePlayersValuesAreStoredUnder) {
  Platform::ContentLibrary library;
  RegisterGameComponents();  // the content folder holds prefabs of every subsystem
  // An empty error list here means that every file in the content folder was accepted, not just
  // the ads settings.
  ASSERT_TRUE(library.Load(CAPELINE_CONTENT_DIR).empty());
  AdsSetting settings;
  std::vector<Platform::ContentError> errors;
  ASSERT_TRUE(AdsSetting::Load(library, AdsSetting::DefaultAssetName, settings, errors))
      << (errors.empty() ? "" : errors[0].Message());
  using Keys = AddOns::Prefs::Keys;
  // The asset repeats the key names as plain strings. If one differed from the game's own key, a
  // reader using the asset's name would look under another entry than the one the game writes.
  EXPECT_EQ(settings.userCashPref, Keys::UserCash);
  EXPECT_EQ(settings.soundSettingsPref, Keys::SoundsToggle);
  EXPECT_EQ(settings.musicSettingPref, Keys::MusicToggle);
  EXPECT_EQ(settings.hapticSettingPref, Keys::HapticsToggle);
  EXPECT_EQ(settings.userLevPref, Keys::UserLev);
  // The field is a sum of bits: 3 is 1 + 2, one bit for each service.
  EXPECT_EQ(static_cast<int>(settings.eventsSdkType), 3) << "events go to both services";
  EXPECT_EQ(settings.bannerAdSdkType, AdSdkType::Admob) << "enum fields may be named";
  // Only checks that the test ids are filled in, whatever their text.
  for (const std::string* id : {&settings.admobTestIds.banner, &settings.admobTestIds.interstitial,
                                &settings.admobTestIds.rewarded, &settings.admobTestIds.appOpen,
                                &settings.admobTestIds.nativeAd})
    EXPECT_FALSE(id->empty());
}

TEST(AdsSetting, AMalformedAssetIsRefusedWithItsKeyAndChangesNothing) {
  Platform::ContentLibrary library;
  // One bad field beside one good one: the gap is a string where a number is needed, while
  // debugLogs is valid by itself.
  library.AddAsset("bad-ads", Platform::Json::parse(R"({"interstitialGap": "twenty", "debugLogs": true})"));
  AdsSetting settings;
  // A recognisable value set before the load, so that any write to the field would be noticed
  // afterwards.
  settings.interstitialGap = 45;
  std::vector<Platform::ContentError> errors;
  EXPECT_FALSE(AdsSetting::Load(library, "bad-ads", settings, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].key, "interstitialGap");
  EXPECT_EQ(settings.interstitialGap, 45);
  // The valid field was not applied either: a load takes over the whole asset or nothing.
  EXPECT_FALSE(settings.debugLogs);
  // An unknown asset name is refused in the same way, through the return value.
  EXPECT_FALSE(AdsSetting::Load(library, "missing", settings, errors));
}

TEST(AdsSetting, BitSetFieldsTakeSumsOfTheirValuesOnly) {
  struct Case {
    const char* json;
    bool accepted;
  };
  // Events use bits 1 and 2, paid events bits 1 and 4. So 3 and 5 are valid sums and 0 means no
  // service, while 4 for events and 2 for paid events contain a bit that names nothing. A negative
  // number and digits in a string are refused as well.
  const Case cases[] = {
      {R"({"eventsSdkType": 3, "paidEventsSDKs": 5})", true},
      {R"({"eventsSdkType": 0, "paidEventsSDKs": 4})", true},
      {R"({"eventsSdkType": 4})", false},
      {R"({"paidEventsSDKs": 2})", false},
      {R"({"eventsSdkType": -1})", false},
      {R"({"eventsSdkType": "3"})", false},
  };
  for (const Case& c : cases) {
    Platform::ContentLibrary library;
    library.AddAsset("ads", Platform::Json::parse(c.json));
    AdsSetting settings;
    std::vector<Platform::ContentError> errors;
    EXPECT_EQ(AdsSetting::Load(library, "ads", settings, errors), c.accepted) << c.json;
  }
  // The loop checked only whether the load succeeds; this load checks that the combined values
  // arrive unchanged.
  Platform::ContentLibrary library;
  library.AddAsset("ads", Platform::Json::parse(R"({"eventsSdkType": 3, "paidEventsSDKs": 5})"));
  AdsSetting settings;
  std::vector<Platform::ContentError> errors;
  ASSERT_TRUE(AdsSetting::Load(library, "ads", settings, errors));
  EXPECT_EQ(static_cast<int>(settings.eventsSdkType), 3);
  EXPECT_EQ(static_cast<int>(settings.paidEventsSDKs), 5);
}

TEST(AdsSetting, OverrideAllPrioritiesToSetsEveryFormatsNetwork) {
  AdsSetting settings;
  // This field and the next are set beforehand so the test can tell that the override leaves them
  // alone.
  settings.useAdmobCollapsableBanner = true;
  settings.paidEventsSDKs = PaidEventsSDKs::Adjust;
  settings.OverrideAllPrioritiesTo(AdSdkType::Admob);
  for (AdSdkType network : {settings.bannerAdSdkType, settings.mrecAdSdkType, settings.interstitialAdPriority,
                            settings.rewardedAdPriority, settings.appOpenSdkType})
    EXPECT_EQ(network, AdSdkType::Admob);
  EXPECT_TRUE(settings.useAdmobCollapsableBanner) << "only the five network choices change";
  EXPECT_EQ(settings.paidEventsSDKs, PaidEventsSDKs::Adjust);
}

// Adds nothing to the analytics fixture and only gives these tests their own suite name.
struct FirebaseManagerTest : TestSupport::AnalyticsRun {};

TEST_F(FirebaseManagerTest, AnAvailableAnswerSetsTheFlagAndSwitchesCollectionOn) {
  // The check is set to succeed after half a second, so the flag must still be down straight after
  // the launch and up after 0.6 s.
  services.appAnalytics = {true, 0.5};
  Launch();  // the start-up stand-in asks for the check
  EXPECT_FALSE(FirebaseManager::hasInitialized) << "the check does not answer at once";
  Run(0.6);
  EXPECT_TRUE(FirebaseManager::hasInitialized);
  EXPECT_TRUE(log.Contains("Enabling Firebase Analytics"));
  auto lines = AppLines();
  // Exactly one call, so collection is not switched on repeatedly for a single answer.
  ASSERT_EQ(Calls(lines, "collectionEnabled").size(), 1u);
  EXPECT_EQ(Calls(lines, "collectionEnabled")[0]["value"], true);
}

TEST_F(FirebaseManagerTest, AnyOtherAnswerWritesTheErrorAndLeavesTheFlagDown) {
  // Both values are set before the launch, because the launch itself starts the first check.
  services.appAnalytics.ready = false;
  services.unavailableStatus = Platform::AppAnalytics::DependencyStatus::UnavailableDisabled;
  Launch();
  Run(0.5);
  EXPECT_FALSE(FirebaseManager::hasInitialized);
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableDisabled"));
  // After a failed check the collection switch is not touched at all, not even to turn it off.
  EXPECT_TRUE(Calls(AppLines(), "collectionEnabled").empty());
  FirebaseManager::Initialize();  // every call starts a new check
  Run(0.5);
  // One check from the launch and one from the explicit call. A failure is therefore not
  // remembered, and each check writes its own error line.
  EXPECT_EQ(Calls(AppLines(), "dependencyCheck").size(), 2u);
  EXPECT_EQ(log.Count("Could not resolve all Firebase dependencies: UnavailableDisabled"), 2u);
}

}  // namespace
