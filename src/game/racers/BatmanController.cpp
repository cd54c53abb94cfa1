/*
 * Replaces the base movement with a glide while the racer's canBatmanGlide is set, and runs the
 * capes and the rope of the fight. The air and near-ground callbacks set that flag, landing or a
 * ladder segment ends the glide, and MoveSuperHero picks Glide or the base movement by it.
 * Gravity, the animator flags, the gliding collider and the cape have to change together with the
 * glide. In a fight, coroutines and a tween set the flags from which PlayerSelected sizes the
 * rope.
 */
#include "game/racers/BatmanController.h"

#include <algorithm>

#include "game/data/PlatformDetection.h"
#include "game/data/Prefs.h"
#include "game/level/DragEnemy.h"
#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"

namespace TX::Structure {

using Platform::Vector3;

void Capes::Reflect(Platform::FieldReader& f) { f("capeFlying", capeFlying)("capeRunning", capeRunning); }

void BatmanController::Reflect(Platform::FieldReader& f) {
  SuperHero::Reflect(f);
  f("gliderSpeedBoost", gliderSpeedBoost)("batmanGlidingCollider", batmanGlidingCollider)("capes", capes)(
      "batmanHoldingCube", batmanHoldingCube);
}

// Takes the first slot whose record value is 2. Slots 0 to 2 share set 0 and later slots count on
// from there, so slot 3 gives set 1 and slot 5 gives set 3. With no such slot the result is 0.
int BatmanController::CapeSetOfWornSkin() {
  AddOns::Prefs::SkinRecord record = AddOns::Prefs::SkinRecordOf(SuperHeroType::Batman);
  for (int i = 0; i < AddOns::Prefs::SkinSlotCount; ++i)
    if (record[static_cast<std::size_t>(i)] == 2) return i <= 2 ? 0 : i - 2;
  return 0;
}

// --- the cape ---------------------------------------------------------------------------

void BatmanController::SetCape(bool flying, bool running, float weight) {
  // A skin index without an authored cape set changes nothing, so content may hold fewer sets than
  // skins.
  if (selectedSkin < 0 || selectedSkin >= static_cast<int>(capes.size())) return;
  Capes& set = capes[static_cast<std::size_t>(selectedSkin)];
  if (set.capeFlying) {
    set.capeFlying->gameObject().SetActive(flying);
    set.capeFlying->SetBlendShapeWeight(0, weight);
  }
  if (set.capeRunning) set.capeRunning->SetActive(running);
}

void BatmanController::OpenCape() { SetCape(true, false, kCapeOpen); }
void BatmanController::CloseCape() { SetCape(false, true, 0); }

void BatmanController::PlayerDeath() {
  if (selectedSkin < 0 || selectedSkin >= static_cast<int>(capes.size())) return;
  Capes& set = capes[static_cast<std::size_t>(selectedSkin)];
  if (set.capeFlying) set.capeFlying->gameObject().SetActive(false);
  if (set.capeRunning) set.capeRunning->SetActive(false);
}

// --- set-up -----------------------------------------------------------------------------

void BatmanController::Trigger(std::string_view name) {
  if (animController) animController->SetTrigger(name);
}

// Writes to the body only when the setting differs. It reads mainController unchecked, so callers
// need a racer in place.
void BatmanController::SetGravity(bool on) {
  if (mainController->rb && mainController->rb->useGravity() != on) mainController->rb->SetUseGravity(on);
}

void BatmanController::StopBody() {
  if (mainController->rb) mainController->rb->SetVelocity(Vector3::Zero());
}

void BatmanController::Initialize() {
  // Must come before OpenCape below, which picks the cape set by this index.
  selectedSkin = CapeSetOfWornSkin();
  if (!mainController) return;
  SuperHeroController& c = *mainController;
  batmanDownRayCast = c.batmanDownRayCast;
  if (c.isGrounded) {
    c.canBatmanGlide = false;
    SetGravity(true);
  } else {
    Trigger(kLandingTrigger);
    if (animController) animController->SetBool(kInFront, false);
    // Taken in mid-air, the form glides at once, without waiting for an air callback.
    c.canBatmanGlide = true;
    OpenCape();
    if (animController) animController->SetBool(kIsGliding, true);
    SetGravity(false);
    if (animController) animController->ResetTrigger(kLandingTrigger);
  }
  if (batmanGlidingCollider && batmanGlidingCollider->activeSelf()) batmanGlidingCollider->SetActive(false);
}

void BatmanController::Dispose() {
  SetCape(false, false, 0);
  if (animController) animController->ResetTrigger(kLandingTrigger);
  if (heroRig) heroRig->transform().SetLocalRotation(Platform::Quaternion::Identity());
}

float BatmanController::GetPlayerOffset(BehaviorType category) {
  // Crawling adds 0.75 to either base: 2.75 while gliding and 1.35 otherwise.
  return (category == BehaviorType::Crawling ? 0.75f : 0.0f) + (mainController->canBatmanGlide ? 2.0f : 0.6f);
}

// --- landing states ---------------------------------------------------------------------

void BatmanController::StartGliding() {
  mainController->canBatmanGlide = true;
  if (animController) animController->SetBool(kIsGliding, true);
  SetGravity(false);
}

void BatmanController::PlayerIsInAir(BehaviorType category) {
  if (category == BehaviorType::LadderClimbing || mainController->ladderInFront) {
    SuperHero::PlayerIsInAir(category);
    return;
  }
  // The animator flags and trigger are handled only while batmanOpenWings is unset; the glide and
  // the open cape are applied on each call that gets this far.
  if (!batmanOpenWings) {
    batmanOpenWings = true;
    if (animController) {
      animController->SetBool(kIsGrounded, false);
      animController->SetBool(kCanRun, false);
    }
    Trigger(kLandingTrigger);
  }
  StartGliding();
  OpenCape();
}

void BatmanController::PlayerNearGround(BehaviorType category) {
  if (category == BehaviorType::LadderClimbing) {
    SuperHero::PlayerNearGround(category);
    return;
  }
  // The glide goes on near the ground. Unlike in PlayerIsInAir, the cape is opened here only along
  // with the first opening of the wings.
  StartGliding();
  if (batmanOpenWings) return;
  batmanOpenWings = true;
  OpenCape();
  if (animController) {
    animController->SetBool(kCanRun, false);
    animController->SetBool(kIsGrounded, false);
  }
  Trigger(kLandingTrigger);
}

void BatmanController::PlayerOnGround(BehaviorType category) {
  // Read before the base handles the landing, so the hint depends on whether the racer arrived
  // gliding.
  bool wasGliding = mainController->canBatmanGlide;
  SuperHero::PlayerOnGround(category);
  if (wasGliding) HintAfterGlide();
  if (animController) animController->SetBool(kIsGliding, false);
  if (batmanGlidingCollider && batmanGlidingCollider->activeSelf()) batmanGlidingCollider->SetActive(false);
  CloseCape();
}

// The player's hint is withheld while Batman glides. A glide often ends on the segment it
// started over (a roof with HVAC units, a ladder), where no change of segment asks again:
// ask at the landing, or a form that stands still there would be left without a hint.
void BatmanController::HintAfterGlide() {
  if (IsPlayer()) mainController->RecommendBestSuperHero();
}

// --- movement ---------------------------------------------------------------------------

void BatmanController::MoveSuperHero(const PlatformData& current) {
  SuperHeroController& c = *mainController;
  if (c.canBatmanGlide) {
    Glide(current);
    return;
  }
  SuperHero::MoveSuperHero(current);
  // Gliding switched gravity off, so ordinary movement restores it; on a ladder the current
  // setting is left alone.
  if (current.platformCategory != BehaviorType::LadderClimbing) SetGravity(true);
}

void BatmanController::Glide(const PlatformData& current) {
  SuperHeroController& c = *mainController;
  Platform::Animator* anim = animController.Get();
  if (current.platformCategory == BehaviorType::LadderClimbing) {
    // A ladder ends the glide: the racer counts as grounded and climbs.
    c.canBatmanGlide = false;
    if (anim) anim->SetBool(kIsGliding, false);
    if (batmanGlidingCollider) batmanGlidingCollider->SetActive(false);
    SetGravity(true);
    CloseCape();
    c.landingTimer = 0;
    c.canLand = true;
    c.isGrounded = true;
    c.ladderInFront = false;
    if (anim) anim->SetBool(kInFront, forwardcheck);
    HintAfterGlide();
    return;
  }

  // The inactive collider marks the first step of a glide, so the cape is opened here once rather
  // than on every step.
  if (batmanGlidingCollider && !batmanGlidingCollider->activeSelf()) {
    batmanGlidingCollider->SetActive(true);
    OpenCape();
  }
  if (anim) {
    // Leftover running or grounded flags are cleared, and the trigger fires only if one was still
    // set.
    for (std::string_view flag : {kCanRun, kIsGrounded}) {
      if (!anim->GetBool(flag)) continue;
      anim->SetBool(flag, false);
      anim->SetTrigger(kLandingTrigger);
    }
    Platform::AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
    if (!state.IsName(kGlideState) && !state.IsName(kJumpState)) anim->SetTrigger(kLandingTrigger);
  }

  Vector3 origin = sphereCastPoint ? sphereCastPoint->position() : transform().position();
  Platform::RaycastHit hit;
  forwardcheck =
      Platform::Physics::SphereCast(origin, sphereCastRadius, Vector3::Forward(), hit, kForwardCast, c.frontLayerMask);
  // Clears the body's velocity so that it does not add to the step made by MovePlayer below.
  StopBody();
  if (anim) anim->SetBool(kInFront, forwardcheck);

  float f = 1;
  if (forwardcheck) {
    float h = hit.distance;
    // Remembering the last collider means each newly met one is searched for a ladder marker once,
    // not on every step. A ladder switches off just the animator's glide flag; Glide keeps moving
    // the racer until the segment itself is a ladder.
    if (h < kLadderNoticeDistance && !c.ladderInFront && forwardDetection != hit.collider) {
      forwardDetection = hit.collider;
      auto* marker = hit.collider->GetComponent<PlatformDetection>();
      if (marker && marker->platformCategory == BehaviorType::LadderClimbing) {
        if (anim) anim->SetBool(kIsGliding, false);
        SetGravity(true);
        c.ladderInFront = true;
        c.fallingAllow = false;
      }
    }
    // The forward share of speed. Towards a ladder it is full until 3 units away, then zero. For
    // other obstacles it ramps: 0 at 7 units, 0.5 at 11 and 1 at 15.
    f = c.ladderInFront ? (h > kLadderStopDistance ? 1.0f : 0.0f)
                        : Platform::Mathf::Clamp01(std::clamp(h - kSlowFrom, 0.0f, 100.0f) * kSlowRate);
    StopBody();
  } else {
    c.ladderInFront = false;
  }

  // Looks down from a point 2.5 units ahead, so the sink turns into a rise before the racer
  // reaches the ground there.
  Vector3 below = (batmanDownRayCast ? batmanDownRayCast->position() : c.transform().position()) +
                  Vector3::Forward() * kDownCheckAhead;
  Platform::RaycastHit ground;
  downCheck = Platform::Physics::Raycast(below, Vector3::Down(), ground, kDownCheckLength,
                                         c.groundLayerMask | c.frontLayerMask);

  // Crawling segments keep the speed already set.
  if (current.platformCategory != BehaviorType::Crawling) c.currentSpeed = kGlideSpeed;

  float rate = kSinkRate;
  if (downCheck) {
    SetGravity(true);
    StopBody();
    rate = kRiseRate;
    // With both ground below and an obstacle ahead, the racer only rises, straight up, until one
    // of the checks changes.
    if (forwardcheck) f = 0;
  }
  // The boost is slowed along with the speed: with f = 0.5, speed 16 and boost 4 the forward rate
  // is 10.
  c.MovePlayer({0, rate, f * (c.currentSpeed + gliderSpeedBoost)}, Platform::Time::fixedDeltaTime());
}

// --- the rope ---------------------------------------------------------------------------

void BatmanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  enemyTransform = &enemy.transform();
  isEnemyAlived = true;
  Trigger(kAttackTrigger);
  StartCoroutine("AnimEvents", AnimEvents());
  enemy.GotHitByPlayer(kReactionDelay / speedMultiplier, std::string(kReactionTrigger), IsPlayer());
  StartCoroutine("DelayHit", DelayHit(kButtonsDelay / speedMultiplier));
  // Without an end point the enemy still reacts and the buttons still return, but nothing is
  // pulled.
  if (!enemy.enemyEndPoint) return;
  Platform::Ref<BatmanController> self(this);
  // With a multiplier of 2 the pull runs from 0.15 s to 0.65 s. Its end clears isEnemyAlived,
  // which hides the rope.
  Platform::Tweens::DOMove(enemy.transform(), enemy.enemyEndPoint->position(), kPullSeconds / speedMultiplier)
      .SetDelay(kPullDelay / speedMultiplier)
      .OnComplete([self] {
        if (self) self->isEnemyAlived = false;
      });
}

