/*
 * Runs the hero button row from the pre-race shuffle through the form changes during the race.
 * SetupSuperHeroes clears the old selection, locks the buttons and starts the ShowIcon coroutine,
 * which ends by unlocking them and calling InitializePlayer. That puts the racers in a starting
 * form and selects a button through UpdateSuperHero, the same path a tap takes, so highlight and
 * player form change together. The forms on offer come from the level maker that OnEnable looks
 * up, so the component must be enabled before setup.
 */
#include "game/ui/GameplayPanelHelper.h"

#include <algorithm>

#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/monetization/ads/AudioAdsManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/racers/EnemyAIManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/Extensions.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"

using AddOns::Prefs;
using namespace KorvaneMonetization::EventsTracking;

namespace {
// These names link Awake's registrations to the later Invoke calls, so both sides must use the
// same constant.
constexpr std::string_view kTurnWarningImageOff = "TurnWarningImageOff";
constexpr std::string_view kShowSupermanButton = "ShowSupermanButton";

}  // namespace

// The selection, the demanded form and the two manager references are left out because they are
// set at run time.
void GameplayPanelHelper::Reflect(Platform::FieldReader& f) {
  f("selectionButtons", selectionButtons)("selectedIcon", selectedIcon)("unSelectedIcon", unSelectedIcon)(
      "playerCharacterIcon", playerCharacterIcon)("aiCharacterIcons", aiCharacterIcons)(
      "numberOfIterations", numberOfIterations)("timer", timer)("supermanShowDelay", supermanShowDelay)(
      "warningImage", warningImage);
}

void GameplayPanelHelper::Awake() {
  RegisterCall(std::string(kTurnWarningImageOff), [this] { TurnWarningImageOff(); });
  RegisterCall(std::string(kShowSupermanButton), [this] { ShowSupermanButton(); });
}

void GameplayPanelHelper::OnEnable() {
  levelMakerManager = LevelMakerManager::instance;
  uIManager = UIManager::Instance;
}

void GameplayPanelHelper::TurnWarningImageOff() {
  if (warningImage) warningImage->SetActive(false);
}

// Only locks or unlocks taps; the highlight and scale of the selected button stay as they are.
void GameplayPanelHelper::SetButtonsInteractable(bool value) {
  for (SelectionButton& b : selectionButtons)
    if (b.mainButton) b.mainButton->SetInteractable(value);
}

// Out-of-range indices are ignored, so callers may pass -1 for no selection, or a form number that
// has no button.
void GameplayPanelHelper::Deselect(int index) {
  if (index < 0 || index >= static_cast<int>(selectionButtons.size())) return;
  SelectionButton& b = selectionButtons[static_cast<std::size_t>(index)];
  if (b.mainButtonIcon) b.mainButtonIcon->SetSprite(unSelectedIcon);
  if (b.highLighterIcon) b.highLighterIcon->SetEnabled(false);
  if (b.mainButton) b.mainButton->transform().SetLocalScale(Platform::Vector3::One());
}

void GameplayPanelHelper::SetupSuperHeroes() {
  if (_prevButton != -1) Deselect(_prevButton);
  _prevButton = -1;
  SetButtonsInteractable(false);
  UpdateGameplayIcons();
  StartCoroutine("ShowIcon", ShowIcon());
}

void GameplayPanelHelper::UpdateGameplayIcons() {
  LevelManager* level = LevelManager::instance;
  if (!level) return;
  if (auto* player = TX::Structure::SuperHeroController::PlayerController)
    level->UpdateIconPosition(player->transform().position(), playerCharacterIcon.Get(), true);
  // Racers and markers are paired by index, and the shorter list sets the limit: with three racers
  // and two markers, the third racer gets none.
  auto* ai = TX::Structure::EnemyAIManager::instance;
  if (!levelMakerManager || !levelMakerManager->useAI || !ai) return;
  for (std::size_t k = 0; k < ai->EnemyAiControllers.size() && k < aiCharacterIcons.size(); ++k)
    if (ai->EnemyAiControllers[k])
      level->UpdateIconPosition(ai->EnemyAiControllers[k]->transform().position(), aiCharacterIcons[k].Get(), false);
}

