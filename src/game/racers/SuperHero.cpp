/*
 * Runs the behaviour the hero forms share, with most of its state kept in the parent
 * SuperHeroController so that it outlives a form switch. In each physics step FixedUpdate lets the
 * form be chosen, looks ahead and below, settles the current segment with its target speed, then
 * handles swimming and moves the racer. Trigger and collision handlers step in between with
 * fights, climbs and hazards, partly by changing flags that the next step reads. A fatal contact
 * clears isInitialized, which stops the movement, and a delayed routine then reports the failed
 * level.
 */
#include "game/racers/SuperHero.h"

#include <algorithm>
#include <array>

#include "game/data/GameManager.h"
#include "game/data/PlatformDetection.h"
#include "game/data/Prefs.h"
#include "game/level/DragEnemy.h"
#include "game/level/LevelManager.h"
#include "game/level/QuickSandMovementHandler.h"
#include "game/level/SuperHeroBombHandler.h"
#include "game/presentation/CameraFollower.h"
#include "game/presentation/SoundDirector.h"
#include "game/racers/PlayerOnLaddersMove.h"
#include "game/racers/RagdollHandler.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace TX::Structure {

using AddOns::Prefs;
using Platform::Vector3;

namespace {

// Types on which a grounded racer on a Swimming segment swims.
constexpr std::array kSwimmingSet = {PlatformType::BrokenBridge, PlatformType::Pool_Building,
                                     PlatformType::L_Pool_Building, PlatformType::L_T_Pool_Building,
                                     PlatformType::T_Pool_Building};
// Types on which a computer racer decides at once.
constexpr std::array kImmediateDecisionSet = {PlatformType::Container,          PlatformType::Train,
                                              PlatformType::DestroyedShipCrater, PlatformType::QuickSand,
                                              PlatformType::Crashed_Cars_Fire,  PlatformType::Ground_Trail_Crater,
                                              PlatformType::BombCrater};

template <std::size_t N>
bool In(const std::array<PlatformType, N>& set, PlatformType type) {
  return std::find(set.begin(), set.end(), type) != set.end();
}

float StepLength() { return Platform::Time::fixedDeltaTime(); }

// The form the forgiving mode demands on a dangerous segment, in order of preference; empty
// for a segment that demands none.
std::vector<SuperHeroType> DemandedForms(PlatformType type) {
  switch (type) {
    case PlatformType::Container:
    case PlatformType::Train:
    case PlatformType::DestroyedShipCrater:
    case PlatformType::Crashed_Cars_Fire:
    case PlatformType::Ground_Trail_Crater:
    case PlatformType::BombCrater:
      return {SuperHeroType::Ironman};
    case PlatformType::QuickSand:
      return {SuperHeroType::Tornadoman};
    case PlatformType::FaultyRoad:
    case PlatformType::BrokenBridgeCrater:
      return {SuperHeroType::GreenLantern, SuperHeroType::Ironman};
    case PlatformType::Wood_Rubble_On_Fire:
      return {SuperHeroType::Iceman};
    default:
      return {};
  }
}

}  // namespace

// --- lifecycle and the physics step ---------------------------------------------------

void SuperHero::Reflect(Platform::FieldReader& f) {
  f("animController", animController)("heroRig", heroRig)("skins", skins)("sphereCastPoint", sphereCastPoint)(
      "playerPoint", playerPoint)("sphereCastRadius", sphereCastRadius);
}

void SuperHero::OnEnable() {
  // The controller must be found before Initialize, because forms read it there;
  // SpidermanController, for one, copies its line renderers from it.
  mainController = GetComponentInParent<SuperHeroController>();
  Initialize();
  if (heroRig) heroRig->SetActive(true);
  uIManager = UIManager::Instance;
}

void SuperHero::OnDisable() {
  Dispose();
  if (heroRig) heroRig->SetActive(false);
}

bool SuperHero::IsPlayer() const { return mainController && mainController->isPlayer; }

