/*
 * Loops the sound of a child audio source and mutes it through its volume. Awake must read that
 * volume before Start applies the player's setting, or a muted 0 would be remembered.
 */
#include "game/presentation/TrainSoundHandler.h"

#include "game/ui/UIManager.h"

void TrainSoundHandler::Awake() {
  _audioSource = GetComponentInChildren<Platform::AudioSource>(true);
  if (_audioSource) {
    _audSourceVol = _audioSource->volume();
    _audioSource->SetLoop(true);
    _audioSource->Play();
  }
  Instance = this;
}

void TrainSoundHandler::Start() {
  if (UIManager::Instance) EnableSound(UIManager::Instance->SoundAllowed);
}

void TrainSoundHandler::EnableSound(bool value) {
  if (_audioSource) _audioSource->SetVolume(value ? _audSourceVol : 0);
}

void TrainSoundHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}
