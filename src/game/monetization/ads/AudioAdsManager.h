// AudioAdsManager: short audio ads during races for players in the audio-ads experiment.
//
// The first ad of the run is asked for at each race start until one has played (or its
// request failed); after that a countdown of first-half race time asks again
// AudioAdTriggerDuration seconds after every finished or failed ad, retrying every 2.5 s while
// the player is in the first half of the course. While an ad plays the music and effects are
// at half volume (each only when its setting is on). Shown and completed audio impressions go
// to the events tracker. Result codes outside the service's tables change nothing.
//
// The race state and the sound director come through SceneHooks.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/services/Ads.h"

namespace KorvaneMonetization::AdsManagement {

class AudioAdsManager final : public Platform::Behaviour {
 public:
  // The service's wire codes.
  enum RequestResult { RequestFinished = 1, NoAdAvailable = 2, VolumeNotAudible = 3, RequestFailed = 4, FrequencyCapReached = 5 };
  enum PlaybackResult { PlaybackFinished = 0, Skipped = 1, Stopped = 2, Canceled = 3, PlaybackFailed = 4 };
  static constexpr float FirstGapSeconds = 1.5f;
  static constexpr float RetrySeconds = 2.5f;
  static constexpr float PlayingVolume = 0.5f;

  static inline AudioAdsManager* Instance = nullptr;

  int AudioAdTriggerDuration = 20;
  float adGapTimer = 0;
  bool adsGapOver = false;
  bool isFirstAudioAdPlayed = false;
  bool isUsingAudioMob = false;
  int firstAdCallingCount = 0;

  // A race has been set up.
  void Starting();
  void OnAbTestCompleted();
  void SetBgMusicVolume(float volume);
  void SetSoundFXVolume(float volume);

  bool isAdCurrentlyPlaying() const { return _isAdCurrentlyPlaying; }

  std::string_view TypeName() const override { return "AudioAdsManager"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Platform::Routine FirstAdRoutine();
  Platform::Routine RetryRoutine();
  void StopRetry();
  void Request();
  void PlaybackStarted(const Platform::AudioAd& ad);
  void PlaybackCompleted(int result);
  void RequestCompleted(int result);
  void RestoreVolumes();
  void AdEnded();
  void ResetGap();
  bool ExperimentOn() const;

  Platform::RoutineHandle adsTimerRoutine;
  bool _isAdCurrentlyPlaying = false;
  double _estimatedRevenue = 0;
  int _abTestListener = 0;
  bool _subscribed = false;
};

}  // namespace KorvaneMonetization::AdsManagement