// The rope may show from 0.3 s to 0.7 s after the fight starts, whatever the speed multiplier.
Platform::Routine BatmanController::AnimEvents() {
  co_await Platform::WaitForSeconds(0.3);
  batmanCanThrowRobe = true;
  co_await Platform::WaitForSeconds(0.4);
  batmanCanThrowRobe = false;
}

Platform::Routine BatmanController::DelayHit(float delay) {
  // Computer racers have no buttons to give back.
  if (!IsPlayer()) co_return;
  co_await Platform::WaitForSeconds(delay);
  ReenableUserActivity();
}

void BatmanController::PlayerSelected() {
  if (!batmanHoldingCube) return;
  Vector3 scale = batmanHoldingCube->localScale();
  // The rope covers the distance along Z less the gap: an enemy at 10 and a racer at 5 give 3.5.
  float length =
      enemyTransform ? enemyTransform->position().z - kRopeGap - mainController->transform().position().z : 0;
  if (enemyTransform && batmanCanThrowRobe && isEnemyAlived && length > kMinRope) {
    scale.z = length;
  } else {
    scale.z = 0;
    // Once the rope is too short or the pull has ended, this closes the throwing window early, so
    // the rope stays hidden until AnimEvents opens it again.
    batmanCanThrowRobe = false;
  }
  batmanHoldingCube->SetLocalScale(scale);
}

}  // namespace TX::Structure
