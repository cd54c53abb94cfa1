/*
 * Freezes ice patches and switches the freezing pose and snow collider to match the platform type.
 * Platform decisions and other triggers still go through SuperHero; the fight uses its shared
 * Fight with this form's timings.
 */
#include "game/racers/IcemanController.h"

#include "game/level/DragEnemy.h"
#include "game/level/SetIce.h"
#include "game/racers/FormContacts.h"
#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"

namespace TX::Structure {

void IcemanController::Reflect(Platform::FieldReader& f) {
  SuperHero::Reflect(f);
  f("snowMakingCollider", snowMakingCollider);
}

void IcemanController::MakeDecisionOnPlateform(PlatformType type) {
  SuperHero::MakeDecisionOnPlateform(type);
  SuperHeroController& c = *mainController;
  bool burning = type == PlatformType::Wood_Rubble_On_Fire;
  // Switches off the detected object only when the platform in front is itself recorded as
  // burning, not merely the type passed in.
  if (burning && c.forwardDetection && c.currentFrontPlatform.platformType == PlatformType::Wood_Rubble_On_Fire)
    c.forwardDetection->gameObject().SetActive(false);
  // Animator and collider are written only on a change, and any other platform type turns both off
  // again.
  if (animController && animController->GetBool(kCanFreeze) != burning) animController->SetBool(kCanFreeze, burning);
  if (snowMakingCollider && snowMakingCollider->activeSelf() != burning) snowMakingCollider->SetActive(burning);
}

void IcemanController::HandleTriggerEnter(Platform::Collider& other) {
  Platform::GameObject& object = other.gameObject();
  if (!IsTag(object, FormContacts::kIcePatchTag)) {
    SuperHero::HandleTriggerEnter(other);
    return;
  }
  if (auto* ice = object.GetComponent<SetIce>()) ice->Freeze();
  // The patch is recorded for the racer even when it carries no SetIce.
  mainController->woodRubbles.emplace_back(&object);
}

// A multiplier of 2 halves the delays to 0.5 s and 0.75 s; the button delay stays as it is.
void IcemanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger),
        kButtonsDelay);
}

}  // namespace TX::Structure
