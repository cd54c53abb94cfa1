// EventsTracker: the one place through which the game reports analytics.
//
// Each report becomes an event name with named parameters in a fixed order, completed with the
// session statistics the tracker keeps (session number, session and total play time, ad and
// offer counts, transaction count), and goes to the services that `sdkType` selects: the
// game-analytics service (bit 1) and the app-analytics service (bit 2). A service that is not
// ready drops the event with an error line; there is no queue.
//
// One tracker lives for the whole run (Instance); a second one destroys itself. The ads
// settings configure it through SetSettings and SetPrefs before its first frame. At its first
// frame it starts the game-analytics service and waits, in real time, for connectivity and
// both services, then sends the launch's user properties. Play time counts whole seconds of
// game time. The counters are saved when the app is paused and when the tracker goes, and stop
// at the largest 32-bit value rather than wrapping round.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "game/monetization/ads/AdsEnums.h"
#include "game/monetization/events/EventsEnums.h"
#include "platform/core/Behaviour.h"
#include "platform/services/Analytics.h"

namespace KorvaneMonetization::EventsTracking {

// The level being played, as the level run knows it: it points these at its current player
// level and stage; until then both read 1, their initial values.
struct PlayedLevelSource {
  std::function<int()> currentPlayerLevel = [] { return 1; };
  std::function<int()> currentStageId = [] { return 1; };
};

class EventsTracker : public Platform::Behaviour {
 public:
  using SDKType = EventsTracking::SDKType;
  using AdType = AdsManagement::AdType;

  // The tracker's keys in the preference store.
  struct Keys {
    static constexpr std::string_view SessionCount = "SessionCount";
    static constexpr std::string_view TotalPlayTime = "TotalPlayTime";
    static constexpr std::string_view UserTransactionCountSoFar = "UserTransactionCountSoFar";
    static constexpr std::string_view FirstTimeRun = "FirstTime_KV_EventsTrackerRun";
    static constexpr std::string_view InstallSource = "InstallSource";
  };

  // Where the onboarding report reads the level being played.
  static inline PlayedLevelSource playedLevel;

  static inline EventsTracker* Instance = nullptr;

  // Services that receive events, and where the tracker's own log lines go.
  SDKType sdkType = SDKType::None;
  bool showLogsOnEditor = false;
  bool showLogsOnDevice = false;
  bool showLogsOnAndroidToast = false;
  // Preference keys of the cash balance and the three settings toggles. The level key name is
  // kept, but levels are always read through Prefs::UserLev.
  std::string userCashPref = "Cash";
  std::string soundSettingsPref = "SoundToggle";
  std::string musicSettingPref = "MusicToggle";
  std::string hapticSettingPref = "HapticsToggle";
  std::string userLevPref = "Level";

  void SetSettings(SDKType eventsSdkType, bool showLogsOnEditor, bool showLogsOnDevice, bool showLogsOnAndroidToast);
  void SetPrefs(std::string_view userCashPref, std::string_view soundSettingsPref, std::string_view musicSettingPref,
                std::string_view hapticSettingPref, std::string_view userLevPref);

  bool LogOnByteBrew() const;
  bool LogOnGoogleAnalytics() const;
  // The stored install source; "undefined" when none is stored.
  std::string InstallSource() const;
  // The integer under userCashPref, 0 when none.
  int UserCash() const;
  // Prefs::UserLev; every read writes "UserLevel (v): <level>" to the engine log.
  int UserLevel() const;

  // Reports. Stage arguments name the level being played as the caller defines it.
  void TrackEvent(std::string_view eventName);
  void TrackEvent(std::string_view eventName, const Platform::EventParameters& parameters);
  void SetUserProperty(std::string_view key, const Platform::EventValue& value);
  void TrackLevelProgressionStatus(LevelProgStatusType levelProgStatusType, int stage, std::string_view itemUsed,
                                   std::string_view itemUsedCost, std::string_view environment);
  void TrackSpendingTransaction(GameItemPurchaseSources transactionSource, int amount, int currencyBalanceAfterSpent,
                                PurchasableGameItemType purchasedGameItem, int stageId);
  void TrackEarningTransaction(GameItemPurchaseSources transactionSource, int amount, int currencyBalanceAfterEarning,
                               GameEarningSource gameEarningSource, int stageId);
  void TrackAdImpressionStatus(AdsImpressionStatusType adsImpressionStatusType, AdType adType,
                               AdCallLocation adCallLocation, double revenue, std::string_view network,
                               std::string_view adUnitId);
  void AdShown(AdType adType, AdCallLocation adCallLocation, std::string_view adUnitId, std::string_view networkName);
  void TrackOfferInteractionStatus(InteractionStatusType interactionStatusType, PurchasableGameItemType offerType,
                                   int stageId);
  // Nothing is sent within 2 s of the scene's load, while the settings screen sets its toggles.
  void TrackSettingChanges(int stageId);
  void TrackGameItemPurchased(int stageID, PurchasableGameItemType purchasableGameItemType, std::string_view itemName,
                              int itemLevel, int itemCost, GameItemPurchaseSources gameItemPurchaseSources);
  void TrackItemUnlocking(int stageID, PurchasableGameItemCategory upgradeType,
                          PurchasableGameItemType purchasableUpgrade, int upgradeLevel, int upgradeCost,
                          GameItemPurchaseSources gameItemPurchaseSources);
  // The level and stage come from playedLevel; the two arguments do not change the event.
  void TrackTutorialStepStatus(TutorialStepType tutorialStepType, int stageID, int userLevel);

  std::string_view TypeName() const override { return "EventsTracker"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void Deliver(std::string_view eventName, const Platform::EventParameters* parameters);
  void SendProgressionReport(Platform::ProgressionType type, std::string_view environment, int stage, int levNum);
  void TrackTransaction(int stageId, int amount, GameItemPurchaseSources source, int balanceAfter, bool spending,
                        PurchasableGameItemType item, GameEarningSource earningSource);
  int PaidCost(int cost, GameItemPurchaseSources source) const;
  Platform::Routine InitializeEvents();
  void SendFirstLaunchEvents();
  void SendGameStartEvents();
  void SaveCounters() const;

  void Log(std::string_view message) const;
  void LogError(std::string_view error) const;
  void LogLine(std::string_view line) const;
  void LogEventLine(SDKType service, std::string_view eventName, const Platform::EventParameters* parameters) const;

  int _sessionPlayTime = 0;
  int _totalPlayTime = 0;
  int _sessionCount = 0;
  int _adCount = 0;
  int _offerShownCount = 0;
  int _userTransactionCountSoFar = 0;
  float _oneSecondTimer = 0;
  std::array<int, AdsManagement::kAdTypeCount> _adCountsPerType{};
  std::array<int, kPurchasableGameItemTypeCount> _purchasableOfferShownCounts{};
};

}  // namespace KorvaneMonetization::EventsTracking
