// What the monetization components need from the level run, the main UI and the sound
// director. Those scene objects point these hooks at themselves when they are created and
// back at the defaults when they go; until then the defaults answer as a scene without them
// would (level 1, no race in play) and the calls do nothing.
//
// Wiring, one hook per member of the scene's classes:
//   LevelManager  currentPlayerLevel, currentLevelState == InPlay, canPlayAudioAd
//   UIManager     SplashScreenEnded(), canPlayParticles, canPlayFlashTrail, canShowBg,
//                 UpdateValues(i) (which fills abTestTexts[i]; ABTester::Readout gives the
//                 texts), abTestTexts[i] = text, CheckNoInternetPanel(flag),
//                 InterstitialAdGap(seconds)
//   SoundDirector the music source's volume; the running-sound and form-change-sound
//                 sources' volumes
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
  std::function<void(bool)> checkNoInternetPanel = [](bool) {};
  std::function<void(int)> interstitialAdGap = [](int) {};
  // The sound director.
  std::function<void(float)> setBgMusicVolume = [](float) {};
  std::function<void(float)> setSoundFXVolume = [](float) {};

  static SceneHooks& Current() {
    static SceneHooks hooks;
    return hooks;
  }
};

}  // namespace KorvaneMonetization::AdsManagement
