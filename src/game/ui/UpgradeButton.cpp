/*
 * Binds the card's scene references to their content names; cost, lvl and type are left to the
 * running game.
 */
#include "game/ui/UpgradeButton.h"

#include "platform/content/FieldReader.h"

void UpgradeButton::Reflect(Platform::FieldReader& f) {
  f("mainButton", mainButton)("buyButton", buyButton)("adWatchButton", adWatchButton)("buttonIcon", buttonIcon)(
      "priceText", priceText)("starImages", starImages)("startImages", startImages)("mainButtonIcon", mainButtonIcon)(
      "IconBgImage", IconBgImage);
}
