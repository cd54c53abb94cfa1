/*
 * Shrinks the hero's rig under police-barrier wire and restores it afterwards, comparing the rig's
 * actual scale with the platform type on every move. A mismatch starts a tween through Shrink or
 * Grow. The flag _canAntmanIncrease keeps a repeated call from restarting a tween already heading
 * the same way, and the mesh trail runs until the tween completes.
 */
#include "game/racers/AntmanController.h"

#include "game/racers/SuperHeroController.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/tween/Tweens.h"

namespace TX::Structure {

using Platform::Vector3;

void AntmanController::Reflect(Platform::FieldReader& f) {
  SuperHero::Reflect(f);
  f("antmanMeshTrail", antmanMeshTrail)("antmanScalingDuration", antmanScalingDuration);
}

// The enemy is left to itself; the hero buttons are usable again at once.
void AntmanController::EnemyDetected(float /*speedMultiplier*/, DragEnemy& /*enemy*/) { ReenableUserActivity(); }

void AntmanController::MoveSuperHero(const PlatformData& current) {
  if (heroRig) {
    // Compares with a tolerance, since a tweened scale may not land on exactly one.
    bool fullScale = (heroRig->transform().localScale() - Vector3::One()).SqrMagnitude() < 1e-10f;
    bool underWire = current.platformType == PlatformType::PoliceBarriersWire;
    if (underWire && fullScale) {
      enableAntmanMeshTrail = true;
      if (IsPlayer() && uIManager) uIManager->CallBlinkEffect();
      Shrink();
    } else if (!underWire && !fullScale) {
      if (IsPlayer() && uIManager) uIManager->CallBlinkEffect();
      Grow();
    }
  }
  SuperHero::MoveSuperHero(current);
}

void AntmanController::SetTrail(bool on) {
  if (!antmanMeshTrail) return;
  if (on) antmanMeshTrail->ActivateTrail();
  else antmanMeshTrail->DeactivateTrail();
}

void AntmanController::Shrink() {
  if (_canAntmanIncrease) return;
  SetTrail(true);
  _canAntmanIncrease = true;
  Scale(1, kShrunkScale, 0, true);
}

void AntmanController::Grow() {
  if (!_canAntmanIncrease) return;
  _canAntmanIncrease = false;
  SetTrail(true);
  enableAntmanMeshTrail = true;
  Scale(kShrunkScale, 1, kGrowDelay, false);
}

// Starts from the given scale, not the rig's current one. Killing the rig's earlier tween first
// keeps two tweens from writing its scale at once. The completion checks self because the form may
// be gone by then.
void AntmanController::Scale(float from, float to, float delay, bool shrunkAfter) {
  Platform::Transform& rig = heroRig->transform();
  Platform::Tweens::Kill(rig);
  Platform::Ref<AntmanController> self(this);
  Platform::Tweens::DOValue(from, to, antmanScalingDuration, [&rig](float s) { rig.SetLocalScale(Vector3::One() * s); })
      .SetTarget(&rig)
      .SetDelay(delay)
      .OnComplete([self, shrunkAfter] {
        if (!self) return;
        self->_canAntmanIncrease = shrunkAfter;
        self->SetTrail(false);
        self->enableAntmanMeshTrail = false;
      });
}

}  // namespace TX::Structure
