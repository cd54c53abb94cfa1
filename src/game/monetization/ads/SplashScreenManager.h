// The splash screen of the launch and the loading screen between scenes.
//
// Both fill a bar that slides from its start position to 0: fast (twice the base rate) up to
// slowDownAtFill, then at a quarter of that, over a base time of splashTime; a splash asked to
// fill at once (an app-open ad came up over it) goes 15 times faster until 0.925. Only a screen
// made within the first 3 s of game time is the launch one; a splash made later ends at once,
// and a loading screen at launch ends at once (the splash covers it).
//
// The splash ends by telling the main UI (SceneHooks::splashScreenEnded); the loading screen
// can show an MREC while it fills and hides it at the end, which brings the banner back.
#pragma once

#include "platform/content/AuthoredEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

namespace KorvaneMonetization::AdsManagement {

// The fill shared by both screens.
class FillingScreen : public Platform::Behaviour {
 public:
  static constexpr double LaunchSeconds = 3;
  static constexpr float FastFillUntil = 0.925f;
  static constexpr float FastFillFactor = 15;

  Platform::Ref<Platform::RectTransform> loadingFillRT;
  float splashTime = 7;
  float editorSplashTime = 1.5f;  // not used on the device
  float slowDownAtFill = 0.7f;

  float lastFill() const { return _lastFill; }

 protected:
  void ReflectFill(Platform::FieldReader& f);
  // Creation: remembers the bar's start and whether this is the launch.
  void BeginFill();
  void BringToFront();
  // One frame of filling; true once full.
  bool StepFill();

  float _startingFillXPos = 0;
  float _lastFill = 0;
  bool _fillImmediately = false;
  bool _firstTimeLoad = false;
};

class SplashScreenManager final : public FillingScreen {
 public:
  static inline SplashScreenManager* _instance = nullptr;
  static inline bool isLoading = false;

  bool invokeSplashScreenEndedOnSceneLoad = false;
  Platform::AuthoredEvent onSplashScreenEnded;

  // Speeds the live splash up; an engine error when there is none.
  static void FillImmediately();
  // A sample listener for onSplashScreenEnded.
  void SplashScreenEndedExample();

  std::string_view TypeName() const override { return "SplashScreenManager"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void End();
  bool _ended = false;
};

class MrecLoadingScreen final : public FillingScreen {
 public:
  static inline MrecLoadingScreen* _instance = nullptr;
  static inline bool isLoading = false;

  bool invokeScreenEndFirstTime = false;
  bool showMrec = false;
  Platform::AuthoredEvent onLoadingScreenEnded;

  std::string_view TypeName() const override { return "MrecLoadingScreen"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void End();
  bool _mrecShown = false;
  bool _ended = false;
};

}  // namespace KorvaneMonetization::AdsManagement
