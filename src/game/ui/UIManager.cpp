/*
 * Drives the menu, the race HUD, the level reward, the settings switches, the ad calls and the
 * player's country. Awake publishes Instance and registers the delayed calls; Start then settles
 * the splash state, applies the stored switches and starts the background coroutines. A won race
 * runs through PlayLevel, OnLevelCompleted, ClaimReward or NoThanks, and CashCollection, which
 * reloads the scene. What must outlive that reload is kept in Prefs, while _buttonInteraction and
 * _claimAdPending keep one reward from being claimed twice.
 */
#include "game/ui/UIManager.h"

#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/events/ABTester.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/events/KV_Extensions.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/HapticsManager.h"
#include "game/presentation/SoundDirector.h"
#include "game/presentation/TrainSoundHandler.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/ArrowMultiplier.h"
#include "game/ui/CurrencyCollector.h"
#include "game/ui/Extensions.h"
#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/PanelManager.h"
#include "game/ui/ShopHandler.h"
#include "game/ui/SimplePanelManager.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Services.h"

using AddOns::Extensions;
using AddOns::Prefs;
using AddOns::SaturatingAdd;
using namespace KorvaneMonetization::EventsTracking;
using KorvaneMonetization::AdsManagement::AdsManager;

namespace {

constexpr std::string_view kStopBlinkEffect = "StopBlinkEffect";
constexpr std::string_view kDelayWork = "DelayWork";

EventsTracker* Tracker() { return EventsTracker::Instance; }

// Scene references are optional, so this and SetText take a null pointer as nothing to do; callers
// pass Get() without checking first.
void SetActive(Platform::GameObject* g, bool value) {
  if (g) g->SetActive(value);
}

void SetText(Platform::Text* t, std::string text) {
  if (t) t->SetText(std::move(text));
}


}  // namespace

void UIManager::Reflect(Platform::FieldReader& f) {
  f("toggleOnSprite", toggleOnSprite)("toggleOffSprite", toggleOffSprite)("mainPanel", mainPanel)(
      "gameplayPanel", gameplayPanel)("testingGameplayPanel", testingGameplayPanel)(
      "levelCompletePanelManager", levelCompletePanelManager)("levelFailPanelManager", levelFailPanelManager)(
      "vehicleProgression", vehicleProgression)("gameplayPanelHelper", gameplayPanelHelper)(
      "splashScreenManager", splashScreenManager)("mrecLoadingScreen", mrecLoadingScreen)("BlinkImage", BlinkImage)(
      "cashPerLevel", cashPerLevel)("mainLevelText", mainLevelText)("gameplayLevelText", gameplayLevelText)(
      "testingGameplayLevelText", testingGameplayLevelText)("versionText", versionText)("mainCash", mainCash)(
      "shopCash", shopCash)("levelCompleteCash", levelCompleteCash)("winbarText", winbarText)(
      "superHeroUiIcons", superHeroUiIcons)("superHeroUiButtons", superHeroUiButtons)(
      "superHeroProgressionIcons", superHeroProgressionIcons)(
      "superHeroProgressionSilhouetteIcons", superHeroProgressionSilhouetteIcons)("CashCollector", CashCollector)(
      "toggleButtons", toggleButtons)("noInternetPanel", noInternetPanel)("internetCheckTime", internetCheckTime)(
      "supermanButton", supermanButton)("supermanTimerParent", supermanTimerParent)(
      "supermanFillImage", supermanFillImage)("shopButton", shopButton)("shopNotificationIcon", shopNotificationIcon)(
      "playerNamePlaceHolderText", playerNamePlaceHolderText)("playerNameText", playerNameText)(
      "flagSprites", flagSprites)("UpgradeButtons", UpgradeButtons)("upgradeVehicles", upgradeVehicles)(
      "levelCompleteReward", levelCompleteReward)("abTestTexts", abTestTexts)("clickCountText", clickCountText)(
      "canPlayParticles", canPlayParticles)("canPlayFlashTrail", canPlayFlashTrail)("canShowBg", canShowBg)(
      "supportMailAddress", supportMailAddress)("ipInfoUrl", ipInfoUrl)("countryLookupTimeout",
                                                                        countryLookupTimeout)(
      "lookUpCountry", lookUpCountry);
}

