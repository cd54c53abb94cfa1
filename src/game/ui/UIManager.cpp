#include "game/ui/UIManager.h"

#include "game/data/Prefs.h"
#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/PanelManager.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"

namespace {
constexpr std::string_view kStopBlinkEffect = "StopBlinkEffect";
}

void UIManager::Reflect(Platform::FieldReader& f) {
  f("gameplayPanelHelper", gameplayPanelHelper)("BlinkImage", BlinkImage)("supermanButton", supermanButton)(
      "supermanTimerParent", supermanTimerParent)("supermanFillImage", supermanFillImage)(
      "canPlayParticles", canPlayParticles)("canPlayFlashTrail", canPlayFlashTrail)("canShowBg", canShowBg)(
      "winbarText", winbarText)("mainLevelText", mainLevelText)("gameplayLevelText", gameplayLevelText)(
      "testingGameplayLevelText", testingGameplayLevelText)("levelFailPanelManager", levelFailPanelManager)(
      "vehicleProgression", vehicleProgression)("superHeroUiIcons", superHeroUiIcons);
}

void UIManager::Awake() {
  Instance = this;
  RegisterCall(std::string(kStopBlinkEffect), [this] { StopBlinkEffect(); });
}

void UIManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::string UIManager::RandomPlayerName() const {
  const auto& names = AddOns::Prefs::RandomPlayerNames;
  return std::string(names[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(names.size())))]);
}

void UIManager::TurnOffInteraction() {
  if (gameplayPanelHelper)
    for (SelectionButton& b : gameplayPanelHelper->selectionButtons)
      if (b.mainButton) b.mainButton->SetInteractable(false);
  if (supermanButton && supermanButton->transform().childCount() > 0)
    if (auto* button = supermanButton->transform().GetChild(0)->gameObject().GetComponent<Platform::Button>())
      button->SetInteractable(false);
}

void UIManager::CallBlinkEffect() {
  if (BlinkImage) BlinkImage->SetActive(true);
  Invoke(kStopBlinkEffect, kBlinkSeconds);
}

void UIManager::StopBlinkEffect() {
  if (BlinkImage) BlinkImage->SetActive(false);
}

void UIManager::UpdateLevelText() {
  std::string caption = "关卡 " + std::to_string(AddOns::Prefs::UserLev());
  for (const auto& text : {mainLevelText, gameplayLevelText, testingGameplayLevelText})
    if (text) text->SetText(caption);
}

void UIManager::OpenVehicleProgression() {
  UpdateLevelText();
  if (vehicleProgression) vehicleProgression->OpenPanel();
}
