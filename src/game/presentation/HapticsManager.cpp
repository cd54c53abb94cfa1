/*
 * Passes vibration requests to the platform service if the interface allows haptics. Awake
 * registers the named call that reopens the throttle, and a short vibration closes the throttle
 * and schedules that call, so Awake must run before PlayHaptics.
 */
#include "game/presentation/HapticsManager.h"

#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"

void HapticsManager::Reflect(Platform::FieldReader& f) { f("continuesHapticsDelay", continuesHapticsDelay); }

namespace {
constexpr std::string_view kReleaseThrottle = "ReleaseHapticsThrottle";
constexpr int kMediumMilliseconds = 50;
constexpr int kHeavyMilliseconds = 60;

void Vibrate(int milliseconds) { Platform::Services::Get<Platform::Vibration>().Vibrate(milliseconds); }
}  // namespace

void HapticsManager::Awake() {
  // A duplicate leaves before touching inst, and the check in OnDestroy keeps its removal from
  // clearing the survivor's pointer.
  if (inst && inst != this) {
    Platform::Destroy(&gameObject());
    return;
  }
  inst = this;
  Platform::DontDestroyOnLoad(&gameObject());
  _hapticsDelayed = true;
  RegisterCall(std::string(kReleaseThrottle), [this] { _hapticsDelayed = true; });
}

void HapticsManager::Start() { uIManager = UIManager::Instance; }

void HapticsManager::OnDestroy() {
  if (inst == this) inst = nullptr;
}

void HapticsManager::PlayHaptics(HapticsType type, int intensity) {
  // A scene load replaces the interface taken at first frame; this manager outlives it.
  if (!uIManager) uIManager = UIManager::Instance;
  if (!uIManager || !uIManager->HapticsAllowed) return;
  switch (type) {
    case HapticsType::Short:
      // Only short vibrations are throttled: a win's medium one right after a tap still plays.
      if (!_hapticsDelayed) return;
      // With a 0.2 s delay, a short vibration 0.1 s after a played one is dropped without
      // extending the wait.
      _hapticsDelayed = false;
      Invoke(kReleaseThrottle, continuesHapticsDelay);
      Vibrate(intensity);
      return;
    case HapticsType::Medium:
      Vibrate(kMediumMilliseconds);
      return;
    case HapticsType::Heavy:
      Vibrate(kHeavyMilliseconds);
      return;
  }
}