Platform::Routine GameplayPanelHelper::ShowIcon() {
  // Taken as a copy because the coroutine suspends between steps; the same forms are then used for
  // the shuffle, the final portraits and InitializePlayer.
  std::vector<SuperHeroType> offered = levelMakerManager ? levelMakerManager->availableSuperHeroes : std::vector<SuperHeroType>{};
  if (selectionButtons.size() > 2 && selectionButtons[2].mainButton)
    selectionButtons[2].mainButton->gameObject().SetActive(offered.size() > 2);
  const std::vector<std::string>* portraits = uIManager ? &uIManager->superHeroUiButtons : nullptr;
  std::size_t buttons = std::min(offered.size(), selectionButtons.size());
  // Holds the portrait each button showed last. No portrait has index -1, so the first draw is
  // free to be any unlocked one.
  std::vector<int> last(buttons, -1);
  int portraitCount = portraits ? static_cast<int>(portraits->size()) : 0;
  int unlocked = 0;
  for (int r = 0; r < portraitCount; ++r) unlocked += UIManager::IsSuperHeroUnlocked(static_cast<SuperHeroType>(r)) ? 1 : 0;
  for (int step = 0; step < numberOfIterations; ++step) {
    // The redraw below needs two unlocked forms to finish, since it rejects the button's previous
    // portrait. With only 0 and 3 unlocked, a button showing 0 redraws until it gets 3. With fewer
    // than two the portraits stay still, but the wait keeps its length: 8 steps of 0.1 s give 0.8
    // s by default.
    if (unlocked >= 2) {
      for (std::size_t i = 0; i < buttons; ++i) {
        int r;
        do r = Platform::Random::Range(0, portraitCount);
        while (r == last[i] || !UIManager::IsSuperHeroUnlocked(static_cast<SuperHeroType>(r)));
        last[i] = r;
        if (selectionButtons[i].buttonIcon) selectionButtons[i].buttonIcon->SetSprite((*portraits)[static_cast<std::size_t>(r)]);
      }
    }
    co_await Platform::WaitForSeconds(timer);
  }
  for (std::size_t i = 0; i < buttons; ++i) {
    // The form's enum value doubles as its index in the portrait list.
    auto form = static_cast<std::size_t>(offered[i]);
    if (selectionButtons[i].buttonIcon && portraits && form < portraits->size())
      selectionButtons[i].buttonIcon->SetSprite((*portraits)[form]);
  }
  SetButtonsInteractable(true);
  InitializePlayer(offered);
}

void GameplayPanelHelper::InitializePlayer(const std::vector<SuperHeroType>& superHeroTypes) {
  if (auto* audioAds = KorvaneMonetization::AdsManagement::AudioAdsManager::Instance) audioAds->Starting();
  if (auto* tracker = EventsTracker::Instance) {
    int stage = Prefs::CurrentLevelIndexPlaying();
    tracker->TrackLevelProgressionStatus(LevelProgStatusType::Start, stage, "none", "none", "main");
    if (LevelManager::currentPlayerLevel == 1 && LevelManager::currentStageId == 1) tracker->TrackEvent("tutorialStarted");
    if (UIManager::InTutorial()) tracker->TrackTutorialStepStatus(TutorialStepType::levelStart, stage, 0);
  }
  // One starting form is chosen from the offered list and given to the player and the computer
  // racers alike.
  bool withFlash = TX::Structure::SuperHeroController::StartsAsFlash(superHeroTypes);
  int start = static_cast<int>(withFlash ? SuperHeroType::Flash : SuperHeroType::Boy);
  if (auto* player = TX::Structure::SuperHeroController::PlayerController) player->InitializeSuperHero(start);
  auto* ai = TX::Structure::EnemyAIManager::instance;
  if (levelMakerManager && levelMakerManager->useAI && ai)
    for (auto& racer : ai->EnemyAiControllers)
      if (racer) {
        // Computer racers are switched on here, before they receive their form.
        racer->gameObject().SetActive(true);
        racer->InitializeSuperHero(start);
      }
  // The distance from the start of the list is the button number: with Boy then Flash on offer,
  // Flash gives 1.
  auto at = [&superHeroTypes](SuperHeroType t) { return std::find(superHeroTypes.begin(), superHeroTypes.end(), t); };
  if (withFlash && at(SuperHeroType::Flash) != superHeroTypes.end())
    UpdateSuperHero(static_cast<int>(at(SuperHeroType::Flash) - superHeroTypes.begin()));
  else if (!withFlash && at(SuperHeroType::Boy) != superHeroTypes.end())
    UpdateSuperHero(0);
  // Either count above 2 is enough: a user level of 1 with a previous level of 3 still schedules
  // the button.
  if (Prefs::UserLev() > 2 || Prefs::PreviousLevelIndexCompleted() > 2) Invoke(kShowSupermanButton, supermanShowDelay);
  else if (uIManager && uIManager->supermanButton) uIManager->supermanButton->SetActive(false);
}

