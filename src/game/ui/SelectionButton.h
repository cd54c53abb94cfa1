// One hero button of the race HUD: the pressable button (its interactable flag is the lock the
// HUD and the hero forms use), the hero portrait, the highlight and background of the selected
// button, and the pointing hand of the form hint.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

struct SelectionButton {
  Platform::Ref<Platform::Button> mainButton;
  Platform::Ref<Platform::Image> buttonIcon;
  Platform::Ref<Platform::Image> highLighterIcon;  // enabled on the selected button only
  Platform::Ref<Platform::Image> mainButtonIcon;   // shows the selected or unselected sprite
  Platform::Ref<Platform::GameObject> tutorialHand;

  void Reflect(Platform::FieldReader& f);
};
