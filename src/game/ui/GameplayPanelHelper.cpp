#include "game/ui/GameplayPanelHelper.h"

#include <algorithm>

#include "game/data/Prefs.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelMakerManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/UIManager.h"
#include "platform/tween/Tweens.h"

namespace {
constexpr std::string_view kTurnWarningImageOff = "TurnWarningImageOff";
}

void GameplayPanelHelper::Reflect(Platform::FieldReader& f) {
  f("selectionButtons", selectionButtons)("selectedIcon", selectedIcon)("unSelectedIcon", unSelectedIcon)(
      "warningImage", warningImage)("playerCharacterIcon", playerCharacterIcon)("aiCharacterIcons", aiCharacterIcons);
}

void GameplayPanelHelper::Awake() { RegisterCall(std::string(kTurnWarningImageOff), [this] { TurnWarningImageOff(); }); }

void GameplayPanelHelper::OnEnable() {
  levelMakerManager = LevelMakerManager::instance;
  uIManager = UIManager::Instance;
}

void GameplayPanelHelper::TurnWarningImageOff() {
  if (warningImage) warningImage->SetActive(false);
}

void GameplayPanelHelper::SetButtonsInteractable(bool value) {
  for (SelectionButton& b : selectionButtons)
    if (b.mainButton) b.mainButton->SetInteractable(value);
}

void GameplayPanelHelper::Deselect(int index) {
  if (index < 0 || index >= static_cast<int>(selectionButtons.size())) return;
  SelectionButton& b = selectionButtons[static_cast<std::size_t>(index)];
  if (b.mainButtonIcon) b.mainButtonIcon->SetSprite(unSelectedIcon);
  if (b.highLighterIcon) b.highLighterIcon->SetEnabled(false);
  if (b.mainButton) b.mainButton->transform().SetLocalScale(Platform::Vector3::One());
}

void GameplayPanelHelper::UpdateSuperHero(int ButtonNo) {
  LevelManager* level = LevelManager::instance;
  if (level && level->currentLevelState == LevelState::Failed) return;
  auto* player = TX::Structure::SuperHeroController::PlayerController;
  if (!player) return;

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

  bool demanded = std::find(offered.begin(), offered.end(), bestSuperHero) != offered.end();
  if (AddOns::Prefs::ABTest_LevelFail_Forgiving() && !canChangeSuperHero && demanded && chosen != bestSuperHero) {
    if (warningImage) warningImage->SetActive(true);
    Invoke(kTurnWarningImageOff, kWarningSeconds);
    return;
  }

  player->ChangeSuperHero(chosen);
  int previous = _prevButton;
  _prevButton = ButtonNo;
  Deselect(previous);
  SetButtonsInteractable(true);
  if (ButtonNo < static_cast<int>(selectionButtons.size())) {
    SelectionButton& b = selectionButtons[static_cast<std::size_t>(ButtonNo)];
    if (b.mainButtonIcon) b.mainButtonIcon->SetSprite(selectedIcon);
    if (b.highLighterIcon) b.highLighterIcon->SetEnabled(true);
    if (b.mainButton) Platform::Tweens::DOScale(b.mainButton->transform(), kSelectedScale, kSelectSeconds);
  }
  beforeSupermanSuperHeroIndex = ButtonNo;
}
