// The looping sound of a train segment. It starts when the segment is created and follows the
// player's sound setting; TrainSoundHandler::Instance is the latest one made.
#pragma once

#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

class TrainSoundHandler : public Platform::Behaviour {
 public:
  static inline TrainSoundHandler* Instance = nullptr;

  Platform::Ref<Platform::AudioSource> _audioSource;
  float _audSourceVol = 1;

  // Restores the remembered volume (true) or mutes it.
  void EnableSound(bool value);

  std::string_view TypeName() const override { return "TrainSoundHandler"; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
