// Decorations of buttons that offer a rewarded ad: while no rewarded ad is ready (or there is
// no connection) the ad icon turns into the ads settings' loading icon, in the loading colour,
// spinning by loadingAdRotationAngle degrees a frame; once one is ready it shows its own look
// again. Availability is checked every recheckingTime seconds while the ads manager allows it
// (it pauses the checks for 3 s when a rewarded ad starts).
//
// RewardedAdButton stays in its normal look until the button is first pressed; AdButtonOld
// shows the loading state from the first frame.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace KorvaneMonetization::AdsManagement {

class AdAvailabilityIcon : public Platform::Behaviour {
 public:
  Platform::Ref<Platform::Image> adIconImage;
  bool useSameColor = false;
  Platform::Color loadingIconColor = Platform::Color::White();
  bool clockWiseLoadingIconRotation = false;
  float recheckingTime = 1;
  float loadingAdRotationAngle = 10;

  bool adAvailable() const { return _adAvailable; }

  void Reflect(Platform::FieldReader& f) override;
  void Start() override;
  void Update() override;

 protected:
  explicit AdAvailabilityIcon(bool waitsForFirstPress) : _waitsForFirstPress(waitsForFirstPress) {}
  void Check();
  bool Active() const { return !_waitsForFirstPress || _canShowLoadingIcon; }

  Platform::Ref<Platform::Button> _myButton;
  std::string _myDefaultAdIconSprite;
  Platform::Color _myDefaultAdIconColor = Platform::Color::White();
  std::string _loadingAdIconSprite;
  float _recheckingTimer = 0;
  Platform::Quaternion _adIconDefaultRotation{};
  bool _adAvailable = false;
  bool _canShowLoadingIcon = false;

 private:
  void ShowLoading();
  bool _waitsForFirstPress;
};

class RewardedAdButton final : public AdAvailabilityIcon {
 public:
  RewardedAdButton() : AdAvailabilityIcon(true) {}
  // The first press: from now on the button shows whether an ad is ready.
  void EnableAdLoadingIcon();
  void Start() override;
  std::string_view TypeName() const override { return "RewardedAdButton"; }
};

}  // namespace KorvaneMonetization::AdsManagement

class AdButtonOld final : public KorvaneMonetization::AdsManagement::AdAvailabilityIcon {
 public:
  AdButtonOld() : AdAvailabilityIcon(false) {}
  std::string_view TypeName() const override { return "AdButtonOld"; }
};
