// The race HUD's row of hero buttons. Button i stands for the level's i-th offered form.
// Before the race a slot-machine shuffle of portraits plays with the buttons locked; then
// every racer starts in its first form and the first button is selected. A tap
// (UpdateSuperHero) changes the player's form and moves the selection, button 51 grants the
// timed Superman power, and while a dangerous segment demands one form (forgiving mode) taps
// on the others are refused with a warning. The player's racer shares the buttons for its
// form hint.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "game/ui/SelectionButton.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

class LevelMakerManager;
class UIManager;

class GameplayPanelHelper : public Platform::Behaviour {
 public:
  // The button number that asks for the Superman power; never a button index.
  static constexpr int kSupermanButton = 51;
  static constexpr float kWarningSeconds = 0.44f;
  static constexpr float kSelectedScale = 1.1f;
  static constexpr float kSelectSeconds = 0.1f;
  static constexpr float kSupermanPopSeconds = 0.3f;

  std::vector<SelectionButton> selectionButtons;  // left to right
  std::string selectedIcon, unSelectedIcon;      // background sprites
  // The progress bar's markers: the player's, and one per computer racer in the order of
  // EnemyAIManager::EnemyAiControllers.
  Platform::Ref<Platform::RectTransform> playerCharacterIcon;
  std::vector<Platform::Ref<Platform::RectTransform>> aiCharacterIcons;
  int numberOfIterations = 8;  // shuffle steps
  float timer = 0.1f;          // seconds between shuffle steps
  int _prevButton = -1;        // the selected button; -1 for none
  int beforeSupermanSuperHeroIndex = 0;  // restored when Superman ends
  float supermanShowDelay = 1.5f;
  Platform::Ref<LevelMakerManager> levelMakerManager;
  Platform::Ref<UIManager> uIManager;
  bool canChangeSuperHero = true;  // false while a segment demands bestSuperHero
  Platform::Ref<Platform::GameObject> warningImage;
  SuperHeroType bestSuperHero = SuperHeroType::Boy;

  // Resets the row, places the markers and starts the shuffle.
  void SetupSuperHeroes();
  // Starts every racer in its first form, selects the first button, schedules Superman.
  void InitializePlayer(const std::vector<SuperHeroType>& superHeroTypes);
  // A tap on hero button `ButtonNo` (or kSupermanButton).
  void UpdateSuperHero(int ButtonNo);
  void ShowSupermanButton();
  void TurnWarningImageOff();
  void UpdateGameplayIcons();

  std::string_view TypeName() const override { return "GameplayPanelHelper"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;

 private:
  Platform::Routine ShowIcon();
  void Deselect(int index);
  void SetButtonsInteractable(bool value);
};
