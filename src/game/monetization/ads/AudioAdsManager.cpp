/*
 * Asks the audio-ad service for short ads during a race, spaces them with a countdown and lowers
 * the game's sound while one plays. Starting arms each race and, until a first ad counts as
 * played, launches FirstAdRoutine; after that Update runs adGapTimer down and hands over to
 * RetryRoutine. The service answers through the callbacks wired in Start, and those answers
 * restore the volumes and rearm the gap through AdEnded. isFirstAudioAdPlayed decides which of the
 * two paths is active, and adsGapOver keeps Update from starting another retry loop for the same
 * gap.
 */
#include "game/monetization/ads/AudioAdsManager.h"

#include "game/data/Prefs.h"
#include "game/monetization/ads/SceneHooks.h"
#include "game/monetization/events/ABTester.h"
#include "game/monetization/events/EventsTracker.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentInstance.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace KorvaneMonetization::AdsManagement {

namespace {

using AddOns::Prefs;
using EventsTracking::ABTester;

Platform::AudioAdService& Service() { return Platform::Services::Get<Platform::AudioAdService>(); }
SceneHooks& Hooks() { return SceneHooks::Current(); }

void Track(EventsTracking::AdsImpressionStatusType status, double revenue) {
  if (auto* tracker = EventsTracking::EventsTracker::Instance) {
    tracker->TrackAdImpressionStatus(status, AdType::Audio, EventsTracking::AdCallLocation::Auto, revenue, "AudioMob", "");
  }
}

}  // namespace

bool AudioAdsManager::ExperimentOn() const { return Prefs::ABTest_AudioAds(); }

void AudioAdsManager::Reflect(Platform::FieldReader& f) { f("AudioAdTriggerDuration", AudioAdTriggerDuration); }

void AudioAdsManager::Awake() {
  if (!Platform::KeepFirstInstance(Instance, *this)) return;
}

void AudioAdsManager::OnEnable() {
  // The stored choice is read before subscribing, so an experiment pass that finished earlier
  // still counts. Handle 0 means no listener, which keeps a repeated enable from adding a second
  // one.
  OnAbTestCompleted();
  if (!_abTestListener) _abTestListener = ABTester::OnABTestCompleted.Add([this] { OnAbTestCompleted(); });
}

void AudioAdsManager::OnDisable() {
  if (_abTestListener) ABTester::OnABTestCompleted.Remove(_abTestListener);
  _abTestListener = 0;
}

void AudioAdsManager::OnAbTestCompleted() { isUsingAudioMob = Prefs::ABTest_AudioAds(); }

void AudioAdsManager::Start() {
  if (Instance != this || !isUsingAudioMob) return;
  Platform::AudioAdService& service = Service();
  service.Activate();
  service.OnAdRequestCompleted = [this](int result, const Platform::AudioAd*) { RequestCompleted(result); };
  service.OnAdPlaybackStarted = [this](const Platform::AudioAd& ad) { PlaybackStarted(ad); };
  service.OnAdPlaybackCompleted = [this](int result) { PlaybackCompleted(result); };
  _subscribed = true;
}

void AudioAdsManager::OnDestroy() {
  // The callbacks capture this, so the owner must take them out of the service before it goes. A
  // duplicate leaves here and so cannot clear the live manager's callbacks or Instance.
  if (Instance != this) return;
  if (_subscribed) {
    Platform::AudioAdService& service = Service();
    service.OnAdRequestCompleted = nullptr;
    service.OnAdPlaybackStarted = nullptr;
    service.OnAdPlaybackCompleted = nullptr;
  }
  Instance = nullptr;
}

void AudioAdsManager::SetBgMusicVolume(float volume) { Hooks().setBgMusicVolume(volume); }
void AudioAdsManager::SetSoundFXVolume(float volume) { Hooks().setSoundFXVolume(volume); }

void AudioAdsManager::Starting() {
  bool on = ExperimentOn();
  Platform::Log::Info(std::string("AudioAdsTesting- Pref Value Starting :") + (on ? "True" : "False"));
  if (!on) return;
  OnAbTestCompleted();
  if (isUsingAudioMob) Service().Activate();
  // Once a first ad has played, this is the value Update counts down, so a new race waits 1.5 s
  // rather than the usual 20 s default.
  adGapTimer = FirstGapSeconds;
  adsGapOver = false;
  if (!isFirstAudioAdPlayed && isUsingAudioMob) StartCoroutine(FirstAdRoutine());
}

void AudioAdsManager::Request() {
  if (isUsingAudioMob && Service().IsDeviceVolumeAudible()) Service().RequestAndPlayAd();
}