bool UIManager::IsSuperHeroUnlocked(SuperHeroType type) {
  if (GameManager::Instance) return GameManager::Instance->superHeroesData.IsSuperHeroUnlocked(type);
  // Without a GameManager the answer comes from the stored level: Boy and Superman count as
  // unlocked, and another hero does once its level is 0 or more, so a negative level means locked.
  return type == SuperHeroType::Boy || type == SuperHeroType::Superman || Prefs::HeroLevel(type) >= 0;
}

// Both limits must hold: level 3 at stage 3 is still tutorial, level 4 at stage 1 is not.
bool UIManager::InTutorial() { return LevelManager::currentPlayerLevel <= 3 && LevelManager::currentStageId <= 3; }

// Without an ads manager the callback gets false before this method returns. Callers must
// therefore set up their waiting state before the call, not after it.
void UIManager::PlayRewardedAd(AdCallLocation location, std::function<void(bool)> userReward) {
  if (AdsManager::Instance) AdsManager::Instance->PlayRewardedAd(location, std::move(userReward));
  else if (userReward) userReward(false);
}

// --- creation and first frame -------------------------------------------------------

void UIManager::Awake() {
  Instance = this;
  // Invoke finds these by name, so CallBlinkEffect and EquipSupermanAfterWatchingAd depend on both
  // registrations.
  RegisterCall(std::string(kStopBlinkEffect), [this] { StopBlinkEffect(); });
  RegisterCall(std::string(kDelayWork), [this] { DelayWork(); });
  // Adding 0 leaves the balance as it is and only fills the cash labels.
  AddAndUpdateCash(0);
  // Holds until Start decides whether a splash is really shown; meanwhile UpdatePlayerName and
  // InternetPanelCheck do nothing.
  DisplayingSplashScreen = true;
  ShopHandler::SetUpSuperHeroesShopValues();
  // The time scale is global and a pop-up may have set it to 0, so a scene loaded during a pause
  // would otherwise start frozen.
  if (Platform::Time::timeScale() == 0) Platform::Time::SetTimeScale(1);
  SetActive(mrecLoadingScreen.Get(), true);
}

void UIManager::Start() {
  levelMakerManager = LevelMakerManager::instance;
  gameManager = GameManager::Instance;
  soundDirector = SoundDirector::Instance;
  hapticsManager = HapticsManager::inst;
  camera = CameraController::inst;
  SetText(versionText.Get(), std::string(kVersionPrefix) + Platform::Services::Get<Platform::AppInfo>().version());
  // Only a scene with a splash screen can end the splash state.
  DisplayingSplashScreen = Platform::Time::realtimeSinceStartup() < kSplashWindowSeconds && splashScreenManager;
  SetActive(mainPanel.Get(), true);
  // Every switch is inverted, then pressed once, which inverts it back and applies it. One
  // commit: a game killed in between would otherwise keep the switches inverted for good. A
  // scene without the switches leaves the stored values alone.
  if (!toggleButtons.empty()) {
    // Lives to the end of this block, so the three inversions and the button handlers that undo
    // them fall into the same commit.
    Platform::PreferenceGroup settings;
    Prefs::SetSoundsToggle(!Prefs::SoundsToggle());
    Prefs::SetMusicToggle(!Prefs::MusicToggle());
    Prefs::SetHapticsToggle(!Prefs::HapticsToggle());
    for (auto& button : toggleButtons)
      if (button) button->onClick().Invoke();
  }
  if (DisplayingSplashScreen) {
    SetActive(splashScreenManager.Get(), true);
    isSplashScreenPlaying = true;
  } else {
    isSplashScreenPlaying = false;
    if (splashScreenManager) Platform::Destroy(splashScreenManager.Get());
  }
  UpdateLevelText();
  ShowNoInternetPanel = Prefs::ABTest_ShowNoInternetPanel();
  SetText(playerNamePlaceHolderText.Get(), Prefs::PlayerName());
  StartCoroutine("CheckInternet", CheckInternet());
  // Heroes and shop appear once either counter reaches 3; below that the shop button and the
  // upgrade vehicles stay hidden.
  if (Prefs::UserLev() > 2 || Prefs::PreviousLevelIndexCompleted() > 2) {
    CalculateHerosData();
    SetActive(shopButton.Get(), true);
    UpdateShopNotificationIcon();
  } else {
    SetActive(upgradeVehicles.Get(), false);
    SetActive(shopButton.Get(), false);
  }
  // Must be read before the lookup starts: an index of 0 or more means the country is already
  // known, and StartCountryLookUp returns at once.
  _playerCountryIndex = Prefs::PlayerCountryIndex();
  if (lookUpCountry) StartCountryLookUp();
}

