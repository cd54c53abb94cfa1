// What the monetization components need from the level run, the main UI and the sound
// director. By default each hook calls the scene's object directly (LevelManager::instance,
// UIManager::Instance, SoundDirector::Instance) and does nothing while that object is absent
// (the level then reads 1 and no race is in play). The hooks stay replaceable because the ads
// tests run the ads manager, the splash, the audio ads and the experiments without a level,
// a UI tree or a sound director and script what those would answer.
//
// Default wiring:
//   LevelManager  currentPlayerLevel, currentLevelState == InPlay, canPlayAudioAd
//   UIManager     SplashScreenEnded(), canPlayParticles, canPlayFlashTrail, canShowBg,
//                 UpdateValues(i), abTestTexts[i] text, CheckNoInternetPanel(flag),
//                 InterstitialAdGap(seconds)
//   SoundDirector the music source's volume; the running-sound and form-change-sound
//                 sources' volumes
#pragma once

#include <functional>
#include <string>

namespace KorvaneMonetization::AdsManagement {

struct SceneHooks {
  SceneHooks();

  // The level run.
  std::function<int()> currentPlayerLevel;
  std::function<bool()> raceInPlay;
  std::function<bool()> canPlayAudioAd;
  // The main UI.
  std::function<void()> splashScreenEnded;
  std::function<void(bool)> setCanPlayParticles;
  std::function<void(bool)> setCanPlayFlashTrail;
  std::function<void(bool)> setCanShowBg;
  std::function<void(int)> updateValues;
  std::function<void(int, const std::string&)> setAbTestText;
  std::function<void(bool)> checkNoInternetPanel;
  std::function<void(int)> interstitialAdGap;
  // The sound director.
  std::function<void(float)> setBgMusicVolume;
  std::function<void(float)> setSoundFXVolume;

  static SceneHooks& Current() {
    static SceneHooks hooks;
    return hooks;
  }
};

}  // namespace KorvaneMonetization::AdsManagement