void SuperHero::FixedUpdate() {
  SuperHeroController* c = mainController.Get();
  if (!c || !c->rb) return;
  // HeroFailed clears this flag too, so the same branch that holds a racer before its start also
  // stops it after a fatal contact.
  if (c->isInitialized) {
    ChangeRBKinematic(false);
    if (c->isPlayer) PlayerSelected();
    else c->AIHeroDecision();
    // A decision that switched this form away hands the rest of the step to the new form.
    if (!isActiveAndEnabled()) return;
    frontPlatform = c->FrontPlatform(sphereCastPoint ? sphereCastPoint->position() : transform().position(),
                                     playerPoint ? playerPoint->position() : transform().position(), sphereCastRadius,
                                     GetPlayerOffset(c->currentPlatform.platformCategory));
    // This runs before DecideSegment, so the ground and air states are chosen by the category that
    // was current at the end of the previous step.
    DetectBelow();
    // A segment found ahead takes precedence over the one below. Without one, canSnap is cleared
    // so that MoveSuperHero, which does nothing while it is set, moves the racer again.
    if (frontPlatform) {
      c->skipSpeedLerp = true;
      DecideSegment(c->currentFrontPlatform, false);
      PlaySnapping(c->currentPlatform);
    } else {
      c->skipSpeedLerp = false;
      DecideSegment(c->currentDownPlatform, true);
      c->canSnap = false;
    }
    MakeDecisionOnPlateform(c->currentPlatform.platformType);
    MoveSuperHero(c->currentPlatform);
  } else {
    ChangeRBKinematic(true);
  }
  CalculateSpeed(Vector3::Distance(c->rb->position(), c->lastPosition));
}

// --- detection below and the segment decision ----------------------------------------

void SuperHero::DetectBelow() {
  SuperHeroController& c = *mainController;
  if (!c.downRayCast) return;
  Platform::RaycastHit hit;
  // When nothing lies within 50 units, the segment below falls back to the default and the
  // grounded and landing state stays as it was.
  if (!Platform::Physics::Raycast(c.downRayCast->position(), Vector3::Down(), hit, kDownCastDistance, c.groundLayerMask)) {
    c.currentDownPlatform = {};
    return;
  }
  BehaviorType category = c.currentPlatform.platformCategory;
  // A distance of 12 counts as in the air, 9 as near the ground and 7 as on it. The middle band
  // leaves isGrounded alone, so a rising racer stays grounded until it passes 10, and a falling
  // one becomes grounded again at 8.
  if (hit.distance > kInAirHeight) {
    c.isGrounded = false;
    PlayerIsInAir(category);
  } else if (hit.distance > kNearGroundHeight) {
    PlayerNearGround(category);
  } else {
    c.fallingAllow = true;
    PlayerOnGround(category);
    c.landingTimer = 0;
    c.canLand = true;
    c.isGrounded = true;
  }
  // The marker is read once per collider, not in every step. A new collider without a marker keeps
  // the previous segment data.
  if (c.downwardsDetection == hit.collider) return;
  c.downwardsDetection = hit.collider;
  if (auto* marker = hit.collider->GetComponent<PlatformDetection>())
    c.currentDownPlatform = PlatformData(marker->platformCategory, marker->platformType, marker->stoppingPoint);
}

void SuperHero::DecideSegment(const PlatformData& candidate, bool fromBelow) {
  SuperHeroController& c = *mainController;
  // Segments are compared by type alone. A candidate of the same type changes nothing, so the
  // current category, stopping point and speeds are kept.
  if (candidate.platformType == c.currentPlatform.platformType) return;
  c.currentPlatform = candidate;
  bool playerSpeeds = c.isPlayer && c._currentSuperHeroType != SuperHeroType::Superman;
  if (playerSpeeds) c.RecommendBestSuperHero();
  // The old target must be saved before the next statement overwrites it.
  c.previousSpeed = c.targetSpeed;
  c.targetSpeed = playerSpeeds ? GetPlayerSpeed(candidate.platformType)
                               : c.currentSuperHeroStats.PlatformSpeed(candidate.platformType);
  if (!c.isPlayer && In(kImmediateDecisionSet, candidate.platformType)) c.aiChangeCallTimer = c.aiChangeCallDelay;
  // A change found below restarts the speed timer with a span of 0.35 s. For one found ahead,
  // FixedUpdate has set skipSpeedLerp instead.
  if (fromBelow) {
    c.speedTime = kBelowSpeedTime;
    c.speedTimerT = 0;
  }
}