void UIManager::StartCountryLookUp() {
  // The IsRunning test keeps repeated calls from starting a second lookup beside the first.
  if (_playerCountryIndex >= 0 || IsRunning(_countryLookUp)) return;
  _countryLookUp = StartCoroutine("CheckPlayerCountry", CheckPlayerCountry());
}

void UIManager::OnDestroy() {
  // Another UIManager may have published itself in Awake before this one is destroyed, so only the
  // current holder clears the pointer.
  if (Instance == this) Instance = nullptr;
}

void UIManager::OnApplicationQuit() {
  LevelManager* level = LevelManager::instance;
  // A player who quits on the reward screen without claiming still gets cashPerLevel;
  // _cashCollected marks a reward that was already taken.
  if (level && level->currentLevelState == LevelState::Passed && !_cashCollected) AddAndUpdateCash(cashPerLevel);
}

void UIManager::SplashScreenEnded() {
  if (!DisplayingSplashScreen) return;
  DisplayingSplashScreen = false;
  SetActive(mainPanel.Get(), true);
}

// --- texts --------------------------------------------------------------------------

void UIManager::AddAndUpdateCash(int count) {
  // The sum saturates, so a balance near the integer limit stays at the limit and does not wrap to
  // a negative amount.
  int balance = SaturatingAdd(Prefs::UserCash(), count);
  for (Platform::Text* t : {mainCash.Get(), shopCash.Get(), levelCompleteCash.Get()}) SetText(t, std::to_string(balance));
  Prefs::SetUserCash(balance);
}

void UIManager::UpdateLevelText() {
  AddAndUpdateCash(0);
  std::string text = std::string(kLevelTextPrefix) + std::to_string(Prefs::UserLev());
  for (Platform::Text* t : {mainLevelText.Get(), gameplayLevelText.Get(), testingGameplayLevelText.Get()}) SetText(t, text);
}

// --- settings -----------------------------------------------------------------------

void UIManager::Toggle(std::string_view key, Platform::Image* toggleImage) {
  Platform::PreferenceStore& store = Platform::PreferenceStore::Current();
  // A missing key counts as 1 and a value other than 1 counts as 0. The sprite shows the new
  // state: a stored 0 gives v = 0, the on sprite, and 1 is written back.
  int v = store.GetInt(key, 1) == 1 ? 1 : 0;
  if (toggleImage) toggleImage->SetSprite(v == 0 ? toggleOnSprite : toggleOffSprite);
  store.SetInt(key, 1 - v);
  if (Tracker()) Tracker()->TrackSettingChanges(Prefs::CurrentLevelIndexPlaying());
}

void UIManager::SoundToggle(Platform::Image* toggleImage) {
  Toggle(Prefs::Keys::SoundsToggle, toggleImage);
  // Read back after Toggle has written the new value; the order matters, since the sound objects
  // below are given this result.
  SoundAllowed = Prefs::SoundsToggle();
  if (TrainSoundHandler::Instance) TrainSoundHandler::Instance->EnableSound(SoundAllowed);
  if (SoundDirector::Instance) SoundDirector::Instance->EnableSuperHeroSound(SoundAllowed);
}

