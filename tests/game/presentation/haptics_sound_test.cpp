// Haptics throttling and the sound director's switches.
#include <gtest/gtest.h>

#include "game/data/Prefs.h"
#include "game/presentation/HapticsManager.h"
#include "game/presentation/SoundDirector.h"
#include "game/ui/SimplePanelManager.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"
#include "support/RaceScene.h"

namespace {

// Tests what the player feels and hears: vibrations, sound effects, the hero's running loop, the
// train and the music, along with look-at labels and the shipped sound table. A recording
// vibration service stands in for the device, and the rest is read from the audio sources of a
// built race scene. The settings live on scene.ui: some tests set its fields directly, others go
// through its toggle methods, which also push the change to the sources. Content checks at the end
// use the prefab instead of the fixture.
struct RecordingVibration : Platform::Vibration {
  std::vector<int> calls;
  void Vibrate(int milliseconds) override { calls.push_back(milliseconds); }
};

struct HapticsAndSound : ::testing::Test {
  // Declared before the scene, so it is destroyed after it and outlives whatever might still call
  // it.
  RecordingVibration vibration;
  Tests::RaceScene scene{{SuperHeroType::Boy}};
  void SetUp() override {
    // Registered before Build, so the scene never runs with another vibration service; TearDown
    // withdraws the pointer before the member is destroyed.
    Platform::Services::Set<Platform::Vibration>(&vibration);
    scene.Build();
  }
  void TearDown() override { Platform::Services::Set<Platform::Vibration>(nullptr); }
};

TEST_F(HapticsAndSound, ShortVibrationsCloserThanTheDelayAreDropped) {
  struct Case {
    double gap;
    // The two gaps bracket the delay: at 0.1 s the second call is dropped, at 0.25 s it goes
    // through.
    std::size_t vibrations;
  } cases[] = {{0.1, 1}, {0.25, 2}};
  for (const Case& c : cases) {
    vibration.calls.clear();
    // Lets the throttle of the previous pass run out, so the first call of this pass is accepted.
    scene.driver.RunSeconds(0.5);
    scene.haptics->PlayHaptics(HapticsType::Short, 35);
    scene.driver.RunSeconds(c.gap);
    scene.haptics->PlayHaptics(HapticsType::Short, 35);
    EXPECT_EQ(vibration.calls.size(), c.vibrations) << c.gap;
    EXPECT_EQ(vibration.calls.front(), 35);
  }
}

TEST_F(HapticsAndSound, MediumAndHeavyHaveTheirOwnLengthsAndSettingOffSilencesAll) {
  // Three calls without any time between them. The length passed in counts for Short alone: Medium
  // and Heavy get the same 35 but vibrate for 50 and 60.
  scene.haptics->PlayHaptics(HapticsType::Short, 35);
  scene.haptics->PlayHaptics(HapticsType::Medium, 35);
  scene.haptics->PlayHaptics(HapticsType::Heavy, 35);
  EXPECT_EQ(vibration.calls, (std::vector<int>{35, 50, 60})) << "only short ones are throttled";
  scene.ui->HapticsAllowed = false;
  // Waits past the short delay, so the setting is the one thing that can silence the next call.
  scene.driver.RunSeconds(0.5);
  scene.haptics->PlayHaptics(HapticsType::Medium, 35);
  EXPECT_EQ(vibration.calls.size(), 3u);
}

TEST_F(HapticsAndSound, EffectsFollowTheSoundSettingAndTheSplash) {
  Platform::AudioSource* win = nullptr;
  for (const SoundData& d : scene.sound->soundDatas)
    if (d.soundType == SoundType::WinSound) win = d.audioSource.Get();
  ASSERT_NE(win, nullptr);
  scene.ui->SoundAllowed = false;
  scene.sound->PlaySound(SoundType::WinSound);
  scene.sound->ShiftingToSuperHero(SuperHeroType::Flash);
  EXPECT_FALSE(win->isPlaying());
  EXPECT_FALSE(scene.sound->shiftingToSuperHeroAudioSource->isPlaying());
  scene.ui->SoundAllowed = true;
  // The splash screen blocks effects on its own, even with sound allowed.
  scene.ui->DisplayingSplashScreen = true;
  scene.sound->PlaySound(SoundType::WinSound);
  EXPECT_FALSE(win->isPlaying());
  scene.ui->DisplayingSplashScreen = false;
  scene.sound->PlaySound(SoundType::WinSound);
  EXPECT_TRUE(win->isPlaying());
}

TEST_F(HapticsAndSound, AFormChangeStandingStillPlaysOnlyTheTransformation) {
  // At speed 0 the running loop is prepared, with looping switched on, but not started.
  scene.player->currentSpeed = 0;
  scene.sound->ShiftingToSuperHero(SuperHeroType::Flash);
  EXPECT_TRUE(scene.sound->shiftingToSuperHeroAudioSource->isPlaying());
  EXPECT_FALSE(scene.sound->superHeroRunningAudioSource->isPlaying());
  EXPECT_TRUE(scene.sound->superHeroRunningAudioSource->loop());
  // Muting works through the volume. The authored level is kept in _superHeroRunningAS_vol and put
  // back when sound returns.
  scene.sound->EnableSuperHeroSound(false);
  EXPECT_EQ(scene.sound->superHeroRunningAudioSource->volume(), 0);
  scene.sound->EnableSuperHeroSound(true);
  EXPECT_EQ(scene.sound->superHeroRunningAudioSource->volume(), scene.sound->_superHeroRunningAS_vol);
}

}  // namespace