float SuperHero::GetPlayerSpeed(PlatformType type) {
  // OnEnable normally sets the controller, so a form that has not been enabled yet has to look it
  // up here.
  if (!mainController) mainController = GetComponentInParent<SuperHeroController>();
  if (!mainController) return 0;
  float s = mainController->currentSuperHeroStats.PlatformSpeed(type);
  int index = mainController->GetSuperHeroIndex(this);
  GameManager* data = GameManager::Instance;
  // The form's index in the controller doubles as its SuperHeroType, so the two orders must match.
  // With a negative index, no game data or no entry, the speed is returned without the upgrade.
  const SuperHeroStruct* hero = data && index >= 0 ? data->superHeroesData.Find(static_cast<SuperHeroType>(index)) : nullptr;
  return hero ? UpgradedSpeed(s, hero->currentUpgradeLevel()) : s;
}

// --- movement -------------------------------------------------------------------------

float SuperHero::GetPlayerOffset(BehaviorType category) {
  return category == BehaviorType::Crawling ? kCrawlingOffset : kDefaultOffset;
}

void SuperHero::PlaySnapping(const PlatformData& current) {
  mainController->Snapping(GetPlayerOffset(current.platformCategory));
}

void SuperHero::CalculateSpeed(float distance) { mainController->CalculateSpeed(distance); }

void SuperHero::MoveSuperHero(const PlatformData& current) {
  SuperHeroController& c = *mainController;
  if (c.canSnap) return;
  Platform::Transform& t = transform();
  Vector3 origin = t.position() + Vector3{0, kSlopeRayLift, kSlopeRayAhead};
  Platform::RaycastHit hit;
  // The cross product turns the ground normal into a direction along the slope. A flat normal (0,
  // 1, 0) gives (0, 0, 1), straight ahead; a normal of (0, 0.8, -0.6) gives (0, 0.6, 0.8), which
  // climbs. With no hit the racer heads straight forward.
  Vector3 d = Platform::Physics::Raycast(origin, -t.up(), hit, kSlopeRayDistance, c.slopeLayerMask)
                  ? Vector3::Cross(Vector3::Right(), hit.normal)
                  : Vector3::Forward();
  // While forward movement is blocked on a ladder segment, just the vertical part of the direction
  // remains.
  if (!c.canMoveForward && current.platformCategory == BehaviorType::LadderClimbing) d.z = 0;
  // Small differences are ignored to keep the heading steady: 5 degrees is a gap of about 0.09 and
  // is skipped, 10 degrees is about 0.17 and is followed. A time step of 0.02 s allows a change of
  // up to 1.
  if ((d - c.currentDir).Magnitude() > kDirectionTolerance)
    c.currentDir = Vector3::MoveTowards(c.currentDir, d, kDirectionRate * Platform::Time::deltaTime());
  MovePosition();
}

void SuperHero::MovePosition() { mainController->MovePlayer(); }

void SuperHero::ChangeRBKinematic(bool status) {
  Platform::Rigidbody* body = mainController->rb.Get();
  // The body is written to only when the state differs, since this is called in every step.
  if (body && body->isKinematic() != status) body->SetIsKinematic(status);
}

void SuperHero::SetupRigidBody(Platform::Rigidbody& rb) { rb.SetUseGravity(true); }

// --- swimming and landing -------------------------------------------------------------

void SuperHero::MakeDecisionOnPlateform(PlatformType type) {
  SuperHeroController& c = *mainController;
  // Both the category and the type must fit, and the racer must be grounded. The canSwim check
  // makes the cancelling run once, not in each step on dry ground.
  if (c.isGrounded && c.currentPlatform.platformCategory == BehaviorType::Swimming && In(kSwimmingSet, type)) Swiming();
  else if (c.canSwim) CancelSwim();
}

void SuperHero::Swiming() {
  // The racer's flag and the animator's can disagree, for example after a switch to a form whose
  // own animator is not swimming yet, so either one missing starts the swim again.
  if (!mainController->canSwim || !animController || !animController->GetBool(kCanSwim)) Swim();
}

void SuperHero::Swim() {
  mainController->canSwim = true;
  if (!animController) return;
  animController->SetBool(kCanSwim, true);
  animController->SetBool(kCanRun, false);
}