void UIManager::MusicToggle(Platform::Image* toggleImage) {
  Toggle(Prefs::Keys::MusicToggle, toggleImage);
  if (SoundDirector::Instance) SoundDirector::Instance->EnableMusic(Prefs::MusicToggle());
}

void UIManager::HapticsToggle(Platform::Image* toggleImage) {
  Toggle(Prefs::Keys::HapticsToggle, toggleImage);
  HapticsAllowed = Prefs::HapticsToggle();
}

void UIManager::UpdatePlayerName() {
  if (DisplayingSplashScreen || !playerNameText) return;
  const std::string& typed = playerNameText->text();
  // An empty field and the input field's own empty label both mean nothing was typed, so the
  // stored name is kept.
  if (typed.empty() || typed == Platform::InputField::kEmptyLabel) return;
  std::string name = Prefs::CutPlayerName(typed);
  Prefs::SetPlayerName(name);
  // Shows the name as it was cut, so the label matches what was stored; the racer on the track is
  // refreshed next.
  playerNameText->SetText(name);
  if (auto* player = TX::Structure::SuperHeroController::PlayerController) player->UpdatePlayerName();
}

// --- race ---------------------------------------------------------------------------

void UIManager::PlayLevel() {
  SetActive(mainPanel.Get(), false);
  // Three heroes keep the normal HUD, four or more switch to the wide one. The swap has to come
  // before the activation and the button hand-over below, which use whichever panel and helper are
  // set here. If the wide panel has no helper component, the previous helper stays.
  if (levelMakerManager && levelMakerManager->availableSuperHeroes.size() > 3 && testingGameplayPanel) {
    gameplayPanel = testingGameplayPanel;
    if (auto* wide = testingGameplayPanel->GetComponent<GameplayPanelHelper>()) gameplayPanelHelper = wide;
  }
  SetActive(gameplayPanel.Get(), true);
  if (LevelManager::instance) LevelManager::instance->currentLevelState = LevelState::InPlay;
  if (camera) camera->firstTouch = true;  // the rig blends from the opening shot into the race framing
  // The player's racer shares the buttons of the HUD in use for its form hint.
  if (auto* player = TX::Structure::SuperHeroController::PlayerController; player && gameplayPanelHelper)
    player->selectionButtons = gameplayPanelHelper->selectionButtons;
  if (gameplayPanelHelper) gameplayPanelHelper->SetupSuperHeroes();
}

void UIManager::OnLevelCompleted() {
  // Opens the claim: ClaimReward and NoThanks ignore presses until this is set, and clear it again
  // when they pay.
  _buttonInteraction = true;
  if (levelCompletePanelManager) levelCompletePanelManager->OpenPanel();
}

