// What the monetization components need from the level run, the main UI and the sound
// director: the player's level, the race state, the quality switches, the splash end and the
// experiment read-outs. Those scene objects point these hooks at themselves when they are
// created and back at the defaults when they go; until then the defaults answer as a scene
// without them would (level 1, no race in play) and the calls do nothing.
#pragma once

#include <functional>
#include <string>

namespace KorvaneMonetization::AdsManagement {

struct SceneHooks {
  // The level run.
  std::function<int()> currentPlayerLevel = [] { return 1; };
  std::function<bool()> raceInPlay = [] { return false; };
  std::function<bool()> canPlayAudioAd = [] { return false; };
  // The main UI.
  std::function<void()> splashScreenEnded = [] {};
  std::function<void(bool)> setCanPlayParticles = [](bool) {};
  std::function<void(bool)> setCanPlayFlashTrail = [](bool) {};
  std::function<void(bool)> setCanShowBg = [](bool) {};
  std::function<void(int)> updateValues = [](int) {};
  std::function<void(int, const std::string&)> setAbTestText = [](int, const std::string&) {};
  // The sound director.
  std::function<void(float)> setBgMusicVolume = [](float) {};
  std::function<void(float)> setSoundFXVolume = [](float) {};

  static SceneHooks& Current() {
    static SceneHooks hooks;
    return hooks;
  }
};

}  // namespace KorvaneMonetization::AdsManagement