void GameplayPanelHelper::ShowSupermanButton() {
  if (!uIManager || !uIManager->supermanButton) return;
  Platform::GameObject& button = *uIManager->supermanButton;
  button.SetActive(true);
  AddOns::Extensions::PopUp(&button.transform(), 1, kSupermanPopSeconds, 0, true, true);
}

void GameplayPanelHelper::UpdateSuperHero(int ButtonNo) {
  LevelManager* level = LevelManager::instance;
  if (level && level->currentLevelState == LevelState::Failed) return;
  auto* player = TX::Structure::SuperHeroController::PlayerController;
  if (!player) return;

  // Handled before the range check, which would reject 51. The selected button and
  // beforeSupermanSuperHeroIndex are left alone, so the earlier choice is still known afterwards.
  if (ButtonNo == kSupermanButton) {
    player->ChangeSuperHero(SuperHeroType::Superman);
    SetButtonsInteractable(false);
    if (uIManager) {
      if (uIManager->supermanFillImage) uIManager->supermanFillImage->SetFillAmount(1);
      if (uIManager->supermanTimerParent) uIManager->supermanTimerParent->SetActive(true);
    }
    return;
  }

  if (!levelMakerManager) return;
  const std::vector<SuperHeroType>& offered = levelMakerManager->availableSuperHeroes;
  if (ButtonNo < 0 || ButtonNo >= static_cast<int>(offered.size())) return;
  SuperHeroType chosen = offered[static_cast<std::size_t>(ButtonNo)];

  // A tap is refused only if the demanded form is on offer; otherwise the player could not comply
  // and would be locked out of every change.
  bool demanded = std::find(offered.begin(), offered.end(), bestSuperHero) != offered.end();
  if (Prefs::ABTest_LevelFail_Forgiving() && !canChangeSuperHero && demanded && chosen != bestSuperHero) {
    if (warningImage) warningImage->SetActive(true);
    Invoke(kTurnWarningImageOff, kWarningSeconds);
    return;
  }

  player->ChangeSuperHero(chosen);
  // The old button is reset before the new one is highlighted, so tapping the selected button
  // again leaves it highlighted.
  int previous = _prevButton;
  _prevButton = ButtonNo;
  Deselect(previous);
  SetButtonsInteractable(true);
  // A level may offer more forms than there are buttons; the form still changes, just without a
  // highlight.
  if (ButtonNo < static_cast<int>(selectionButtons.size())) {
    SelectionButton& b = selectionButtons[static_cast<std::size_t>(ButtonNo)];
    if (b.mainButtonIcon) b.mainButtonIcon->SetSprite(selectedIcon);
    if (b.highLighterIcon) b.highLighterIcon->SetEnabled(true);
    if (b.mainButton) Platform::Tweens::DOScale(b.mainButton->transform(), kSelectedScale, kSelectSeconds);
  }
  beforeSupermanSuperHeroIndex = ButtonNo;
}