void UIManager::ClaimReward(bool doubleReward) {
  // While an ad is pending the buttons may still count as active, so the second test is what stops
  // a further press from requesting another ad or paying the plain reward as well.
  if (!_buttonInteraction || _claimAdPending) return;
  _cashCollected = true;
  stopArrowMovement = true;
  _cashAd = doubleReward;
  PanelManager* panel = levelCompletePanelManager.Get();
  if (!doubleReward) {
    _buttonInteraction = false;
    CashCollection(LevelupCashCollectionAction::Start);
    // The panel holds the amount for this level; levelCompleteReward stands in when the scene has
    // no such panel.
    int levelcash = panel ? panel->levelcash : levelCompleteReward;
    AddAndUpdateCash(levelcash);
    if (Tracker())
      Tracker()->TrackEarningTransaction(GameItemPurchaseSources::Cash, levelcash, Prefs::UserCash(),
                                         GameEarningSource::LevelCompletion, Prefs::CurrentLevelIndexPlaying());
    return;
  }
  // The ad may end after the scene is gone, so the callback holds a checked reference instead of a
  // bare this.
  Platform::Ref<UIManager> self = this;
  // Set before the request because the callback can run inside PlayRewardedAd; set afterwards, it
  // would stay true and block later claims.
  _claimAdPending = true;
  PlayRewardedAd(AdCallLocation::CashMultiplier, [self](bool earned) {
    if (!self) return;
    UIManager& ui = *self;
    ui._claimAdPending = false;
    PanelManager* panel = ui.levelCompletePanelManager.Get();
    if (!earned) {
      // No reward was earned, so the arrow moves again and the buttons are released: the player
      // can retry the ad or take the plain reward.
      ui.stopArrowMovement = false;
      if (panel && panel->arrowMultiplier) panel->arrowMultiplier->RestartSequence();
      ui._buttonInteraction = true;
      return;
    }
    if (InTutorial() && Tracker())
      Tracker()->TrackTutorialStepStatus(TutorialStepType::adRewardedShownMultiplier, LevelManager::currentStageId,
                                         Prefs::UserLev() - 1);
    ui.CashCollection(LevelupCashCollectionAction::Start);
    int reward = panel ? panel->adlevelCash : ui.levelCompleteReward;
    if (Tracker()) {
      Tracker()->TrackEarningTransaction(GameItemPurchaseSources::Cash, reward, Prefs::UserCash(),
                                         GameEarningSource::CashMultiplier, Prefs::CurrentLevelIndexPlaying());
      Tracker()->TrackGameItemPurchased(Prefs::CurrentLevelIndexPlaying(), PurchasableGameItemType::CashMultiplier,
                                        ui.itemUsed, 0, 0, GameItemPurchaseSources::RewardedAd);
    }
    ui.AddAndUpdateCash(reward);
    if (SoundDirector::Instance) SoundDirector::Instance->PlaySound(SoundType::CashCollection);
    ui._buttonInteraction = false;
  });
}

void UIManager::NoThanks() {
  // Once per load, and not while a claim is paying out or waiting for its ad (the reward
  // would be paid twice).
  if (_isCashCollected || !_buttonInteraction || _claimAdPending) return;
  _isCashCollected = true;
  _cashCollected = true;
  _buttonInteraction = false;
  stopArrowMovement = false;
  CashCollection(LevelupCashCollectionAction::Start);
  AddAndUpdateCash(levelCompletePanelManager ? levelCompletePanelManager->levelcash : levelCompleteReward);
}

// Works in two halves. Start plays the coin animation, or without a collector calls this method
// again with Collected. The second half reports tutorial progress, closes the panel and reloads
// the scene.
void UIManager::CashCollection(LevelupCashCollectionAction action) {
  if (action == LevelupCashCollectionAction::Start) {
    // Without a coin animation the reward is collected at once.
    if (CashCollector) CashCollector->Collect();
    else CashCollection(LevelupCashCollectionAction::Collected);
    return;
  }
  if (Tracker()) {
    if (InTutorial())
      Tracker()->TrackTutorialStepStatus(TutorialStepType::levelCompletePanelClosed, LevelManager::currentStageId,
                                         Prefs::UserLev() - 1);
    if ((LevelManager::currentPlayerLevel == 2 || LevelManager::currentPlayerLevel == 3) &&
        LevelManager::currentStageId == 3)
      Tracker()->TrackEvent("tutorialCompleted");
  }
  if (levelCompletePanelManager) levelCompletePanelManager->ClosePanel();
  _cashCollected = false;
  stopArrowMovement = false;
  LoadGameScene();
}

// --- connection ---------------------------------------------------------------------

Platform::Routine UIManager::CheckInternet() {
  while (true) {
    // Waits in real time, so the check goes on while a pop-up holds the time scale at 0 and can
    // close the very panel that paused the game.
    co_await Platform::WaitForSecondsRealtime(internetCheckTime);
    // Read again after each wait; once the flag is off the coroutine ends and is not resumed until
    // another Start.
    if (!Prefs::ABTest_ShowNoInternetPanel()) co_return;
    InternetPanelCheck();
  }
}

