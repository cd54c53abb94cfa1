// The game's audio: a table of one-shot effects played by kind, and the two sources of the
// player's hero form (the transformation sound, played once at a form change, and the running
// sound, looped while the racer moves), each chosen per form. Reached through
// SoundDirector::Instance; it lives across scene loads, and a second copy removes itself.
// Effects obey the player's sound setting held by the main interface, and stay silent while
// the start-up splash shows.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EnumTraits.h"

class UIManager;

// clang-format off
#define CAPELINE_SOUND_TYPES(X, T)                                                               \
  X(T, TapSound, 0) X(T, WinSound, 1) X(T, HvacDestroy, 2) X(T, EnemyHit, 3) X(T, CarDestroy, 4) \
  X(T, TankDestroy, 5) X(T, SharkSwimming, 6) X(T, BatmanGlider, 7) X(T, RockDestroy, 8)         \
  X(T, FailSound, 9) X(T, CashCollection, 10)
// clang-format on
CAPELINE_ENUM(SoundType, CAPELINE_SOUND_TYPES)

// One effect: the source that holds it.
struct SoundData {
  SoundType soundType = SoundType::TapSound;
  Platform::Ref<Platform::AudioSource> audioSource;

  void Reflect(Platform::FieldReader& f);
};

// The two sounds of one hero form.
struct SuperHeroSoundData {
  SuperHeroType superHeroType = SuperHeroType::Boy;
  std::shared_ptr<Platform::AudioClip> shiftingAudioClip;
  std::shared_ptr<Platform::AudioClip> runningAudioClip;
  float shiftingVolume = 1;
  float runningVolume = 1;

  // Clips are named by text ("runningAudioClip": "BoyRun").
  void Reflect(Platform::FieldReader& f);
};

class SoundDirector : public Platform::Behaviour {
 public:
  static inline SoundDirector* Instance = nullptr;

  Platform::Ref<Platform::AudioSource> musicAudioSource;  // looping background music
  Platform::Ref<Platform::AudioSource> shiftingToSuperHeroAudioSource;
  Platform::Ref<Platform::AudioSource> superHeroRunningAudioSource;
  std::vector<SoundData> soundDatas;
  std::vector<SuperHeroSoundData> superHeroSoundDatas;  // entry k belongs to form value k
  std::shared_ptr<Platform::AudioClip> batmanGliderAudioClip;
  std::shared_ptr<Platform::AudioClip> sharkSwimming;
  std::shared_ptr<Platform::AudioClip> superHeroSwimming;
  Platform::Ref<UIManager> uIManager;
  // The three sources' authored volumes, remembered at creation.
  float _musicVol = 1, _shiftingToSuperHeroAS_vol = 1, _superHeroRunningAS_vol = 1;

  // Plays the first effect of this kind; nothing when sound is off or the splash shows.
  void PlaySound(SoundType type);
  // The player changed form: stop both hero sources, load the form's two sounds, play the
  // transformation sound and, while the racer moves, the running loop.
  void ShiftingToSuperHero(SuperHeroType form);
  void StopSuperHeroSounds();
  // Starts the running loop (while the player's racer runs) or stops it.
  void SuperHeroSounds(bool value);
  // Mutes (false) or restores the music.
  void EnableMusic(bool value);
  // Mutes (false) or restores both hero-form sources.
  void EnableSuperHeroSound(bool value);

  std::string_view TypeName() const override { return "SoundDirector"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The main interface; taken again after a scene load replaced the one taken at first frame.
  UIManager* CurrentUi();
  bool SoundAllowed();
};
