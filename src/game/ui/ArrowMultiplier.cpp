/*
 * Sweeps an arrow with an endless tween and turns its position into a reward multiplier.
 * RotateArrow builds the sweep, and LateUpdate sends the panel the multiplied reward each frame
 * until the UI manager's stop flag pauses the sweep.
 */
#include "game/ui/ArrowMultiplier.h"

#include <cmath>

#include "game/ui/PanelManager.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

void ArrowMultiplier::Reflect(Platform::FieldReader& f) {
  f("arrowRectTransform", arrowRectTransform)("rotationDuration", rotationDuration);
}

void ArrowMultiplier::Start() { uIManager = UIManager::Instance; }

void ArrowMultiplier::RotateArrow() {
  if (!arrowRectTransform) return;
  Platform::Transform& arrow = arrowRectTransform->transform();
  Platform::Vector3 p = arrow.localPosition();
  p.x = kSweepFrom;
  arrow.SetLocalPosition(p);
  // Ends an earlier sweep, so that a second call does not leave two tweens moving the same arrow.
  sequence.Kill();
  sequence = Platform::Tweens::NewSequence()
                 .Append(Platform::Tweens::DOLocalMoveX(arrow, kSweepTo, rotationDuration).SetEase(Platform::Ease::InOutQuad))
                 .SetLoops(-1, Platform::LoopType::Yoyo)
                 .SetTarget(&arrow);
}

void ArrowMultiplier::RestartSequence() { sequence.Restart(true); }

// Both sides of the bar count alike: -120 gives 3. The comparisons are strict, so exactly 205
// matches no zone and falls through to 1.
int ArrowMultiplier::MultiplierAt(float x) {
  float a = std::fabs(x);
  if (a < kZoneEnds[0]) return 4;
  if (a > kZoneEnds[0] && a < kZoneEnds[1]) return 3;
  if (a > kZoneEnds[1] && a < kZoneEnds[2]) return 2;
  return 1;
}

int ArrowMultiplier::GetMultiplier() const {
  return arrowRectTransform ? MultiplierAt(arrowRectTransform->transform().localPosition().x) : 1;
}

void ArrowMultiplier::PrintMultiplier() const {
  Platform::Log::Info("Multiplier: " + std::to_string(GetMultiplier()));
}

void ArrowMultiplier::LateUpdate() {
  // Looks again in case the manager did not exist yet when Start ran.
  if (!uIManager) uIManager = UIManager::Instance;
  if (!uIManager) return;
  if (uIManager->stopArrowMovement) {
    sequence.Pause();
    return;
  }
  if (uIManager->levelCompletePanelManager)
    uIManager->levelCompletePanelManager->UpdateAdCashValue(GetMultiplier() * uIManager->levelCompleteReward);
}