void UIManager::InternetPanelCheck() {
  if (DisplayingSplashScreen || !noInternetPanel) return;
  SimplePanelManager& panel = *noInternetPanel;
  if (KorvaneMonetization::KV_Extensions::InternetAvailable()) {
    // ClosePanel shrinks the panel but leaves its object active, so a panel closed by one check
    // looks stray at the next. ClosePanel then only resumes time and returns, and the object is
    // switched off here.
    bool strayOpen = !panel.isActive && panel.gameObject().activeSelf();
    if (panel.isActive || strayOpen) panel.ClosePanel();
    if (strayOpen) panel.gameObject().SetActive(false);
  } else if (!panel.isActive) {
    panel.OpenPanel();
  }
}

void UIManager::CheckNoInternetPanel(bool b) {
  if (!b) Platform::Log::Error("You can continue Game w/o Internet!");
  else if (KorvaneMonetization::KV_Extensions::InternetAvailable()) Platform::Log::Error("Enjoy game on Internet!");
  else Platform::Log::Error("Game can't be Continued without Internet!");
}

void UIManager::SetAbTestText(int slot, const std::string& text) {
  // Slots outside the list are ignored, so UpdateValues may ask for six slots in a scene that has
  // fewer labels.
  if (slot < 0 || slot >= static_cast<int>(abTestTexts.size())) return;
  SetText(abTestTexts[static_cast<std::size_t>(slot)].Get(), text);
}

void UIManager::UpdateValues(int i) {
  // 50 refreshes slots 0 to 5 together, 1 to 5 refresh just that slot, and other values, 0
  // included, do nothing.
  if (i == 50) {
    for (int slot = 0; slot < 6; ++slot) SetAbTestText(slot, KorvaneMonetization::EventsTracking::ABTester::Readout(slot));
  } else if (i >= 1 && i <= 5) {
    SetAbTestText(i, KorvaneMonetization::EventsTracking::ABTester::Readout(i));
  }
}

void UIManager::ByteBrewABTest() { KorvaneMonetization::EventsTracking::RegisterByteBrewABTest(); }

// --- interstitials ------------------------------------------------------------------

namespace {
// Due when enough calls were counted and the time gap is over: with a threshold of 3, a count of 2
// is too few and 3 is enough. True also proves that the ads manager exists, which is why callers
// use it unchecked.
bool InterstitialDue() {
  return Prefs::InterCallCount() >= Prefs::AB_InterstitialAdAfterLevelCount() && AdsManager::Instance &&
         AdsManager::Instance->adsGapOver;
}
}  // namespace

void UIManager::ShowInterstitial() {
  if (!InterstitialDue()) return;
  AdsManager::Instance->PlayInterstitialAd(AdCallLocation::UnlockSuperHero);
  // Starts the count afresh, so the next interstitial has to reach the threshold again.
  Prefs::SetInterCallCount(0);
}

void UIManager::ShowInterstitialOnLevelComplete() {
  if (!InterstitialDue()) return;
  AdsManager::Instance->PlayInterstitialAd(AdCallLocation::LevelCompleted);
  Prefs::SetInterCallCount(0);
}

void UIManager::ShowInterstitialOnLevelFail() {
  if (InterstitialDue()) Prefs::SetInterCallCount(0);
}

void UIManager::InterstitialAdGap(int seconds) {
  if (AdsManager::Instance) AdsManager::Instance->SetAdsGapTime(seconds);
}

// --- scene-bound utilities ----------------------------------------------------------

void UIManager::LoadGameScene() { Platform::Engine::Current().LoadScene(0); }

void UIManager::RestartScene() { LoadGameScene(); }

void UIManager::Replay() {
  if (levelMakerManager) levelMakerManager->GenerateLevelSoBasedAtOnce();
  SetActive(mainPanel.Get(), true);
}