void SuperHero::CancelSwim() {
  SuperHeroController& c = *mainController;
  c.canSwim = false;
  if (animController) {
    animController->SetBool(kCanSwim, false);
    animController->SetBool(kCanRun, true);
  }
  if (!c.isPlayer || !c.soundDirector || !c.soundDirector->superHeroRunningAudioSource) return;
  // An index of -1 becomes a huge unsigned value and fails the size check below, so the source
  // then plays the clip it already has.
  auto index = static_cast<std::size_t>(c.GetSuperHeroIndex(this));
  const auto& sounds = c.soundDirector->superHeroSoundDatas;
  if (index < sounds.size()) c.soundDirector->superHeroRunningAudioSource->SetClip(sounds[index].runningAudioClip);
  c.soundDirector->superHeroRunningAudioSource->Play();
}

void SuperHero::PlayerOnGround(BehaviorType /*category*/) {
  if (animController) {
    if (!animController->GetBool(kIsGrounded)) animController->SetBool(kIsGrounded, true);
    if (!animController->GetBool(kCanRun)) animController->SetBool(kCanRun, true);
    // A landing trigger not yet consumed is dropped, so it cannot fire later during the run.
    animController->ResetTrigger(kLandingTrigger);
  }
  mainController->canBatmanGlide = false;
}

void SuperHero::PlayerNearGround(BehaviorType /*category*/) {
  if (!animController) return;
  animController->SetBool(kIsGrounded, false);
  animController->SetBool(kCanRun, false);
}

void SuperHero::PlayerIsInAir(BehaviorType category) {
  SuperHeroController& c = *mainController;
  if (animController) {
    animController->SetBool(kIsGrounded, false);
    animController->SetBool(kCanRun, false);
  }
  if (category == BehaviorType::LadderClimbing) {
    // Holding the timer at 0 keeps a climb high above the ground from counting as a fall.
    c.landingTimer = 0;
    return;
  }
  c.landingTimer += StepLength();
  // At most one landing plays per fall, because fallingAllow stays false until DetectBelow finds
  // the ground again. InitializeStats sets the timer to the full duration, so after a switch the
  // next step in the air already exceeds it: with a duration of 1 s and steps of 0.02 s, 1.02 > 1.
  if (c.landingTimer > c.landingDuration && c.fallingAllow) {
    c.fallingAllow = false;
    c.landingTimer = 0;
    if (c.canLand) {
      if (animController) animController->SetTrigger(kLandingTrigger);
      c.canLand = false;
    }
  }
}

void SuperHero::InitializeStats(BehaviorType category) {
  if (category == BehaviorType::LadderClimbing) return;
  mainController->canLand = true;
  mainController->landingTimer = mainController->landingDuration;
}

// --- contacts -------------------------------------------------------------------------

bool SuperHero::CallSand(Platform::GameObject& object) {
  auto* sand = object.GetComponent<QuickSandMovementHandler>();
  if (sand) sand->CallMovingDownward();
  return sand != nullptr;
}

void SuperHero::HandleTriggerEnter(Platform::Collider& other) {
  SuperHeroController& c = *mainController;
  Platform::GameObject& object = other.gameObject();
  if (IsTag(object, kEnemyTag)) {
    // Further contacts with the enemy already being fought must not start a second fight.
    if (dragEnemy && &dragEnemy->gameObject() == &object) return;
    dragEnemy = object.GetComponent<DragEnemy>();
    if (!dragEnemy) return;
    c.currentSpeed = c.targetSpeed;
    // Attack timing scales with the current target speed relative to the SmallRoad speed: 30
    // against 20 gives 1.5.
    float m = c.targetSpeed / c.currentSuperHeroStats.PlatformSpeed(PlatformType::SmallRoad);
    if (animController) animController->SetFloat(kSpeedMultiplier, m);
    // The buttons are locked before EnemyDetected, because a form may unlock them inside that call
    // through ReenableUserActivity; the reverse order would leave them locked.
    if (c.isPlayer) c.ChangeUserActivity(false);
    else c.aiChangeCallTimer = kEnemyDecisionTimer;
    EnemyDetected(m, *dragEnemy);
  } else if (IsTag(object, kLadderTag)) {
    // A finished climb must not start again on the same ladder; ResetClimb clears the flag when
    // the racer leaves the trigger.
    if (animController && animController->GetBool(kIsClimbingDone)) return;
    if (auto* ladder = object.GetComponent<PlayerOnLaddersMove>()) LadderMovement(*ladder);
  } else if (IsTag(object, kWallClimbTag)) {
    // Only a racer against the wall's face is put back, not one over the roof.
    auto* wall = object.GetComponent<CameraFollower>();
    if (wall && transform().position().y < WallTop(*wall, other)) ResetPositionAtWall(*wall);
  } else if (IsTag(object, kHeroFailedTag)) {
    HeroFailed(object);
  } else if (IsTag(object, kSandTag)) {
    CallSand(object);
  } else if (IsTag(object, kDeathAvoidTag)) {
    if (c.isPlayer) {
      auto* marker = object.GetComponent<PlatformDetection>();
      // Forcing a form hint takes both the forgiving mode and a segment marker on the trigger.
      if (Prefs::ABTest_LevelFail_Forgiving() && marker) ChangePlayerForcefully(marker->platformType);
    } else if (!frontPlatform) {
      c.aiChangeCallTimer = kDeathAvoidDecisionTimer;
    }
  }
}

