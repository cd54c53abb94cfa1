// The hub of the game's screens, reached through UIManager::Instance. It decides what shows
// at start-up (splash screen or main menu), applies the stored settings, shows the level and
// the cash, starts a race, runs the end of a race (hero progression, then the level-complete
// panel with its reward and multiplier), watches the connection, triggers interstitials,
// runs the hero upgrade cards and the unlock of the earned hero, keeps the shop badge, finds
// the player's country, and reloads the game scene between races.
//
// What the race takes of it: the sound and haptics settings, the quality switches, the
// Superman power's widgets and the record of the power-up used, the HUD in use, the lock at
// the player's death, the screen blink and the names of computer racers.
//
// Ads go to the ads manager, events to the events tracker, each when present.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "game/monetization/events/EventsEnums.h"
#include "game/ui/CollectionType.h"
#include "game/ui/UpgradeButton.h"
#include "platform/core/Behaviour.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

class CameraController;
class CurrencyCollector;
class GameManager;
class GameplayPanelHelper;
class HapticsManager;
class LevelMakerManager;
class PanelManager;
class SimplePanelManager;
class SoundDirector;

// What the IP-to-location service answers; country is a two-letter region code.
struct IpInfoData {
  std::string ip, city, region, country;

  // Nothing unless the text is a JSON object with a text "country".
  static std::optional<IpInfoData> Parse(std::string_view text);
};

class UIManager : public Platform::Behaviour {
 public:
  static inline UIManager* Instance = nullptr;
  static constexpr float kBlinkSeconds = 1.1f;
  static constexpr double kSplashWindowSeconds = 4;
  static constexpr int kAddCashAmount = 10000;
  static constexpr float kDelayWorkSeconds = 0.25f;
  static constexpr double kCountryRetrySeconds = 2;
  static constexpr std::string_view kLevelTextPrefix = "关卡 ";
  static constexpr std::string_view kVersionPrefix = "Version: ";
  static constexpr std::string_view kUndefinedCountry = "Undefined";

  bool DisplayingSplashScreen = true;  // several operations do nothing while it is set
  bool SoundAllowed = false;
  bool HapticsAllowed = false;
  bool ShowNoInternetPanel = false;
  bool isSplashScreenPlaying = false;
  std::string toggleOnSprite, toggleOffSprite;
  Platform::Ref<Platform::GameObject> mainPanel, gameplayPanel, testingGameplayPanel;
  Platform::Ref<PanelManager> levelCompletePanelManager, levelFailPanelManager, vehicleProgression;
  Platform::Ref<GameplayPanelHelper> gameplayPanelHelper;  // the race HUD in use
  Platform::Ref<Platform::GameObject> splashScreenManager, mrecLoadingScreen;
  Platform::Ref<Platform::GameObject> BlinkImage;  // full-screen flash
  int cashPerLevel = 150;  // paid at quit on a won level whose reward was not claimed
  Platform::Ref<Platform::Text> mainLevelText, gameplayLevelText, testingGameplayLevelText;
  Platform::Ref<Platform::Text> versionText;
  Platform::Ref<Platform::Text> mainCash, shopCash, levelCompleteCash;
  Platform::Ref<Platform::Text> winbarText;
  // Sprite ids indexed by SuperHeroType value.
  std::vector<std::string> superHeroUiIcons, superHeroUiButtons, superHeroProgressionIcons,
      superHeroProgressionSilhouetteIcons;
  Platform::Ref<CurrencyCollector> CashCollector;
  bool _buttonInteraction = false;   // the claim buttons accept a press
  bool _buttonInteraction2 = false;  // the unlock-now button accepts a press
  bool _cashAd = false;
  bool _cashCollected = false;
  bool stopArrowMovement = false;
  std::vector<Platform::Ref<Platform::Button>> toggleButtons;
  Platform::Ref<SimplePanelManager> noInternetPanel;
  float internetCheckTime = 5;  // real seconds between connection checks
  Platform::Ref<Platform::GameObject> supermanButton;  // its first child carries the button
  Platform::Ref<Platform::GameObject> supermanTimerParent;
  Platform::Ref<Platform::Image> supermanFillImage;  // the Superman time left, 0..1
  Platform::Ref<Platform::GameObject> shopButton, shopNotificationIcon;
  Platform::Ref<Platform::Text> playerNamePlaceHolderText;
  Platform::Ref<Platform::InputField> playerNameText;
  std::vector<std::string> flagSprites;
  int _playerCountryIndex = -1;  // -1: none found; the look-up runs only while negative
  std::vector<UpgradeButton> UpgradeButtons;
  Platform::Ref<Platform::GameObject> upgradeVehicles;
  int levelCompleteReward = 200;
  Platform::Ref<LevelMakerManager> levelMakerManager;
  Platform::Ref<CameraController> camera;
  Platform::Ref<HapticsManager> hapticsManager;
  Platform::Ref<SoundDirector> soundDirector;
  Platform::Ref<GameManager> gameManager;
  std::vector<Platform::Ref<Platform::Text>> abTestTexts;
  Platform::Ref<Platform::Text> clickCountText;
  // Quality switches read by the effects (lowered on low memory).
  bool canPlayParticles = true;
  bool canPlayFlashTrail = true;
  bool canShowBg = true;
  std::string itemUsed = "none";  // "Superman" once the power-up was taken in this race
  bool _isCashCollected = false;
  int clickCount = 0;
  // Where the game sends its support mail and asks for the player's location.
  std::string supportMailAddress = "support@capeline.example";
  std::string ipInfoUrl = "https://ipinfo.io/json";
  double countryLookupTimeout = 10;  // seconds before the download gives up
  bool lookUpCountry = false;        // start the country look-up at the first frame