void UIManager::NextLevel() {
  {
    // Groups the three writes into one commit, so the level counters cannot be saved half
    // advanced. The finished index is stored before the current one moves: playing level 4 leaves
    // previous = 4 and current = 5.
    Platform::PreferenceGroup skip;
    Prefs::SetPreviousLevelIndexCompleted(Prefs::CurrentLevelIndexPlaying());
    Prefs::SetCurrentLevelIndexPlaying(SaturatingAdd(Prefs::CurrentLevelIndexPlaying(), 1));
    Prefs::SetUserLev(SaturatingAdd(Prefs::UserLev(), 1));
  }
  LoadGameScene();
}

void UIManager::PreviousLevel() {
  // Index 3 goes back to 2; an index of 2 or less stays where it is and the scene is simply
  // reloaded.
  if (Prefs::CurrentLevelIndexPlaying() > 2) Prefs::SetCurrentLevelIndexPlaying(Prefs::CurrentLevelIndexPlaying() - 1);
  LoadGameScene();
}

void UIManager::ClearValues() {
  // Wipes the whole store, with cash, settings, name and progress. The reload then lets Awake and
  // Start read the defaults instead of keeping old values on screen.
  Platform::PreferenceStore::Current().DeleteAll();
  LoadGameScene();
}

void UIManager::Feedback() { Platform::Services::Get<Platform::MailLink>().Open(supportMailAddress, "", ""); }

void UIManager::SwitchToArcadeIdle() { Platform::Engine::Current().LoadScene(1); }

void UIManager::AddCash() { Prefs::SetUserCash(SaturatingAdd(Prefs::UserCash(), kAddCashAmount)); }

void UIManager::UpdateClickText() {
  ++clickCount;
  SetText(clickCountText.Get(), std::to_string(clickCount));
}

void UIManager::PlayTapSoundAndHaptics() {
  if (SoundDirector::Instance) SoundDirector::Instance->PlaySound(SoundType::TapSound);
  if (HapticsManager::inst) HapticsManager::inst->PlayHaptics(HapticsType::Short, 35);
}

void UIManager::ShowAndroidToast(std::string_view message) { Extensions::ShowAndroidToast(message); }

// --- names, flags and the country ---------------------------------------------------

std::string UIManager::RandomPlayerName() const {
  const auto& names = Prefs::RandomPlayerNames;
  return std::string(names[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(names.size())))]);
}

std::string UIManager::RandomCountryFlag() const {
  // An empty list returns an empty string here, since there would be no valid index to draw.
  if (flagSprites.empty()) return {};
  return flagSprites[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(flagSprites.size())))];
}

void UIManager::UpdatePlayerFlag() {
  if (auto* player = TX::Structure::SuperHeroController::PlayerController) player->AssignFlagsAndNames();
}

std::optional<IpInfoData> IpInfoData::Parse(std::string_view text) {
  // Exceptions are turned off, so malformed text comes back as a discarded value and ends in
  // nullopt, as does valid JSON that is not an object.
  Platform::Json json = Platform::Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  // Copies a field only if it exists and is a string; otherwise it leaves the target untouched and
  // returns false.
  auto field = [&json](const char* key, std::string& out) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  IpInfoData data;
  field("ip", data.ip);
  field("city", data.city);
  field("region", data.region);
  // Country is the only required field. The results for ip, city and region are ignored, so those
  // may stay empty.
  if (!field("country", data.country)) return std::nullopt;
  return data;
}

