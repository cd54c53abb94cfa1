// The simulated ads made visible: an engine system that keeps a UI canvas "adOverlay" (kept
// across scene loads, drawn above the game's screens) in step with what the simulated
// networks have on screen after every frame:
//   - banners and MRECs as boxes of their size at their positions,
//   - the full-screen ad in front (interstitial, rewarded, app-open) as an overlay over the
//     whole screen with its countdown and a close button, "adOverlay/fullScreen/closeButton",
//     which closes it as a player would (a rewarded ad closed before its time grants nothing).
// Sizes are in the game's UI units (`referenceSize`, the phone's screen, whose width the
// networks' 360 units span); places are measured from the window's edges, so a landscape
// window shows a banner along its bottom edge as a phone does.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "sim/OfflineAds.h"

namespace Platform {
class Text;
}

namespace Sim {

class AdOverlay final : public Platform::EngineSystem {
 public:
  static constexpr const char* kRootName = "adOverlay";
  static constexpr const char* kCloseButtonPath = "adOverlay/fullScreen/closeButton";
  static constexpr int kSortingOrder = 1000;

  AdOverlay(OfflineAds& ads, Platform::Vector2 referenceSize) : ads_(ads), reference_(referenceSize) {}

  void AfterUpdate(float deltaTime, float unscaledDeltaTime) override;

 private:
  void Rebuild(const std::vector<AdOnScreen>& ads);
  void Box(const AdOnScreen& ad);
  void FullScreen(const AdOnScreen& ad);
  // The countdown's words for the ad in front.
  static std::string Countdown(const AdOnScreen& ad);

  OfflineAds& ads_;
  Platform::Vector2 reference_;
  Platform::Ref<Platform::GameObject> root_;
  std::string shown_;  // what the canvas shows now, to rebuild only on a change
  Platform::Ref<Platform::Text> countdown_;
};

}  // namespace Sim
