// FireManager: an optional scene component that starts the app-analytics service on its own and
// offers direct app-analytics events: the service's predefined login and level events, custom
// events, and milestone counters that send one event when a player reaches 10, 25, 50 or 100
// completed levels, interstitials or rewarded videos.
//
// The counters live in the preference store ("FireLvlCompleted", "FireInterAd", "FireVideoAd").
// Level and interstitial counts stop after 101; the rewarded-video count keeps growing up to
// the largest 32-bit value.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"

namespace KorvaneMonetization::EventsTracking {

class FireManager : public Platform::Behaviour {
 public:
  struct Keys {
    static constexpr std::string_view LevelsCompleted = "FireLvlCompleted";
    static constexpr std::string_view InterstitialsSeen = "FireInterAd";
    static constexpr std::string_view VideosSeen = "FireVideoAd";
  };

  static inline FireManager* inst = nullptr;

  std::string LastResponse;

  void LoginEvent();
  void LevelUp(int lvlNumber);
  // One integer parameter: named by the service's level parameter when gameMode is empty,
  // otherwise named gameMode.
  void LevelStart(int lvlNumber, std::string_view gameMode = {});
  void LevelEnd(int lvlNumber);
  void CustomEvent(std::string_view eventName);
  void CustomEvent(std::string_view eventName, std::string_view percent, float score);
  void LevelComplete();
  void InterSeen();
  void VideoSeen();

  std::string_view TypeName() const override { return "FireManager"; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct Milestones {
    const char* at10;
    const char* at25;
    const char* at50;  // null: no event
    const char* at100;
  };
  void CountMilestone(std::string_view key, const Milestones& milestones, bool stopAfterHundred);
};

}  // namespace KorvaneMonetization::EventsTracking