std::string UIManager::CountryNameOf(const Platform::HttpRequest& answer) {
  if (!answer.succeeded()) return std::string(kUndefinedCountry);
  std::optional<IpInfoData> info = IpInfoData::Parse(answer.body());
  if (!info) return std::string(kUndefinedCountry);
  std::string name = Extensions::GetFullCountryName(info->country);
  // Lowers the plain letters A to Z, so "France" becomes "france"; other bytes, such as those of
  // accented letters, are left alone. CountryIndexOf compares exactly, so the case matters.
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

int UIManager::CountryIndexOf(std::string_view name) {
  const auto& names = Prefs::countryNames;
  // Searches from the end, so a name listed twice gives its last index. An unlisted name gives -1,
  // which the lookup treats as unknown.
  for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

// The download is polled once a frame and gives up after countryLookupTimeout, so no frame
// waits for the network.
Platform::Routine UIManager::CheckPlayerCountry() {
  while (true) {
    co_await Platform::WaitForSecondsRealtime(kCountryRetrySeconds);
    // Being offline costs no request: the loop just waits another kCountryRetrySeconds.
    if (!KorvaneMonetization::KV_Extensions::InternetAvailable()) continue;
    if (_playerCountryIndex >= 0) co_return;
    std::shared_ptr<Platform::HttpRequest> request = Platform::HttpClient::Current().Get(ipInfoUrl, countryLookupTimeout);
    while (!request->done()) co_await Platform::NextFrame();
    // A failed download or unreadable answer arrives here as kUndefinedCountry. As long as the
    // index comes out negative, the loop waits and asks again.
    _playerCountryIndex = CountryIndexOf(CountryNameOf(*request));
    Prefs::SetPlayerCountryIndex(_playerCountryIndex);
    UpdatePlayerFlag();
    if (_playerCountryIndex >= 0) co_return;
  }
}

// --- race HUD -----------------------------------------------------------------------

void UIManager::EquipSupermanAfterWatchingAd() {
  // A race already lost gets no power-up, so no ad is requested for it.
  if (LevelManager::instance && LevelManager::instance->currentLevelState == LevelState::Failed) return;
  Platform::Ref<UIManager> self = this;
  PlayRewardedAd(AdCallLocation::SupermanPowerUp, [self](bool earned) {
    // The hero change is not made in the ad callback but kDelayWorkSeconds later through
    // DelayWork; an unearned reward or a destroyed manager schedules nothing.
    if (earned && self) self->Invoke(kDelayWork, kDelayWorkSeconds);
  });
}

void UIManager::DelayWork() {
  if (!gameplayPanelHelper) return;
  gameplayPanelHelper->UpdateSuperHero(GameplayPanelHelper::kSupermanButton);
  SetActive(supermanButton.Get(), false);
  // Remembered for later: ClaimReward sends it along when it reports a cash multiplier won by an
  // ad.
  itemUsed = "Superman";
  if (Tracker())
    Tracker()->TrackGameItemPurchased(Prefs::CurrentLevelIndexPlaying(), PurchasableGameItemType::SupermanPowerUp,
                                      "Superman", 0, 0, GameItemPurchaseSources::RewardedAd);
}

void UIManager::TurnOffInteraction() {
  if (gameplayPanelHelper)
    for (SelectionButton& b : gameplayPanelHelper->selectionButtons)
      if (b.mainButton) b.mainButton->SetInteractable(false);
  // The clickable part is the first child, not supermanButton itself; the count is checked first
  // so that GetChild(0) has something to return.
  if (supermanButton && supermanButton->transform().childCount() > 0)
    if (auto* button = supermanButton->transform().GetChild(0)->gameObject().GetComponent<Platform::Button>())
      button->SetInteractable(false);
}

void UIManager::CallBlinkEffect() {
  SetActive(BlinkImage.Get(), true);
  // Switches the image off again after kBlinkSeconds through the call registered in Awake.
  Invoke(kStopBlinkEffect, kBlinkSeconds);
}

void UIManager::StopBlinkEffect() { SetActive(BlinkImage.Get(), false); }

// --- shop badge ---------------------------------------------------------------------

bool UIManager::CheckForShopButtonAnimation() const {
  // The balance is read once so that the heroes are compared with the same amount; the first one
  // that qualifies is enough to light the badge.
  int cash = Prefs::UserCash();
  for (SuperHeroType hero : ShopHandler::kShopHeroes)
    if (ShopHandler::CheckForShopButtonAnimation(hero, cash)) return true;
  return false;
}

void UIManager::UpdateShopNotificationIcon() { SetActive(shopNotificationIcon.Get(), CheckForShopButtonAnimation()); }