void SuperHero::HandleTriggerExit(Platform::Collider& other) {
  SuperHeroController& c = *mainController;
  Platform::GameObject& object = other.gameObject();
  if (IsTag(object, kLadderTag)) {
    if (c.isPlayer && c.currentSpeed != 0 && c.soundDirector && c.soundDirector->superHeroRunningAudioSource)
      c.soundDirector->superHeroRunningAudioSource->Play();
    c.isClimb = false;
    ResetClimb();
    c.canMoveForward = true;
    // Undoes the full freeze that LadderMovement put on the body.
    c.ApplyLaneConstraints();
  } else if (IsTag(object, kWallClimbTag)) {
    c.ApplyLaneConstraints();
    c.isClimb = false;
    if (c.isPlayer && c.currentSpeed != 0 && c.soundDirector && c.soundDirector->superHeroRunningAudioSource)
      c.soundDirector->superHeroRunningAudioSource->Play();
    auto* wall = object.GetComponent<CameraFollower>();
    // With a top at 20, leaving at 17 is a fall (19 < 20) and puts the racer back, while leaving
    // at 18.5 is not. Exactly 18 does not count either.
    if (wall && transform().position().y + kFallenBelowTop < WallTop(*wall, other)) ResetPositionAtWall(*wall);
  } else if (IsTag(object, kDeathAvoidTag)) {
    // Lifts the block on changing form that ChangePlayerForcefully may have set on entry.
    if (c.isPlayer && object.GetComponent<PlatformDetection>() && uIManager && uIManager->gameplayPanelHelper)
      uIManager->gameplayPanelHelper->canChangeSuperHero = true;
  }
}

void SuperHero::HandleCollisionEnter(const Platform::Collision& collision) {
  if (!collision.collider) return;
  Platform::GameObject& object = collision.collider->gameObject();
  // Hazards and sand work through solid contact as well as through triggers, so content can use
  // either kind of collider.
  if (IsTag(object, kHeroFailedTag)) HeroFailed(object);
  else if (IsTag(object, kSandTag)) CallSand(object);
}

// --- hazards and the forced form hint --------------------------------------------------

void SuperHero::HeroFailed(Platform::GameObject& hazard) {
  SuperHeroController& c = *mainController;
  // isInitialized also guards against repeats: it is cleared below, so a second hazard touched
  // during the fall does not run the sequence again.
  if (!c.isPlayer || !c.isInitialized) return;
  // In the forgiving mode a bomb is switched off and the run goes on; other hazards stay fatal.
  if (Prefs::ABTest_LevelFail_Forgiving() && hazard.GetComponent<SuperHeroBombHandler>()) {
    hazard.SetActive(false);
    return;
  }
  if (c.levelManager) c.levelManager->currentLevelState = LevelState::Failed;
  if (uIManager) uIManager->TurnOffInteraction();
  PlayerDeath();
  c.isInitialized = false;
  if (heroRig)
    if (auto* ragdoll = heroRig->GetComponent<RagdollHandler>()) ragdoll->isRagdoll(true);
  if (c.soundDirector) c.soundDirector->PlaySound(SoundType::EnemyHit);
  StartCoroutine("DelayFailed", DelayFailed());
}

Platform::Routine SuperHero::DelayFailed() {
  co_await Platform::WaitForSeconds(kFailDelay);
  // The controller is checked again because it may have gone during the wait.
  if (mainController) mainController->CallLevelFail();
}

