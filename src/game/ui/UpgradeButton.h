// One hero upgrade card of the main menu: the card, its buy and advertisement buttons, the
// form's portrait, the price, the form and level it shows, and five stars filled by half a
// star per upgrade level. type 0 means the card is empty (Boy is never upgradable).
#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

struct UpgradeButton {
  Platform::Ref<Platform::GameObject> mainButton;  // the card
  Platform::Ref<Platform::Button> buyButton;
  Platform::Ref<Platform::Button> adWatchButton;
  Platform::Ref<Platform::Image> buttonIcon;
  Platform::Ref<Platform::Text> priceText;
  float cost = 0;
  int lvl = 0;
  int type = 0;  // SuperHeroType value shown; 0 = empty
  std::vector<Platform::Ref<Platform::Image>> starImages;  // five, each filled 0..1
  // Scene pictures no operation changes.
  std::vector<Platform::Ref<Platform::Image>> startImages;
  Platform::Ref<Platform::Image> mainButtonIcon;
  Platform::Ref<Platform::Image> IconBgImage;

  void Reflect(Platform::FieldReader& f);
};
