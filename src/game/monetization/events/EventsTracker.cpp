/*
 * Turns game happenings into named analytics events and keeps the counters that go with them. Most
 * Track methods raise their counter first, build a parameter list and hand it to TrackEvent, which
 * ends in Deliver, where each selected service is tested for readiness. Level progress reports and
 * user properties take a shorter path and call the services directly. Awake loads the stored
 * counters, Start launches a waiting routine that sends the launch properties, Update adds play
 * time, and pausing or destroying the tracker writes the counters back. Since reports read the
 * counters as they stand, Awake has to run before the first of them.
 */
#include "game/monetization/events/EventsTracker.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "game/data/Prefs.h"
#include "game/monetization/BitSetField.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/events/EventText.h"
#include "game/monetization/events/KV_Extensions.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentInstance.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"

namespace KorvaneMonetization::EventsTracking {

namespace {

using AdsManagement::FirebaseManager;
using Platform::EventParameters;
using Platform::EventValue;
using Platform::Services;

constexpr std::string_view kByteBrewNotInitialized = "LogEvent: Byte Brew Not Initialized";
constexpr std::string_view kFirebaseNotInitialized = "LogEvent: Firebase Not Initialized";
constexpr std::string_view kRewardedAdCost = "no need to spend coins if user watching rewarded ad";
constexpr std::string_view kAdUnitMissing = "Can't Log Ad Shown event as Ad unit is null ";

// Counters stop at the largest 32-bit value instead of wrapping round into negatives.
void Increment(int& counter) {
  if (counter < INT_MAX) ++counter;
}

// A stored count that an older build let wrap round reads as 0.
int StoredCount(std::string_view key) { return std::max(Platform::PreferenceStore::Current().GetInt(key, 0), 0); }

// The counter slot of `value`, or null for a number that is not a declared value.
template <class E, std::size_t N>
int* SlotOf(std::array<int, N>& slots, E value) {
  int index = KV_Extensions::EnumIndex(value);
  // The test for negatives comes before the cast, because -1 cast to an unsigned size would become
  // a huge index. With three slots, indexes 0 to 2 give a pointer and 3 or -1 gives null, so
  // callers must check the result before using it.
  return index >= 0 && static_cast<std::size_t>(index) < N ? &slots[static_cast<std::size_t>(index)] : nullptr;
}

// The current store is asked for on each call, so no reference to it is held between calls.
Platform::PreferenceStore& Store() { return Platform::PreferenceStore::Current(); }

// A toggle that was never stored counts as 1 and reads "on". Only the exact value 1 means on: a
// stored 0 or 2 both give "off".
std::string OnOff(std::string_view key) { return Store().GetInt(key, 1) == 1 ? "on" : "off"; }

}  // namespace

// --- configuration and read-outs -------------------------------------------------------

void EventsTracker::SetSettings(SDKType eventsSdkType, bool showOnEditor, bool showOnDevice, bool showOnToast) {
  // The parameter names differ from the field names on purpose of scope: a parameter called
  // showLogsOnEditor would hide the field, and the assignment would then set the parameter to
  // itself.
  sdkType = eventsSdkType;
  showLogsOnEditor = showOnEditor;
  showLogsOnDevice = showOnDevice;
  showLogsOnAndroidToast = showOnToast;
}

// Each key is copied into a string the tracker owns, so the caller's text need not outlive the
// call. All five are replaced together; an empty argument overwrites the default key instead of
// keeping it.
void EventsTracker::SetPrefs(std::string_view cashKey, std::string_view soundKey, std::string_view musicKey,
                             std::string_view hapticKey, std::string_view levelKey) {
  userCashPref = cashKey;
  soundSettingsPref = soundKey;
  musicSettingPref = musicKey;
  hapticSettingPref = hapticKey;
  userLevPref = levelKey;
}

// The type is a set of bits, so each service is tested with a mask rather than by equality. A
// value of 3 passes both this test and the one for Google Analytics, while None passes neither.
bool EventsTracker::LogOnByteBrew() const { return (static_cast<int>(sdkType) & static_cast<int>(SDKType::ByteBrew)) != 0; }

bool EventsTracker::LogOnGoogleAnalytics() const {
  return (static_cast<int>(sdkType) & static_cast<int>(SDKType::GoogleAnalytics)) != 0;
}

std::string EventsTracker::InstallSource() const { return Store().GetString(Keys::InstallSource, "undefined"); }

// Read from the store at every call and not cached, so an event carries the cash balance stored at
// the moment it is built. Code that changes the balance must store it before reporting if the
// event is to show the new amount.
int EventsTracker::UserCash() const { return Store().GetInt(userCashPref, 0); }

// Because each call writes a log line, the reports that merely include the level as a parameter
// read Prefs::UserLev directly; the level progress report is the one that comes through here.
int EventsTracker::UserLevel() const {
  int level = AddOns::Prefs::UserLev();
  Platform::Log::Info(fmt::format("UserLevel (v): {}", level));
  return level;
}

// --- delivery ---------------------------------------------------------------------------

void EventsTracker::TrackEvent(std::string_view eventName) { Deliver(eventName, nullptr); }

// Only the address of the list is passed on. That works for the temporary lists the Track methods
// build, since a temporary lives until the full call expression ends, but Deliver must not keep
// the pointer.
void EventsTracker::TrackEvent(std::string_view eventName, const EventParameters& parameters) {
  Deliver(eventName, &parameters);
}

// A null pointer means the event has no parameters and selects the services' one-argument calls;
// an empty list is not null and still takes the call with parameters. The two services are handled
// independently, so a game-analytics service that is not ready does not keep the event from the
// other one.
void EventsTracker::Deliver(std::string_view eventName, const EventParameters* parameters) {
  if (LogOnByteBrew()) {
    Platform::GameAnalytics& service = Services::Get<Platform::GameAnalytics>();
    if (!service.IsInitialized()) {
      LogError(kByteBrewNotInitialized);
    } else {
      if (parameters) {
        service.NewCustomEvent(eventName, *parameters);
      } else {
        service.NewCustomEvent(eventName);
      }
      LogEventLine(SDKType::ByteBrew, eventName, parameters);
    }
  }
  if (LogOnGoogleAnalytics()) {
    if (!FirebaseManager::hasInitialized) {
      LogError(kFirebaseNotInitialized);
      // Leaving here skips nothing else, as this is the last service. A service added below this
      // block would be missed whenever Firebase is not ready, so this would then have to become an
      // else branch like the one above.
      return;
    }
    Platform::AppAnalytics& service = Services::Get<Platform::AppAnalytics>();
    if (parameters) {
      // This service takes its own parameter form, so the list is converted for the call, while
      // the log line below prints the list as it was given.
      service.LogEvent(eventName, ToAppAnalyticsParameters(*parameters));
    } else {
      service.LogEvent(eventName);
    }
    LogEventLine(SDKType::GoogleAnalytics, eventName, parameters);
  }
}

// The value is turned into text once, so both services receive the same string. Unlike Deliver,
// this method does not test readiness; the calls in this file are made after InitializeEvents has
// waited for both services.
void EventsTracker::SetUserProperty(std::string_view key, const EventValue& value) {
  std::string text = ValueText(value);
  if (LogOnByteBrew()) {
    Services::Get<Platform::GameAnalytics>().SetCustomUserDataAttribute(key, text);
    LogLine(fmt::format("EventsTracker: SettingUserProperty({}): {}, {}", EnumText(SDKType::ByteBrew), key, text));
  }
  if (LogOnGoogleAnalytics()) {
    Services::Get<Platform::AppAnalytics>().SetUserProperty(key, text);
    LogLine(
        fmt::format("EventsTracker: SettingUserProperty({}): {}, {}", EnumText(SDKType::GoogleAnalytics), key, text));
  }
}

// --- level progress ---------------------------------------------------------------------

void EventsTracker::TrackLevelProgressionStatus(LevelProgStatusType status, int stage, std::string_view itemUsed,
                                                std::string_view itemUsedCost, std::string_view environment) {
  using Platform::ProgressionType;
  // An enum can hold a number that matches no declared value, for instance after a cast. Such a
  // status is refused before the level is read or anything is sent, so neither the progression
  // report nor the level event goes out half formed.
  if (!EnumTraits<LevelProgStatusType>::IsDefined(status)) {
    Platform::Log::Warning(fmt::format("EventsTracker: level progress status {} is not a known status; nothing sent",
                                       static_cast<int>(status)));
    return;
  }
  // Read once and reused, so the progression report and the level event carry the same level and
  // the log gets a single line for it.
  int levNum = UserLevel();
  // Start, Win, Failed and Retry lead to two reports: a progression report here and the level
  // event below. Quit has no progression report and only sends the level event. A new status needs
  // a case here if it should count as progression.
  switch (status) {
    case LevelProgStatusType::Start: SendProgressionReport(ProgressionType::Started, environment, stage, levNum); break;
    case LevelProgStatusType::Win: SendProgressionReport(ProgressionType::Completed, environment, stage, levNum); break;
    case LevelProgStatusType::Failed: SendProgressionReport(ProgressionType::Failed, environment, stage, levNum); break;
    case LevelProgStatusType::Retry: SendProgressionReport(ProgressionType::Retry, environment, stage, levNum); break;
    case LevelProgStatusType::Quit: break;
  }
  TrackEvent("level" + CapitalForm(status), {
                                                {"level", levNum},
                                                {"stageID", stage},
                                                {"currencyBalanceCash", UserCash()},
                                                {"playtimeTotal", _totalPlayTime},
                                                {"playTimeSession", _sessionPlayTime},
                                                {"sessionCount", _sessionCount},
                                                {"levelType", std::string(environment)},
                                                {"totalLevelsTypePlayed", levNum},
                                                {"itemUsed", std::string(itemUsed)},
                                                {"itemUsedCOST", std::string(itemUsedCost)},
                                                {"endReason", EnumText(status)},
                                            });
}

// Stage and level are sent as text because the progression call takes strings. The game-analytics
// service gets its dedicated progression call, where "levelProgression" is just the label in the
// log line; the app-analytics service gets an ordinary event of that name built from the same
// values.
void EventsTracker::SendProgressionReport(Platform::ProgressionType type, std::string_view environment, int stage,
                                          int levNum) {
  std::string stageText = std::to_string(stage);
  std::string levelText = std::to_string(levNum);
  const EventParameters report = {
      {"ProgType", std::string(Platform::ProgressionTypeName(type))},
      {"Environment", std::string(environment)},
      {"Stage", stageText},
      {"LevelNumber", levelText},
  };
  if (LogOnByteBrew()) {
    Services::Get<Platform::GameAnalytics>().NewProgressionEvent(type, environment, stageText, levelText);
    LogEventLine(SDKType::ByteBrew, "levelProgression", &report);
  }
  if (LogOnGoogleAnalytics()) {
    LogEventLine(SDKType::GoogleAnalytics, "levelProgression", &report);
    Services::Get<Platform::AppAnalytics>().LogEvent("levelProgression", ToAppAnalyticsParameters(report));
  }
}

// --- currency ---------------------------------------------------------------------------

void EventsTracker::TrackSpendingTransaction(GameItemPurchaseSources transactionSource, int amount,
                                             int currencyBalanceAfterSpent, PurchasableGameItemType purchasedGameItem,
                                             int stageId) {
  // Spending has no earning source, so None fills that place and the event keeps the same set of
  // parameters as an earning.
  TrackTransaction(stageId, amount, transactionSource, currencyBalanceAfterSpent, true, purchasedGameItem,
                   GameEarningSource::None);
}

void EventsTracker::TrackEarningTransaction(GameItemPurchaseSources transactionSource, int amount,
                                            int currencyBalanceAfterEarning, GameEarningSource gameEarningSource,
                                            int stageId) {
  // Earning buys nothing, so the item is passed as Undefined and the offerID parameter is still
  // present.
  TrackTransaction(stageId, amount, transactionSource, currencyBalanceAfterEarning, false,
                   PurchasableGameItemType::Undefined, gameEarningSource);
}

// Common end of spending and earning. The direction is told by the event name and
// transactionStatus, "Sink" for spending and "Source" for earning, and not by the sign of the
// amount, which is sent as the caller gave it. The balance also comes from the caller and is not
// read from the cash key.
void EventsTracker::TrackTransaction(int stageId, int amount, GameItemPurchaseSources source, int balanceAfter,
                                     bool spending, PurchasableGameItemType item, GameEarningSource earningSource) {
  // Used both as the currencyName value and as the end of the balance parameter's name, so the two
  // always refer to the same currency. The balance parameter's name therefore varies with the
  // source.
  std::string currencyName = SmallForm(source);
  // Raised before the event is built, so the count includes this transaction: with 41 stored from
  // earlier sessions, the next event carries 42. It rises whether or not a service accepts the
  // event.
  Increment(_userTransactionCountSoFar);
  std::string status = spending ? "Sink" : "Source";
  TrackEvent("transaction" + status, {
                                         {"currencySpentID", KV_Extensions::EnumIndex(source)},
                                         {"currencySpentAmount", amount},
                                         {"currencyName", currencyName},
                                         {"offerID", SmallForm(item)},
                                         {"currencySource", SmallForm(earningSource)},
                                         {"CurrencyBalance" + KV_Extensions::FirstLetterCapital(currencyName), balanceAfter},
                                         {"level", AddOns::Prefs::UserLev()},
                                         {"stageID", stageId},
                                         {"Playtime", _totalPlayTime},
                                         {"transactionCount", _userTransactionCountSoFar},
                                         {"transactionStatus", status},
                                     });
}

// --- ads and offers ---------------------------------------------------------------------

void EventsTracker::AdShown(AdType adType, AdCallLocation adCallLocation, std::string_view adUnitId,
                            std::string_view networkName) {
  // The total rises for each call, while the per-type count rises only if the type has a slot.
  // With an unknown type the total can thus exceed the sum of the slots.
  Increment(_adCount);
  if (int* slot = SlotOf(_adCountsPerType, adType)) Increment(*slot);
  TrackEvent("adShown", {
                            {"type", EnumText(adType)},
                            {"location", SmallForm(adCallLocation)},
                            {"adUnitId", std::string(adUnitId)},
                            {"network", std::string(networkName)},
                        });
}

// A completed ad is counted through AdShown, which also sends its own "adShown" event, before the
// impression event is built. A caller must not call AdShown for the same ad as well, or it would
// be counted twice.
void EventsTracker::TrackAdImpressionStatus(AdsImpressionStatusType status, AdType adType,
                                            AdCallLocation adCallLocation, double revenue, std::string_view network,
                                            std::string_view adUnitId) {
  if (status == AdsImpressionStatusType::Complete) {
    // Without an ad unit the ad is neither counted nor reported as shown, but the impression event
    // below is still sent with the counts unchanged.
    if (adUnitId.empty()) {
      LogError(kAdUnitMissing);
    } else {
      AdShown(adType, adCallLocation, adUnitId, network);
    }
  }
  // Looked up after AdShown may have raised it, so a completed ad is part of its own numbers. If
  // one ad of another type came before, the first completed ad of this type reports adCount 2 and
  // adTypeCount 1.
  const int* typeCount = SlotOf(_adCountsPerType, adType);
  TrackEvent("adImpression" + CapitalForm(status), {
                                                       {"level", AddOns::Prefs::UserLev()},
                                                       {"currencyBalanceCash", UserCash()},
                                                       {"playtime", _totalPlayTime},
                                                       {"revenue", revenue},
                                                       {"network", std::string(network)},
                                                       {"location", SmallForm(adCallLocation)},
                                                       {"adCount", _adCount},
                                                       {"adTypeCount", typeCount ? *typeCount : 0},
                                                       {"type", SmallForm(adType)},
                                                       {"status", SmallForm(status)},
                                                   });
}

void EventsTracker::TrackOfferInteractionStatus(InteractionStatusType status, PurchasableGameItemType offerType,
                                                int stageId) {
  // May be null for an unknown offer type. The total is then still raised, and interactionCount is
  // sent as 0.
  int* slot = SlotOf(_purchasableOfferShownCounts, offerType);
  // Only a showing raises the counts; other statuses report them as they are. After an offer has
  // been shown twice, a later interaction with it carries interactionCount 2, which ties it to the
  // second showing.
  if (status == InteractionStatusType::Shown) {
    Increment(_offerShownCount);
    if (slot) Increment(*slot);
  }
  TrackEvent("offerInteraction" + CapitalForm(status), {
                                                           {"level", AddOns::Prefs::UserLev()},
                                                           {"stageID", stageId},
                                                           {"currencyBalanceCash", UserCash()},
                                                           {"playtime", _totalPlayTime},
                                                           {"interactionSTATUS", SmallForm(status)},
                                                           {"interactionCount", slot ? *slot : 0},
                                                           {"offerCount", _offerShownCount},
                                                           {"offerID", SmallForm(offerType)},
                                                       });
}

// --- settings, items and onboarding -----------------------------------------------------

void EventsTracker::TrackSettingChanges(int stageId) {
  // An early call is dropped, not postponed: at 1.9 seconds nothing is sent, at exactly 2.0 the
  // event goes out. The event holds the state of all three toggles, so the next accepted call
  // reports them in full.
  if (Platform::Time::timeSinceLevelLoad() < 2.0) return;
  TrackEvent("settingsChanged", {
                                    {"level", AddOns::Prefs::UserLev()},
                                    {"currencyBalanceCash", UserCash()},
                                    {"playtime", _totalPlayTime},
                                    {"stageID", stageId},
                                    {"music", OnOff(musicSettingPref)},
                                    {"sounds", OnOff(soundSettingsPref)},
                                    {"haptics", OnOff(hapticSettingPref)},
                                });
}

// Returns the cost to report. A rewarded ad with a cost of 50 logs an error and gives 0; the same
// ad with a cost of 0 passes silently, and other sources keep their cost unchanged. The error does
// not stop the caller's event.
int EventsTracker::PaidCost(int cost, GameItemPurchaseSources source) const {
  if (cost == 0 || source != GameItemPurchaseSources::RewardedAd) return cost;
  LogError(kRewardedAdCost);
  return 0;
}

void EventsTracker::TrackGameItemPurchased(int stageID, PurchasableGameItemType purchasableGameItemType,
                                           std::string_view itemName, int itemLevel, int itemCost,
                                           GameItemPurchaseSources gameItemPurchaseSources) {
  int cost = PaidCost(itemCost, gameItemPurchaseSources);
  TrackEvent("itemPurchased", {
                                  {"level", AddOns::Prefs::UserLev()},
                                  {"stageID", stageID},
                                  {"currencyBalanceCash", UserCash()},
                                  {"playtime", _totalPlayTime},
                                  {"itemType", SmallForm(purchasableGameItemType)},
                                  {"itemID", std::string(itemName)},
                                  {"itemLevel", itemLevel},
                                  {"itemSystem", SmallForm(gameItemPurchaseSources)},
                                  {"itemCost", cost},
                              });
}

void EventsTracker::TrackItemUnlocking(int stageID, PurchasableGameItemCategory upgradeType,
                                       PurchasableGameItemType purchasableUpgrade, int upgradeLevel, int upgradeCost,
                                       GameItemPurchaseSources gameItemPurchaseSources) {
  // Unlocks follow the same cost rule as purchases, so an item gained through a rewarded ad is
  // never reported with a price.
  int cost = PaidCost(upgradeCost, gameItemPurchaseSources);
  TrackEvent("itemUnlocked", {
                                 {"level", AddOns::Prefs::UserLev()},
                                 {"stageID", stageID},
                                 {"currencyBalanceCash", UserCash()},
                                 {"playtime", _totalPlayTime},
                                 {"upgradeType", SmallForm(upgradeType)},
                                 {"upgradeID", SmallForm(purchasableUpgrade)},
                                 {"upgradeLevel", upgradeLevel},
                                 {"upgradeSystem", SmallForm(gameItemPurchaseSources)},
                                 {"upgradeCost", cost},
                             });
}

// Both level and stage are fetched by calling the functions in playedLevel when the event is
// built. Whoever replaces them must leave a callable in place, as calling an empty std::function
// throws, and anything they capture must stay alive while they are installed.
void EventsTracker::TrackTutorialStepStatus(TutorialStepType tutorialStepType, int /*stageID*/, int /*userLevel*/) {
  TrackEvent("tutorialInProgress", {
                                       {"level", playedLevel.currentPlayerLevel()},
                                       {"currencyBalanceCash", UserCash()},
                                       {"playtime", _totalPlayTime},
                                       {"stageID", playedLevel.currentStageId()},
                                       {"stepID", static_cast<int>(tutorialStepType)},
                                       {"stepName", SmallForm(tutorialStepType)},
                                   });
}

// --- lifecycle --------------------------------------------------------------------------

void EventsTracker::Reflect(Platform::FieldReader& f) {
  // The service selection can combine several bits, so it goes through the bit-set reader instead
  // of the plain field calls below. The counters are not listed here; they come from the
  // preference store in Awake.
  ReadBitSetField(f, "sdkType", sdkType);
  f("showLogsOnEditor", showLogsOnEditor)("showLogsOnDevice", showLogsOnDevice);
  f("showLogsOnAndroidToast", showLogsOnAndroidToast)("userCashPref", userCashPref);
  f("soundSettingsPref", soundSettingsPref)("musicSettingPref", musicSettingPref);
  f("hapticSettingPref", hapticSettingPref)("userLevPref", userLevPref);
}

void EventsTracker::Awake() {
  // A copy from a later scene load never starts, counts or saves.
  if (!Platform::KeepFirstInstance(Instance, *this)) return;
  _sessionPlayTime = 0;
  // The stored value is the number of the last saved session, so it is raised at once for this
  // one: 4 in the store makes this session 5. The new number reaches the store only through
  // SaveCounters.
  _sessionCount = StoredCount(Keys::SessionCount);
  Increment(_sessionCount);
  _totalPlayTime = StoredCount(Keys::TotalPlayTime);
  _userTransactionCountSoFar = StoredCount(Keys::UserTransactionCountSoFar);
  // Counts per ad type and per offer start from zero in each run and are not saved, unlike the
  // transaction count above, which continues across sessions.
  _adCountsPerType = {};
  _purchasableOfferShownCounts = {};
}

// The service is told to initialize before the routine starts, because the routine only polls for
// readiness. Firebase is not started here; its flag is merely awaited.
void EventsTracker::Start() {
  Services::Get<Platform::GameAnalytics>().Initialize();
  StartCoroutine(InitializeEvents());
}

// Waits in turn for a connection, for Firebase and for the game-analytics service, whichever
// services sdkType selects. There is no time limit, and each loop yields between tests so the game
// keeps running. Real-time waits go on even if game time is stopped. Only the launch properties
// are held back; other reports do not wait for this routine.
Platform::Routine EventsTracker::InitializeEvents() {
  while (!KV_Extensions::InternetAvailable()) {
    Log("No Internet Re-Running Initialization");
    co_await Platform::WaitForSecondsRealtime(1);
  }
  while (!FirebaseManager::hasInitialized) {
    Log("Firebase not Initialized, waiting for Initialization");
    co_await Platform::WaitForSecondsRealtime(0.5);
  }
  while (!Services::Get<Platform::GameAnalytics>().IsInitialized()) {
    Log("ByteBrew not Initialized, waiting for Initialization");
    co_await Platform::WaitForSecondsRealtime(0.5);
  }
  SendFirstLaunchEvents();
  SendGameStartEvents();
  Log("Events SDKs Initialized");
}

void EventsTracker::SendFirstLaunchEvents() {
  // The presence of the key decides, not its value, so the install date is sent on the first run
  // that gets this far and not again while the key remains stored.
  if (Store().HasKey(Keys::FirstTimeRun)) return;
  Store().SetInt(Keys::FirstTimeRun, 1);
  // Today at midnight in the general date-and-time form (month/day/year, 24-hour clock).
  Platform::CalendarDate today = Services::Get<Platform::Calendar>().Today();
  // Padding keeps the width fixed: month 3 and day 7 give "03/07/" followed by a four-digit year.
  SetUserProperty("InstallDate", fmt::format("{:02}/{:02}/{:04} 00:00:00", today.month, today.day, today.year));
}

// Sent in every run, after the waits, so the session number is the one Awake has already raised.
void EventsTracker::SendGameStartEvents() {
  SetUserProperty("Network", InstallSource());
  SetUserProperty("Sessions", _sessionCount);
}

// A frame either counts one second and rearms the timer, or takes its own duration off the timer.
// The timer starts at 0, so the first frame counts at once. Both counters rise together: with 300
// loaded from the store, a session time of 20 goes with a total of 320.
void EventsTracker::Update() {
  if (_oneSecondTimer <= 0) {
    Increment(_sessionPlayTime);
    Increment(_totalPlayTime);
    _oneSecondTimer = 1;
  } else {
    _oneSecondTimer -= Platform::Time::deltaTime();
  }
}

// Saves when the app goes into the background and ignores the return. Mobile systems may end a
// paused app without further notice, so OnDestroy alone could not be relied on for saving.
void EventsTracker::OnApplicationPause(bool paused) {
  if (paused && Instance == this) SaveCounters();
}

void EventsTracker::OnDestroy() {
  // A second copy that is being removed must stop here; otherwise it would overwrite the stored
  // counters with its own zeros and clear the pointer to the tracker still in use.
  if (Instance != this) return;
  SaveCounters();
  Instance = nullptr;
}

// Does not check which instance is calling, so callers must first make sure they are the one in
// Instance.
void EventsTracker::SaveCounters() const {
  // Has to be a named local so that it lasts until the function ends and spans all three writes;
  // an unnamed temporary would be destroyed before the first of them.
  Platform::PreferenceGroup counters(Store());
  Store().SetInt(Keys::SessionCount, _sessionCount);
  Store().SetInt(Keys::TotalPlayTime, _totalPlayTime);
  Store().SetInt(Keys::UserTransactionCountSoFar, _userTransactionCountSoFar);
}

// --- log lines --------------------------------------------------------------------------

void EventsTracker::Log(std::string_view message) const {
  // The switches are independent, so one message can appear up to three times. The color markup is
  // added only to the editor line, and the other two get the plain text.
  std::string text = "EventsTracker: Log: " + std::string(message);
  if (showLogsOnEditor) Platform::Log::Info("<color=#00FFF8>" + text + "</color>");
  if (showLogsOnDevice) Platform::Log::Info(text);
  if (showLogsOnAndroidToast) KV_Extensions::ShowAndroidToast(text);
}

// Goes by the device and toast switches alone; showLogsOnEditor plays no part here or in LogLine.
void EventsTracker::LogError(std::string_view error) const {
  std::string text = "Event Tracker: Error: " + std::string(error);
  if (showLogsOnDevice) Platform::Log::Error(text);
  if (showLogsOnAndroidToast) KV_Extensions::ShowAndroidToast(text);
}

void EventsTracker::LogLine(std::string_view line) const {
  if (showLogsOnDevice) Platform::Log::Info(line);
  if (showLogsOnAndroidToast) KV_Extensions::ShowAndroidToast(line);
}

void EventsTracker::LogEventLine(SDKType service, std::string_view eventName, const EventParameters* parameters) const {
  // Leaves before the parameter list is turned into text, which spares that work for each event
  // when LogLine would print nothing anyway. A new output added to LogLine must be added to this
  // test too.
  if (!showLogsOnDevice && !showLogsOnAndroidToast) return;
  if (parameters) {
    LogLine(fmt::format("EventsTracker: EventLogged({}):{} with properties: {}", EnumText(service), eventName,
                        KV_Extensions::DictionaryToString(*parameters)));
  } else {
    LogLine(fmt::format("EventsTracker: EventLogged({}):{}", EnumText(service), eventName));
  }
}

}  // namespace KorvaneMonetization::EventsTracking
