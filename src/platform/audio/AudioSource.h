// A sound player on an object. Play starts its clip from the beginning; a clip that does
// not loop stops by itself once its length has played (playback runs in real time, at
// `pitch` times normal speed, so pausing the game by time scale does not stop sounds; the
// listener's pause does). PlayOneShot fires a clip over whatever is playing without
// changing it: each is recorded for the front-end to play and drain (oldest dropped past
// kMaxPendingOneShots, so a run with no front-end does not grow).
//
// As in the engine: a source that is disabled or on an inactive object cannot play (a
// warning says so), disabling it stops it, and playOnAwake plays the clip each time the
// source becomes active.
// Authored fields: "clip" (a clip name), "volume", "pitch", "loop", "mute", "playOnAwake".
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace Platform {

class AudioSource final : public Component {
 public:
  static constexpr std::size_t kMaxPendingOneShots = 64;
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volume;  // the source's volume times the volume scale, when it was fired
  };

  std::string_view TypeName() const override { return "AudioSource"; }

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Changing the clip stops the one playing, as the engine does.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float v);  // limited to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float p) { pitch_ = p; }
  bool loop() const { return loop_; }
  void SetLoop(bool value) { loop_ = value; }
  bool mute() const { return mute_; }
  void SetMute(bool value) { mute_ = value; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Playing and not paused.
  bool isPlaying() const { return playing_ && !paused_; }
  // Seconds into the clip.
  float time() const { return time_; }
  // How many times Play started the clip, so a front-end notices a restart between polls.
  long playCount() const { return playCount_; }

  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  const std::vector<OneShot>& pendingOneShots() const { return oneShots_; }
  std::vector<OneShot> TakeOneShots();

  // What a front-end plays at: 0 when muted, else volume times the listener's volume.
  float EffectiveVolume() const;

  // Advances playback by `seconds` of real time (the audio system calls it every frame).
  void Advance(float seconds);

  void Reflect(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  bool CanPlay(const char* what) const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  long playCount_ = 0;
  std::vector<OneShot> oneShots_;
  bool tracked_ = false;
};

}  // namespace Platform