// The trigger of a wall reaches above its top to hold the step over it; what counts is the
// wall's own top. Measured from the trigger's, a racer gliding or running onto the roof
// through that upper part counted as against the wall (or fallen off it) and was sent back
// in front of it, in mid-air, into the trigger again, for ever.
float SuperHero::WallTop(const CameraFollower& wall, const Platform::Collider& trigger) {
  if (wall.humanClimbHeight) return wall.humanClimbHeight->position().y;
  // Without a top node, the trigger's own top stands in: a centre at 5 with a half height of 3
  // gives 8.
  return trigger.transform().position().y + trigger.bounds().extents.y;
}

void SuperHero::ResetPositionAtWall(const CameraFollower& wall) {
  Platform::Transform& racer = mainController->transform();
  if (wall.playerPositionAfterFall) {
    Vector3 p = racer.position();
    // Only the depth is taken from the node; the racer keeps its lane and height and drops from
    // there, with gravity switched back on.
    p.z = wall.playerPositionAfterFall->position().z;
    racer.SetPosition(p);
  }
  racer.SetRotation(Platform::Quaternion::Identity());
  if (mainController->rb) mainController->rb->SetUseGravity(true);
}

void SuperHero::ChangePlayerForcefully(PlatformType type) {
  SuperHeroController& c = *mainController;
  for (SuperHeroType form : DemandedForms(type)) {
    // The first demanded form the racer owns wins. On FaultyRoad without GreenLantern the hint
    // becomes Ironman; if neither is available, the hint and the buttons stay unchanged.
    if (std::find(c.availableSuperHeroes.begin(), c.availableSuperHeroes.end(), form) == c.availableSuperHeroes.end())
      continue;
    if (uIManager && uIManager->gameplayPanelHelper) {
      uIManager->gameplayPanelHelper->bestSuperHero = form;
      uIManager->gameplayPanelHelper->canChangeSuperHero = false;
    }
    return;
  }
}

// --- ladders --------------------------------------------------------------------------

void SuperHero::LadderMovement(PlayerOnLaddersMove& ladder) {
  SuperHeroController& c = *mainController;
  // Clears what an earlier climb left behind before the new one starts.
  ResetClimb();
  if (c.rb) {
    // With gravity off and the body frozen, physics cannot pull the racer away from the ladder
    // during the climb.
    c.rb->SetUseGravity(false);
    c.rb->SetConstraints(Platform::RigidbodyConstraints::FreezeAll);
  }
  if (animController) animController->SetTrigger(kClimbingTrigger);
  // A climb already under way is not started a second time.
  if (!c.isClimb) c.PlayClimb(ladder, animController.Get());
}

void SuperHero::ResetClimb() {
  if (animController) animController->SetBool(kIsClimbingDone, false);
  mainController->canMoveForward = true;
}

Platform::Routine SuperHero::DelayClimbReset(float delay) {
  co_await Platform::WaitForSeconds(delay);
  ResetClimb();
}

float SuperHero::GetYValue() const { return animController ? animController->GetFloat(kYValue) : 0; }

void SuperHero::SetYValue(float value) {
  if (animController) animController->SetFloat(kYValue, value);
}

// --- the fight pattern ----------------------------------------------------------------

void SuperHero::Fight(DragEnemy& enemy, float attackDelay, float reactionDelay, std::string reactionTrigger,
                      float buttonsDelay) {
  StartCoroutine("DelayHit", DelayHit(attackDelay, buttonsDelay));
  enemy.GotHitByPlayer(reactionDelay, std::move(reactionTrigger), IsPlayer());
}

Platform::Routine SuperHero::DelayHit(float delay, float buttonsDelay) {
  co_await Platform::WaitForSeconds(delay);
  if (animController) animController->SetTrigger(kAttackTrigger);
  // Computer racers have no buttons to return, so for them the routine ends with the attack. For
  // the player, an attack delay of 0.75 and a buttons delay of 1 return them 1.75 s after the
  // fight began.
  if (!IsPlayer() || buttonsDelay < 0) co_return;
  co_await Platform::WaitForSeconds(buttonsDelay);
  if (mainController) mainController->ChangeUserActivity(true);
}

void SuperHero::ReenableUserActivity() {
  if (IsPlayer()) mainController->ChangeUserActivity(true);
}

}  // namespace TX::Structure
