// AdNetworkBase: what the ads manager asks of either ad-network adapter. isInitialized tells
// that the network has started; the availability checks answer true only for a started
// network holding a ready ad, and with doRequest start a load when it holds none.
#pragma once

#include "platform/core/Behaviour.h"

namespace KorvaneMonetization::AdsManagement {

class AdNetworkBase : public Platform::Behaviour {
 public:
  bool isInitialized = false;

  virtual void Initialize() = 0;
  virtual bool HasInterstitial(bool doRequest) = 0;
  virtual bool HasRewarded(bool doRequest) = 0;
};

}  // namespace KorvaneMonetization::AdsManagement
