/*
 * Runs the two screens that cover loading, each driven by the same fill arithmetic. Awake records
 * the bar's start and claims the static _instance, Start either ends the screen at once or brings
 * it to the front, and Update steps the fill until End fires the events and destroys the object.
 * BeginFill must run before Start, which relies on the launch flag it sets.
 */
#include "game/monetization/ads/SplashScreenManager.h"

#include <algorithm>

#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/SceneHooks.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace KorvaneMonetization::AdsManagement {

// --- the fill ---------------------------------------------------------------------------

void FillingScreen::ReflectFill(Platform::FieldReader& f) {
  f("loadingFillRT", loadingFillRT)("splashTime", splashTime)("editorSplashTime", editorSplashTime);
  f("slowDownAtFill", slowDownAtFill);
}

void FillingScreen::BeginFill() {
  _startingFillXPos = loadingFillRT ? loadingFillRT->anchoredPosition().x : 0;
  _fillImmediately = false;
  _firstTimeLoad = Platform::Time::time() < LaunchSeconds;
}

// Drawn last among its siblings, so over them.
void FillingScreen::BringToFront() {
  Platform::Transform* parent = transform().parent();
  if (parent) transform().SetSiblingIndex(parent->childCount() - 1);
}

bool FillingScreen::StepFill() {
  // The rate depends on the fill before this step. With the defaults, 0 to 0.7 takes 0.7 * 7 / 2 =
  // 2.45 s and the rest 0.3 * 7 / 0.5 = 4.2 s, about 6.65 s in all.
  float step = Platform::Time::deltaTime() / splashTime * (_lastFill > slowDownAtFill ? 0.5f : 2.0f);
  // The factor multiplies whichever rate applies: 30 times base up to 0.7, then 7.5 times up to
  // 0.925. The last stretch runs at the normal slow rate and takes about 1 s.
  if (_fillImmediately && _lastFill < FastFillUntil) step *= FastFillFactor;
  _lastFill += step;
  if (loadingFillRT) {
    // _lastFill may overshoot 1, so the clamp stops the bar at 0. From a start of -400, a fill of
    // 0.25 puts it at -300. Without a bar the fill still advances and the screen still ends.
    float fill = std::clamp(_lastFill, 0.0f, 1.0f);
    loadingFillRT->SetAnchoredPosition({_startingFillXPos + (0 - _startingFillXPos) * fill, 0});
  }
  return _lastFill >= 1;
}

// --- splash -----------------------------------------------------------------------------

void SplashScreenManager::Reflect(Platform::FieldReader& f) {
  ReflectFill(f);
  f("invokeSplashScreenEndedOnSceneLoad", invokeSplashScreenEndedOnSceneLoad)("onSplashScreenEnded", onSplashScreenEnded);
}

void SplashScreenManager::Awake() {
  RegisterCall("SplashScreenEndedExample", [this] { SplashScreenEndedExample(); });
  BeginFill();
  _instance = this;
  isLoading = true;
}

void SplashScreenManager::Start() {
  if (!_firstTimeLoad) {
    End();
    return;
  }
  BringToFront();
}

void SplashScreenManager::Update() {
  if (isLoading && _instance == this && !_ended && StepFill()) End();
}

void SplashScreenManager::FillImmediately() {
  if (!_instance) {
    Platform::Log::Error("Splash Screen Instance was not found");
    return;
  }
  _instance->_fillImmediately = true;
}

void SplashScreenManager::SplashScreenEndedExample() { Platform::Log::Info("Splash Screen Ended"); }

// The static state is cleared before the listeners run, so they already see isLoading as false.
// The authored event is skipped for a later splash unless its flag is set, but the main UI is told
// either way.
void SplashScreenManager::End() {
  _ended = true;
  isLoading = false;
  _instance = nullptr;
  if (_firstTimeLoad || invokeSplashScreenEndedOnSceneLoad) onSplashScreenEnded.Invoke();
  SceneHooks::Current().splashScreenEnded();
  Platform::Destroy(&gameObject());
}

void SplashScreenManager::OnDestroy() {
  // After End this no longer matches and nothing happens. It matters when the object is removed
  // mid-fill, and it leaves a newer splash's state untouched.
  if (_instance != this) return;
  _instance = nullptr;
  isLoading = false;
}

// --- loading screen ---------------------------------------------------------------------

void MrecLoadingScreen::Reflect(Platform::FieldReader& f) {
  ReflectFill(f);
  f("invokeScreenEndFirstTime", invokeScreenEndFirstTime)("showMrec", showMrec);
  f("onLoadingScreenEnded", onLoadingScreenEnded);
}

void MrecLoadingScreen::Awake() {
  BeginFill();
  _instance = this;
  isLoading = true;
}

void MrecLoadingScreen::Start() {
  _mrecShown = false;
  if (_firstTimeLoad) {
    End();
    return;
  }
  BringToFront();
  if (showMrec && AdsManager::Instance) {
    _mrecShown = true;
    AdsManager::Instance->ShowMrec(EventsTracking::AdCallLocation::LoadingScreen);
  }
}

void MrecLoadingScreen::Update() {
  if (isLoading && _instance == this && !_ended && StepFill()) End();
}

void MrecLoadingScreen::End() {
  _ended = true;
  isLoading = false;
  _instance = nullptr;
  // The reverse of the splash's rule: here it is the launch case that needs the flag.
  if (!_firstTimeLoad || invokeScreenEndFirstTime) onLoadingScreenEnded.Invoke();
  // _mrecShown records that this screen asked for the MREC, so one requested elsewhere is not
  // hidden here.
  if (_mrecShown && AdsManager::Instance) AdsManager::Instance->HideMrec();
  Platform::Destroy(&gameObject());
}

void MrecLoadingScreen::OnDestroy() {
  if (_instance != this) return;
  _instance = nullptr;
  isLoading = false;
}

}  // namespace KorvaneMonetization::AdsManagement