Platform::Routine AudioAdsManager::FirstAdRoutine() {
  if (!ExperimentOn()) co_await Platform::NextFrame();
  if (isFirstAudioAdPlayed) co_return;
  // The very first call waits 0 s, later ones 1.5 s. The count rises even when Request then asks
  // for nothing because the device volume is inaudible.
  co_await Platform::WaitForSeconds(firstAdCallingCount == 0 ? 0.0 : FirstGapSeconds);
  ++firstAdCallingCount;
  Request();
}

void AudioAdsManager::Update() {
  SceneHooks& hooks = Hooks();
  // The countdown stands still in these cases, so the gap measures eligible race time and not
  // wall-clock time.
  if (!ExperimentOn() || !isFirstAudioAdPlayed || _isAdCurrentlyPlaying || !hooks.raceInPlay() ||
      !hooks.canPlayAudioAd() || adsGapOver) {
    return;
  }
  float before = adGapTimer;
  adGapTimer -= Platform::Time::deltaTime();
  // As the interstitial gap: a frame that carries the countdown past the whole window counts.
  if (adGapTimer > 0 || before <= -1) return;
  StopRetry();
  adsGapOver = true;
  adsTimerRoutine = StartCoroutine(RetryRoutine());
}

Platform::Routine AudioAdsManager::RetryRoutine() {
  if (!ExperimentOn()) co_await Platform::NextFrame();
  SceneHooks& hooks = Hooks();
  while (isFirstAudioAdPlayed && hooks.canPlayAudioAd()) {
    // The wait comes before the request, so a 20 s gap leads to its first request after about 22.5
    // s. Conditions may change during the wait and are therefore checked again after it.
    co_await Platform::WaitForSeconds(RetrySeconds);
    if (hooks.raceInPlay() && !_isAdCurrentlyPlaying && hooks.canPlayAudioAd()) Request();
  }
}

void AudioAdsManager::StopRetry() {
  if (adsTimerRoutine) StopCoroutine(adsTimerRoutine);
  adsTimerRoutine = {};
}

void AudioAdsManager::PlaybackStarted(const Platform::AudioAd& ad) {
  if (!ExperimentOn()) return;
  isFirstAudioAdPlayed = true;
  _isAdCurrentlyPlaying = true;
  if (Prefs::SoundsToggle()) SetSoundFXVolume(PlayingVolume);
  if (Prefs::MusicToggle()) SetBgMusicVolume(PlayingVolume);
  StopRetry();
  // Kept because the completion callback carries only a result code, and the Complete event needs
  // the same amount.
  _estimatedRevenue = ad.estimatedRevenue;
  Track(EventsTracking::AdsImpressionStatusType::Show, _estimatedRevenue);
}

void AudioAdsManager::RestoreVolumes() {
  _isAdCurrentlyPlaying = false;
  if (Prefs::SoundsToggle()) SetSoundFXVolume(1);
  if (Prefs::MusicToggle()) SetBgMusicVolume(1);
}

// After an ad (or a failed first request): the first one counts as played, later ones expire
// the gap, and the gap then starts again.
void AudioAdsManager::AdEnded() {
  if (isFirstAudioAdPlayed) {
    // While the experiment is on, ResetGap replaces both values at once with false and the full
    // duration.
    adsGapOver = true;
    adGapTimer = -2;
  } else {
    isFirstAudioAdPlayed = true;
  }
  ResetGap();
}

void AudioAdsManager::ResetGap() {
  if (!ExperimentOn()) return;
  adsGapOver = false;
  adGapTimer = static_cast<float>(AudioAdTriggerDuration);
}

void AudioAdsManager::PlaybackCompleted(int result) {
  if (!ExperimentOn()) return;
  switch (result) {
    case PlaybackFinished:
    case Skipped:
    case Stopped:
    case Canceled:
      RestoreVolumes();
      AdEnded();
      if (result == PlaybackFinished) Track(EventsTracking::AdsImpressionStatusType::Complete, _estimatedRevenue);
      return;
    case PlaybackFailed:
      RestoreVolumes();
      // A failure outside the eligible part of a race leaves the gap and the first-ad flag alone,
      // so a first ad still owed is asked for again at the next Starting.
      if (Hooks().raceInPlay() && Hooks().canPlayAudioAd()) AdEnded();
      return;
    default: return;
  }
}

void AudioAdsManager::RequestCompleted(int result) {
  if (!ExperimentOn()) return;
  switch (result) {
    case RequestFinished: RestoreVolumes(); return;
    case NoAdAvailable:
    case VolumeNotAudible:
    case RequestFailed:
    case FrequencyCapReached:
      RestoreVolumes();
      if (Hooks().raceInPlay() && Hooks().canPlayAudioAd()) AdEnded();
      return;
    default: return;
  }
}

}  // namespace KorvaneMonetization::AdsManagement
