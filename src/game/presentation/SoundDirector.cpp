/*
 * Plays one-shot effects from a table and drives the two audio sources of the hero form. Awake
 * records the authored source volumes, which the Enable methods need to undo a mute. PlaySound and
 * ShiftingToSuperHero first ask SoundAllowed, which looks up the interface again if the held
 * reference has gone empty.
 */
#include "game/presentation/SoundDirector.h"

#include "game/racers/SuperHeroController.h"
#include "game/ui/UIManager.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"

void SoundData::Reflect(Platform::FieldReader& f) { f("soundType", soundType)("audioSource", audioSource); }

void SuperHeroSoundData::Reflect(Platform::FieldReader& f) {
  f("superHeroType", superHeroType)("shiftingVolume", shiftingVolume)("runningVolume", runningVolume);
  Platform::AudioClipLibrary().Read(f, "shiftingAudioClip", shiftingAudioClip);
  Platform::AudioClipLibrary().Read(f, "runningAudioClip", runningAudioClip);
}

void SoundDirector::Reflect(Platform::FieldReader& f) {
  f("musicAudioSource", musicAudioSource)("shiftingToSuperHeroAudioSource", shiftingToSuperHeroAudioSource)(
      "superHeroRunningAudioSource", superHeroRunningAudioSource)("soundDatas", soundDatas)(
      "superHeroSoundDatas", superHeroSoundDatas);
  Platform::AudioClipLibrary().Read(f, "batmanGliderAudioClip", batmanGliderAudioClip);
  Platform::AudioClipLibrary().Read(f, "sharkSwimming", sharkSwimming);
  Platform::AudioClipLibrary().Read(f, "superHeroSwimming", superHeroSwimming);
}

void SoundDirector::Awake() {
  if (Instance && Instance != this) {
    Platform::Destroy(&gameObject());
    return;
  }
  Instance = this;
  Platform::DontDestroyOnLoad(&gameObject());
  if (musicAudioSource) {
    // Read before anything mutes the source, because EnableMusic(false) overwrites the volume with
    // 0.
    _musicVol = musicAudioSource->volume();
    musicAudioSource->SetLoop(true);
  }
  if (shiftingToSuperHeroAudioSource) _shiftingToSuperHeroAS_vol = shiftingToSuperHeroAudioSource->volume();
  if (superHeroRunningAudioSource) _superHeroRunningAS_vol = superHeroRunningAudioSource->volume();
}

void SoundDirector::Start() { uIManager = UIManager::Instance; }

void SoundDirector::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

UIManager* SoundDirector::CurrentUi() {
  if (!uIManager) uIManager = UIManager::Instance;
  return uIManager.Get();
}

bool SoundDirector::SoundAllowed() {
  UIManager* ui = CurrentUi();
  // Without an interface the answer is no, so effects stay silent until one exists.
  return ui && ui->SoundAllowed;
}

void SoundDirector::PlaySound(SoundType type) {
  // uIManager can be used here because SoundAllowed has just refreshed it and returns true only
  // when it is set.
  if (!SoundAllowed() || uIManager->DisplayingSplashScreen) return;
  for (const SoundData& data : soundDatas) {
    if (data.soundType != type) continue;
    if (data.audioSource) data.audioSource->Play();
    // The first entry of the kind ends the search even when it has no source.
    return;
  }
}

void SoundDirector::ShiftingToSuperHero(SuperHeroType form) {
  if (!SoundAllowed()) return;
  // Both sources stop before the table lookup, so a form without an entry leaves silence, not the
  // previous form's loop.
  if (shiftingToSuperHeroAudioSource) shiftingToSuperHeroAudioSource->Stop();
  if (superHeroRunningAudioSource) superHeroRunningAudioSource->Stop();
  // The entry is picked by position, not by its superHeroType, so the table order must follow the
  // enum values. A negative value would become a huge index and be rejected.
  auto index = static_cast<std::size_t>(form);
  if (index >= superHeroSoundDatas.size()) return;
  const SuperHeroSoundData& data = superHeroSoundDatas[index];
  if (auto* shifting = shiftingToSuperHeroAudioSource.Get()) {
    shifting->SetClip(data.shiftingAudioClip);
    shifting->SetVolume(data.shiftingVolume);
    shifting->SetLoop(false);
    if (data.shiftingAudioClip) shifting->Play();
  }
  if (auto* running = superHeroRunningAudioSource.Get()) {
    running->SetClip(data.runningAudioClip);
    running->SetVolume(data.runningVolume);
    running->SetLoop(true);
    auto* player = TX::Structure::SuperHeroController::PlayerController;
    // For a standing racer the loop is loaded but not started; SuperHeroSounds(true) can start it
    // later.
    if (data.runningAudioClip && player && player->currentSpeed != 0) running->Play();
  }
}

void SoundDirector::StopSuperHeroSounds() {
  if (shiftingToSuperHeroAudioSource) shiftingToSuperHeroAudioSource->Stop();
  if (superHeroRunningAudioSource) superHeroRunningAudioSource->Stop();
}

void SoundDirector::SuperHeroSounds(bool value) {
  if (!superHeroRunningAudioSource) return;
  auto* player = TX::Structure::SuperHeroController::PlayerController;
  // A request to start also stops the loop when there is no player or it is not initialized.
  if (value && player && player->isInitialized) superHeroRunningAudioSource->Play();
  else superHeroRunningAudioSource->Stop();
}

void SoundDirector::EnableMusic(bool value) {
  // Muting only sets the volume to 0; the source is not stopped, so unmuting does not restart the
  // track.
  if (musicAudioSource) musicAudioSource->SetVolume(value ? _musicVol : 0);
}

void SoundDirector::EnableSuperHeroSound(bool value) {
  if (shiftingToSuperHeroAudioSource) shiftingToSuperHeroAudioSource->SetVolume(value ? _shiftingToSuperHeroAS_vol : 0);
  if (superHeroRunningAudioSource) superHeroRunningAudioSource->SetVolume(value ? _superHeroRunningAS_vol : 0);
}
