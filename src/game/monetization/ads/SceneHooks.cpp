/*
 * Fills the table of hooks through which the monetization code reaches the level, the main UI and
 * the sound director. Each default lambda captures nothing and looks its object up when called, so
 * a scene change that replaces the object needs no rewiring. Because Current hands out one shared,
 * mutable table, assigning a hook there changes it for every later caller.
 */
#include "game/monetization/ads/SceneHooks.h"

#include "game/level/LevelManager.h"
#include "game/presentation/SoundDirector.h"
#include "game/ui/UIManager.h"

namespace KorvaneMonetization::AdsManagement {

namespace {
void SetVolume(const Platform::Ref<Platform::AudioSource>& source, float volume) {
  // The director can exist while one of its sources is unset, so this check is separate from the
  // one on the director.
  if (source) source->SetVolume(volume);
}
}  // namespace

SceneHooks::SceneHooks() {
  currentPlayerLevel = [] { return LevelManager::currentPlayerLevel; };
  // Without a level this reads false, which holds back the audio-ad countdown and its requests.
  raceInPlay = [] { return LevelManager::instance && LevelManager::instance->currentLevelState == LevelState::InPlay; };
  canPlayAudioAd = [] { return LevelManager::instance && LevelManager::instance->canPlayAudioAd; };
  splashScreenEnded = [] {
    if (UIManager::Instance) UIManager::Instance->SplashScreenEnded();
  };
  setCanPlayParticles = [](bool on) {
    if (UIManager::Instance) UIManager::Instance->canPlayParticles = on;
  };
  setCanPlayFlashTrail = [](bool on) {
    if (UIManager::Instance) UIManager::Instance->canPlayFlashTrail = on;
  };
  setCanShowBg = [](bool on) {
    if (UIManager::Instance) UIManager::Instance->canShowBg = on;
  };
  updateValues = [](int slot) {
    if (UIManager::Instance) UIManager::Instance->UpdateValues(slot);
  };
  setAbTestText = [](int slot, const std::string& text) {
    if (UIManager::Instance) UIManager::Instance->SetAbTestText(slot, text);
  };
  checkNoInternetPanel = [](bool flag) {
    if (UIManager::Instance) UIManager::Instance->CheckNoInternetPanel(flag);
  };
  interstitialAdGap = [](int seconds) {
    if (UIManager::Instance) UIManager::Instance->InterstitialAdGap(seconds);
  };
  setBgMusicVolume = [](float volume) {
    if (SoundDirector::Instance) SetVolume(SoundDirector::Instance->musicAudioSource, volume);
  };
  setSoundFXVolume = [](float volume) {
    // One effects volume drives two sources, and each is skipped on its own if unset.
    if (!SoundDirector::Instance) return;
    SetVolume(SoundDirector::Instance->superHeroRunningAudioSource, volume);
    SetVolume(SoundDirector::Instance->shiftingToSuperHeroAudioSource, volume);
  };
}

}  // namespace KorvaneMonetization::AdsManagement