  // Screen flow.
  void SplashScreenEnded();
  void PlayLevel();
  void OnLevelCompleted();
  void ClaimReward(bool doubleReward);
  void NoThanks();
  void CashCollection(LevelupCashCollectionAction action);
  void AddAndUpdateCash(int count);
  void UpdateLevelText();
  void UpdatePlayerName();
  void SoundToggle(Platform::Image* toggleImage);
  void MusicToggle(Platform::Image* toggleImage);
  void HapticsToggle(Platform::Image* toggleImage);
  void InternetPanelCheck();
  void CheckNoInternetPanel(bool b);
  // Experiment read-outs: slot i (1 to 5) from the stored values, 50 refreshes all six.
  void UpdateValues(int i);
  void UpdateABTestValues() { UpdateValues(50); }
  void SetAbTestText(int slot, const std::string& text);
  // Follows the remote "noInternelPanel" and "adGap" values on every remote update.
  void ByteBrewABTest();
  void InterstitialAdGap(int seconds);
  void ShowInterstitial();
  void ShowInterstitialOnLevelComplete();
  void ShowInterstitialOnLevelFail();

  // Scene-bound utilities.
  void RestartScene();
  void Replay();
  void NextLevel();
  void PreviousLevel();
  void ClearValues();
  void Feedback();
  void SwitchToArcadeIdle();
  void AddCash();
  void UpdateClickText();
  void PlayTapSoundAndHaptics();
  void ShowAndroidToast(std::string_view message);

  // Names and flags.
  std::string RandomPlayerName() const;
  std::string RandomCountryFlag() const;
  void UpdatePlayerFlag();
  // Starts the country look-up (it keeps retrying until a country is found) unless one was
  // found already or it runs.
  void StartCountryLookUp();
  // The country found for an answer of the location service ("Undefined" when unreadable).
  static std::string CountryNameOf(const Platform::HttpRequest& answer);
  // The last index of `name` in the country list, or -1.
  static int CountryIndexOf(std::string_view name);

  // Race HUD.
  void EquipSupermanAfterWatchingAd();
  void DelayWork();
  // Locks every hero button of the HUD in use and the Superman button.
  void TurnOffInteraction();
  // Shows the blink image for kBlinkSeconds.
  void CallBlinkEffect();
  void StopBlinkEffect();

  // Hero progression.
  void CalculateHerosData();
  void UpgradeHero(int hero, bool adWatch);
  static int GetUpgradeCost(int finalLevel);
  void OpenVehicleProgression();
  void UnlockVehicle();
  static std::vector<int> GetUniqueAvailableVehicles(const std::vector<int>& upgradesVehicle, int count);
  void UpdateStar(const std::vector<Platform::Ref<Platform::Transform>>& starsArray, int upgradeLevel, float duration);
  // Stars of a level (0..10): half a star per level.
  static void DrawStars(const UpgradeButton& card, int level);

  // Shop badge.
  bool CheckForShopButtonAnimation() const;
  void UpdateShopNotificationIcon();

  // Boy and Superman always; another form once the hero data (or its stored level) says so.
  static bool IsSuperHeroUnlocked(SuperHeroType type);
  // Onboarding events go out only in the first three levels.
  static bool InTutorial();
  // A rewarded ad from the ads manager; without one the reward is refused at once.
  static void PlayRewardedAd(KorvaneMonetization::EventsTracking::AdCallLocation location,
                             std::function<void(bool)> userReward);

  std::string_view TypeName() const override { return "UIManager"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  Platform::Routine CheckInternet();
  Platform::Routine CheckPlayerCountry();
  Platform::Routine FillStar(std::size_t cardIndex);
  void Toggle(std::string_view key, Platform::Image* toggleImage);
  void FillCard(UpgradeButton& card, int form, int level);
  // The upgradable levels sorted (first n), and n.
  struct Candidates {
    std::vector<int> levels;  // the hero level list, with forms placed on a card marked 100
    std::vector<int> sorted;  // the n least levels from 0 to 9
    int n = 0;
  };
  Candidates ReadCandidates() const;
  void ShowBuyOrAd();
  void LoadGameScene();
  Platform::RoutineHandle _countryLookUp;
  // The claim's rewarded ad has not answered yet: no second claim, no decline meanwhile.
  bool _claimAdPending = false;
};
