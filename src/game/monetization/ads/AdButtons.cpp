/*
 * Keeps an ad icon in step with whether a rewarded ad can be shown. Start records the icon's own
 * sprite and colour, Check refreshes the availability on a countdown, and Update repaints and
 * spins the icon while nothing is available. Active gates both, which is how a button can wait for
 * its first press.
 */
#include "game/monetization/ads/AdButtons.h"

#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/events/KV_Extensions.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace KorvaneMonetization::AdsManagement {

void AdAvailabilityIcon::Reflect(Platform::FieldReader& f) {
  f("adIconImage", adIconImage)("useSameColor", useSameColor)("loadingIconColor", loadingIconColor);
  f("clockWiseLoadingIconRotation", clockWiseLoadingIconRotation)("recheckingTime", recheckingTime);
  f("loadingAdRotationAngle", loadingAdRotationAngle);
}

void AdAvailabilityIcon::Start() {
  _myButton = GetComponent<Platform::Button>();
  if (adIconImage) {
    _myDefaultAdIconColor = adIconImage->color();
    // The look must be recorded before Check runs, since Check may replace it with the loading
    // icon.
    _myDefaultAdIconSprite = adIconImage->sprite();
    adIconImage->SetPreserveAspect(true);
  }
  _recheckingTimer = recheckingTime;
  AdsManager* manager = AdsManager::Instance;
  if (manager && manager->adsSettings) _loadingAdIconSprite = manager->adsSettings->adLoadingIcon;
  Check();
  if (useSameColor) loadingIconColor = _myDefaultAdIconColor;
  // The sign is flipped once here, so Update can add the same angle each frame.
  if (clockWiseLoadingIconRotation) loadingAdRotationAngle = -loadingAdRotationAngle;
  if (!_myButton) return;
  // One tint in every state but a slightly see-through press.
  Platform::ColorBlock colors = _myButton->colors();
  Platform::Color normal = colors.normalColor;
  colors.highlightedColor = normal;
  // An opaque button drops to an alpha of 0.8 while pressed.
  colors.pressedColor = {normal.r, normal.g, normal.b, normal.a * 0.8f};
  colors.selectedColor = normal;
  colors.disabledColor = normal;
  colors.colorMultiplier = 1;
  colors.fadeDuration = 0.1f;
  _myButton->SetColors(colors);
}

void AdAvailabilityIcon::Check() {
  // While checks are paused _adAvailable keeps its last answer, so the icon keeps its present
  // state.
  if (!AdsManager::CanCheckAdButtonAdAvailability || !Active()) return;
  if (KV_Extensions::InternetAvailable()) {
    _adAvailable = AdsManager::Instance && AdsManager::Instance->RewardedAdAvailable();
    if (_adAvailable) {
      if (adIconImage) {
        adIconImage->SetSprite(_myDefaultAdIconSprite);
        adIconImage->SetColor(_myDefaultAdIconColor);
        // This undoes whatever angle the spinning had reached.
        adIconImage->transform().SetLocalRotation(_adIconDefaultRotation);
      }
      return;
    }
  } else {
    _adAvailable = false;
  }
  ShowLoading();
}

void AdAvailabilityIcon::ShowLoading() {
  if (!adIconImage) return;
  adIconImage->SetSprite(_loadingAdIconSprite);
  adIconImage->SetColor(loadingIconColor);
}

void AdAvailabilityIcon::Update() {
  if (!Active()) return;
  _recheckingTimer -= Platform::Time::deltaTime();
  if (_recheckingTimer <= 0) {
    // The countdown restarts even if Check returns early, so a paused check is tried again one
    // interval later.
    _recheckingTimer = recheckingTime;
    Check();
  }
  if (_adAvailable) return;
  // Painting again each frame also applies the colour that Start settles after its first Check.
  ShowLoading();
  if (adIconImage) adIconImage->transform().Rotate({0, 0, loadingAdRotationAngle});
}

void RewardedAdButton::Start() {
  // The base Start has to run first because it finds _myButton.
  AdAvailabilityIcon::Start();
  if (_myButton) _myButton->onClick().AddListener([this] { EnableAdLoadingIcon(); });
}

void RewardedAdButton::EnableAdLoadingIcon() {
  _canShowLoadingIcon = true;
  // Checking at once spares the player the wait for the next countdown.
  Check();
}

}  // namespace KorvaneMonetization::AdsManagement