#include "game/presentation/LookAtAssigner.h"
#include "game/presentation/TrainSoundHandler.h"
#include "platform/render/LookAtConstraint.h"

namespace {

TEST_F(HapticsAndSound, TheTrainLoopStartsAtOnceAndFollowsTheSoundSetting) {
  scene.ui->SoundAllowed = false;
  Platform::GameObject* train = scene.engine.CreateObject("Train");
  // Kept inactive while it is put together, so the handler wakes up with its source, clip and
  // volume in place.
  train->SetActive(false);
  auto* source = scene.engine.CreateObject("Sound", &train->transform())->AddComponent<Platform::AudioSource>();
  source->SetVolume(0.6f);
  source->SetPlayOnAwake(false);  // as the train segment authors it: the handler starts it
  source->SetClip(std::make_shared<Platform::AudioClip>("TrainLoop", 4.0f));
  auto* handler = train->AddComponent<TrainSoundHandler>();
  train->SetActive(true);
  // Checked before any step has run: activation alone has to start the loop.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop());
  EXPECT_EQ(TrainSoundHandler::Instance, handler);
  scene.driver.Step();
  // The loop is muted by volume, so the handler must have remembered 0.6 to restore it below.
  EXPECT_EQ(source->volume(), 0) << "sound is off";
  handler->EnableSound(true);
  EXPECT_FLOAT_EQ(source->volume(), 0.6f);
}

TEST_F(HapticsAndSound, LabelsTurnTowardsTheCameraAMomentAfterTheyAppear) {
  Platform::GameObject* camera = scene.engine.CreateObject("Camera");
  camera->SetTag("MainCamera");
  Platform::GameObject* label = scene.engine.CreateObject("Label");
  auto* constraint = label->AddComponent<Platform::LookAtConstraint>();
  label->AddComponent<LookAtAssigner>();
  // The source is assigned after a delay of less than 0.6 s, not when the component is added.
  EXPECT_EQ(constraint->sourceCount(), 0);
  scene.driver.RunSeconds(0.6);
  EXPECT_EQ(constraint->sourceCount(), 1);
  EXPECT_TRUE(constraint->constraintActive());
  EXPECT_EQ(label->GetComponent<LookAtAssigner>(), nullptr) << "it removes itself";
}

// The settings switches reach the sources they govern, and a paused panel stops the running loop.
TEST_F(HapticsAndSound, TheSwitchesMuteTheHeroSourcesTheTrainAndTheMusicAndAPauseStopsTheLoop) {
  Platform::GameObject* train = scene.engine.CreateObject("Train");
  auto* source = scene.engine.CreateObject("Sound", &train->transform())->AddComponent<Platform::AudioSource>();
  source->SetVolume(0.6f);
  auto* handler = train->AddComponent<TrainSoundHandler>();
  scene.driver.Step();
  handler->EnableSound(true);
  // The toggles flip the stored value, so both start as on: the first call then switches off and
  // the second back on.
  AddOns::Prefs::SetSoundsToggle(true);
  AddOns::Prefs::SetMusicToggle(true);
  SoundDirector& sound = *scene.sound;
  // If the scene's director has no music source, one is added by hand, together with the level
  // that the toggle should restore.
  if (!sound.musicAudioSource) {
    sound.musicAudioSource = scene.engine.CreateObject("Music")->AddComponent<Platform::AudioSource>();
    sound._musicVol = 0.8f;
  }

  scene.ui->SoundToggle(nullptr);
  EXPECT_FALSE(AddOns::Prefs::SoundsToggle());
  EXPECT_EQ(sound.shiftingToSuperHeroAudioSource->volume(), 0);
  EXPECT_EQ(sound.superHeroRunningAudioSource->volume(), 0);
  EXPECT_EQ(source->volume(), 0);
  scene.ui->SoundToggle(nullptr);
  EXPECT_EQ(sound.superHeroRunningAudioSource->volume(), sound._superHeroRunningAS_vol);
  EXPECT_FLOAT_EQ(source->volume(), 0.6f);

  scene.ui->MusicToggle(nullptr);
  EXPECT_EQ(sound.musicAudioSource->volume(), 0);
  scene.ui->MusicToggle(nullptr);
  EXPECT_EQ(sound.musicAudioSource->volume(), sound._musicVol);

  // Started by hand, as no race is running here that would start it; otherwise the check after the
  // pause would pass without proving anything.
  sound.superHeroRunningAudioSource->Play();
  auto* panel = scene.engine.CreateObject("Panel")->AddComponent<SimplePanelManager>();
  panel->SetPauseGame(true);
  EXPECT_FALSE(sound.superHeroRunningAudioSource->isPlaying());
  EXPECT_EQ(Platform::Time::timeScale(), 0);
  // Unpausing also puts the global time scale back to 1, which later tests in the same process
  // depend on.
  panel->SetPauseGame(false);
  EXPECT_EQ(Platform::Time::timeScale(), 1);
}


// The shipped sound table: one source per effect kind holding the clip of its name, and both
// clips of every form in form order.
TEST(SoundContent, EveryEffectAndFormHasItsClips) {
  Tests::RaceScene scene({SuperHeroType::Boy});
  const Platform::Prefab* prefab = Tests::ShippedContent().GetPrefab("SoundDirector");
  ASSERT_NE(prefab, nullptr);
  auto* sound = prefab->Instantiate()->GetComponent<SoundDirector>();
  ASSERT_NE(sound, nullptr);
  // Walks the enum instead of the table, so a new effect kind without an entry fails here. Where a
  // kind appears twice, the first entry is the one checked.
  for (SoundType type : EnumTraits<SoundType>::values) {
    const SoundData* data = nullptr;
    for (const SoundData& d : sound->soundDatas)
      if (d.soundType == type && !data) data = &d;
    ASSERT_NE(data, nullptr) << EnumName(type);
    ASSERT_TRUE(data->audioSource && data->audioSource->clip()) << EnumName(type);
    EXPECT_EQ(data->audioSource->clip()->name(), EnumName(type));
  }
  ASSERT_EQ(sound->superHeroSoundDatas.size(), static_cast<std::size_t>(kSuperHeroCount));
  for (std::size_t k = 0; k < sound->superHeroSoundDatas.size(); ++k) {
    const SuperHeroSoundData& d = sound->superHeroSoundDatas[k];
    // An entry's position has to equal the enum value of its form, which keeps the list in form
    // order.
    EXPECT_EQ(static_cast<std::size_t>(d.superHeroType), k);
    ASSERT_TRUE(d.shiftingAudioClip && d.runningAudioClip) << k;
    // The running clip is named after its form, such as "FlashRun" for Flash.
    EXPECT_EQ(d.runningAudioClip->name(), std::string(EnumName(d.superHeroType)) + "Run");
  }
  EXPECT_TRUE(sound->musicAudioSource && sound->musicAudioSource->loop());
}

}  // namespace
