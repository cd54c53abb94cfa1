/*
 * Runs one racer, player or computer, that swaps between hero forms held as child objects in
 * superHeroes. Physics contacts go to whichever form is active, while this controller keeps what
 * outlives a swap: speed, platform data, climb contact, stats and hints. InitializeSuperHero must
 * run before speed easing does anything. After that, ChangeSuperHero is the one route to another
 * form, called with a choice based on the current platform, and it rebuilds stats, rigid body and
 * target speed in that order. Climbs, hints and the computer racers' pacing run as coroutines that
 * share these fields.
 */
#include "game/racers/SuperHeroController.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraFollower.h"
#include "game/presentation/HapticsManager.h"
#include "game/presentation/SoundDirector.h"
#include "game/racers/EnemyAIManager.h"
#include "game/racers/PlayerOnLaddersMove.h"
#include "game/racers/SuperHero.h"
#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace TX::Structure {

using AddOns::Prefs;
using Platform::Vector3;

namespace {
constexpr std::string_view kClimbingLadderState = "Climbing Ladder";
constexpr std::string_view kResetSpeedTrigger = "ResetSpeed";
constexpr std::string_view kSpidermanClimbed = "isSpidermanClimbed";
constexpr std::string_view kSpidermanClimbTrigger = "SpidermanClimbTrigger";
constexpr int kHapticsStrength = 35;

// The fixed step serves speed easing, snapping, movement and the decision timer. The climb
// routines resume once per frame and use FrameTime instead; swapping the two would change how fast
// things move.
float StepLength() { return Platform::Time::fixedDeltaTime(); }
float FrameTime() { return Platform::Time::deltaTime(); }

void SetY(Platform::Transform& t, float y) {
  Vector3 p = t.position();
  p.y = y;
  t.SetPosition(p);
}
}  // namespace

// --- lifecycle ------------------------------------------------------------------------

void SuperHeroController::Reflect(Platform::FieldReader& f) {
  f("isPlayer", isPlayer)("rb", rb)("superHeroes", superHeroes)("frontLayerMask", frontLayerMask)(
      "groundLayerMask", groundLayerMask)("slopeLayerMask", slopeLayerMask)("layerForIcePatch", layerForIcePatch)(
      "downRayCast", downRayCast)("speedTime", speedTime)("speedUpCurve", speedUpCurve)(
      "speedDownCurve", speedDownCurve)("stopCurve", stopCurve)("landingDuration", landingDuration)(
      "enemyAiType", enemyAiType)("spidermanLeftLineRenderer", spidermanLeftLineRenderer)(
      "spidermanRightLineRenderer", spidermanRightLineRenderer)("flashRenders", flashRenders)(
      "flashFilters", flashFilters)("greenLanternPlateforms", greenLanternPlateforms)(
      "supermanCastPoint", supermanCastPoint)("batmanDownRayCast", batmanDownRayCast)(
      "playerNameText", playerNameText)("lightningPlaceholder", lightningPlaceholder)("lightning", lightning);
}

// Publishes the player's controller in the static PlayerController, which Chase reads to learn
// whether a computer racer is in front.
void SuperHeroController::Awake() {
  if (isPlayer) PlayerController = this;
  lastPosition = transform().position();
}

void SuperHeroController::OnDestroy() {
  // Clears the static only while it still names this object, so a player controller registered
  // later is not wiped by the old one's destruction.
  if (PlayerController == this) PlayerController = nullptr;
}

// Caches the managers once. Any of them may be null, so each use elsewhere tests its pointer
// first.
void SuperHeroController::Start() {
  gameManager = GameManager::Instance;
  camera = CameraController::inst;
  hapticsManager = HapticsManager::inst;
  soundDirector = SoundDirector::Instance;
  levelMakerManager = LevelMakerManager::instance;
  uIManager = UIManager::Instance;
  if (uIManager && uIManager->gameplayPanelHelper) selectionButtons = uIManager->gameplayPanelHelper->selectionButtons;
  levelManager = LevelManager::instance;
  enemyAIManager = EnemyAIManager::instance;

  if (levelMakerManager && levelMakerManager->useAI) AssignAIDifficultyValues();
  StartCoroutine("AssignFlagsnNames", AssignFlagsnNames());
  currentDir = Vector3::Forward();
  if (levelMakerManager) availableSuperHeroes = levelMakerManager->availableSuperHeroes;
  // Offered searches availableSuperHeroes, so the list has to be copied before this line and
  // before the StartsAsFlash test below.
  _isBatmanAvailable = Offered(SuperHeroType::Batman);
  // Chase overwrites the delay chosen by AssignAIDifficultyValues, but not until the level is in
  // play, so that first value serves until then.
  if (!isPlayer && Prefs::ABTest_AI_Difficulty() && aiDifficultyType == AiDifficultyType::Modular)
    StartCoroutine("Chase", Chase());
  // Records the type and hides the Boy form only. The active form pointer is not set here;
  // InitializeSuperHero does that.
  if (StartsAsFlash(availableSuperHeroes)) {
    if (SuperHero* boy = Slot(SuperHeroType::Boy)) boy->gameObject().SetActive(false);
    _currentSuperHeroType = SuperHeroType::Flash;
  }
}

Platform::Routine SuperHeroController::AssignFlagsnNames() {
  co_await Platform::WaitForSeconds(kNamesDelay);
  AssignFlagsAndNames();
}

void SuperHeroController::FixedUpdate() { EaseSpeed(); }

// Moves currentSpeed from previousSpeed to targetSpeed. speedTimerT is a fraction of speedTime,
// not seconds. With previousSpeed 4, targetSpeed 10 and a curve value of 0.5, currentSpeed is 4 +
// 6 * 0.5 = 7. When the fraction reaches 1 the speed is set exactly to the target, which ends the
// easing whatever the curve's last value is.
void SuperHeroController::EaseSpeed() {
  if (!isInitialized) return;
  // Jumps straight to the target and zeroes the timer, so no half-finished ease carries over into
  // the next one.
  if (skipSpeedLerp) {
    speedTimerT = 0;
    currentSpeed = targetSpeed;
    if (isPlayer && soundDirector && soundDirector->superHeroRunningAudioSource) {
      if (targetSpeed != 0) soundDirector->superHeroRunningAudioSource->Play();
      else soundDirector->superHeroRunningAudioSource->Stop();
    }
  } else if (currentSpeed != targetSpeed) {
    speedTimerT += StepLength() / speedTime;
    // The curve is picked by comparing with the speed the ease started from, not the current one,
    // so it cannot switch halfway through.
    const Platform::AnimationCurve& curve = targetSpeed > previousSpeed ? speedUpCurve : speedDownCurve;
    currentSpeed = previousSpeed + (targetSpeed - previousSpeed) * Platform::Mathf::Clamp01(curve.Evaluate(speedTimerT));
    if (speedTimerT >= 1) {
      speedTimerT = 0;
      currentSpeed = targetSpeed;
      if (isPlayer && soundDirector && soundDirector->superHeroRunningAudioSource) {
        Platform::AudioSource& running = *soundDirector->superHeroRunningAudioSource;
        // The isPlaying tests keep a running loop from being restarted when one nonzero speed
        // eases into another.
        if (targetSpeed != 0 && !running.isPlaying()) running.Play();
        if (targetSpeed == 0 && running.isPlaying()) running.Stop();
      }
    }
  }
  // Runs on every initialized step, even at steady speed, so the climb flag cannot outlast the
  // crawling or ladder segment it belongs to.
  if (currentPlatform.platformCategory != BehaviorType::Crawling &&
      currentPlatform.platformCategory != BehaviorType::LadderClimbing)
    isClimb = false;
}

namespace {
bool IsClimbContact(const Platform::Collider& c) {
  return c.gameObject().CompareTag(SuperHero::kLadderTag) || c.gameObject().CompareTag(SuperHero::kWallClimbTag);
}
}  // namespace

void SuperHeroController::OnTriggerEnter(Platform::Collider& other) {
  // Remembered even when no form is active, so that ChangeSuperHero can hand the contact to the
  // next form.
  if (IsClimbContact(other)) climbContact = &other;
  if (SuperHero* form = ActiveForm()) form->HandleTriggerEnter(other);
}
void SuperHeroController::OnTriggerExit(Platform::Collider& other) {
  // Leaving one climbable collider after already entering another must not erase the newer
  // contact, hence the identity test.
  if (climbContact.Get() == &other) climbContact = nullptr;
  if (SuperHero* form = ActiveForm()) form->HandleTriggerExit(other);
}
void SuperHeroController::OnCollisionEnter(const Platform::Collision& collision) {
  if (SuperHero* form = ActiveForm()) form->HandleCollisionEnter(collision);
}
void SuperHeroController::OnCollisionExit(const Platform::Collision& collision) {
  if (SuperHero* form = ActiveForm()) form->HandleCollisionExit(collision);
}

// --- forms and stats ------------------------------------------------------------------

SuperHero* SuperHeroController::ActiveForm() const { return currentSuperHeroType.Get(); }

// The enum value doubles as the index into superHeroes, so the list order must match the enum. A
// value past the end gives null, and a negative one turns into a huge index that fails the same
// test.
SuperHero* SuperHeroController::Slot(SuperHeroType type) const {
  auto index = static_cast<std::size_t>(type);
  return index < superHeroes.size() ? superHeroes[index].Get() : nullptr;
}

bool SuperHeroController::StartsAsFlash(const std::vector<SuperHeroType>& offered) {
  return Prefs::ABTest_Start_With_Flash() &&
         std::find(offered.begin(), offered.end(), SuperHeroType::Flash) != offered.end();
}

// A negative index leaves the racer without a form. The form is set before
// InitializeSuperHeroStat, which looks up its index, and isInitialized comes last because it lets
// EaseSpeed run. The three speeds start equal, so there is nothing to ease at first.
void SuperHeroController::InitializeSuperHero(int index) {
  currentSuperHeroType = index >= 0 ? Slot(static_cast<SuperHeroType>(index)) : nullptr;
  float start = StartsAsFlash(availableSuperHeroes) ? kFlashStartSpeed : kStartSpeed;
  previousSpeed = targetSpeed = currentSpeed = start;
  InitializeSuperHeroStat();
  isInitialized = true;
}

// Swaps the active form and carries the racer's speed and contacts over to it. Asking for the form
// already worn does nothing. An empty slot still switches the old form off, leaving the racer with
// none and, for the player, a target speed of 0.
void SuperHeroController::ChangeSuperHero(SuperHeroType type) {
  SuperHero* next = Slot(type);
  if (next && next == ActiveForm()) return;
  _currentSuperHeroType = type;

  if (isPlayer) {
    // Replaces the pending hint first; RecommendBestSuperHero may then start a new one. It
    // compares against _currentSuperHeroType, which is why that was updated above.
    RestartHint(kNoHandButton);
    RecommendBestSuperHero();
    if (type == SuperHeroType::Superman) {
      StopHint();
      HideTutorialHands();
    }
  }

  if (SuperHero* old = ActiveForm()) old->gameObject().SetActive(false);
  currentSuperHeroType = next;
  if (next) next->gameObject().SetActive(true);

  PlayLightning();
  // Stops the climb routines the old form started; otherwise they would go on moving the racer
  // under the new form.
  CleanPrevious();
  if (!UpdateSuperHeroEvent.empty()) UpdateSuperHeroEvent.Invoke(type);
  ChangeLayerOnWoodle();
  // Has to follow the change of currentSuperHeroType and precede the target speed below, because a
  // computer racer's speed is read from the stats loaded here.
  InitializeSuperHeroStat();

  float oldTarget = targetSpeed;
  previousSpeed = currentSpeed;
  PlatformType on = currentPlatform.platformType;
  if (isPlayer) targetSpeed = next ? next->GetPlayerSpeed(on) : 0;
  else targetSpeed = currentSuperHeroStats.PlatformSpeed(on);
  canSnap = false;

  // Starts the new ease as far along as the current speed already lies between the old and new
  // targets. With old target 4, current speed 6 and new target 8, it is (6 - 4) / (8 - 4) = 0.5,
  // so half of speedTime remains. Equal targets would divide by zero and use 0 instead; the clamp
  // handles speeds outside the span.
  speedTimerT = targetSpeed == oldTarget ? 0 : Platform::Mathf::Clamp01((previousSpeed - oldTarget) / (targetSpeed - oldTarget));
  speedTime = kSwitchSpeedTime;

  // Puts the player back on the x of the starting point, leaving height and progress along the
  // track alone.
  if (isPlayer && levelManager && levelManager->playerStartingPoint) {
    Vector3 p = transform().position();
    p.x = levelManager->playerStartingPoint->position().x;
    transform().SetPosition(p);
  }
  if (isGrounded) landingTimer = 0;
  else if (next) next->InitializeStats(currentPlatform.platformCategory);
  fallingAllow = true;

  // A form switched off loses its pending climb reset (its routines stop with it). Back at the foot
  // of the ladder it climbed, it must be able to climb it again, or the racer waits there for ever.
  if (next && next->animController && climbContact) {
    auto* ladder = climbContact->gameObject().GetComponent<PlayerOnLaddersMove>();
    if (ladder && ladder->humanClimbHeight && transform().position().y < ladder->humanClimbHeight->position().y)
      next->animController->SetBool(SuperHero::kIsClimbingDone, false);
  }
  // The enter event for this contact went to the old form, so it is replayed for the new one,
  // which could otherwise stand at a ladder or wall without reacting to it.
  if (next && climbContact && climbContact->gameObject().activeInHierarchy()) next->HandleTriggerEnter(*climbContact);
}

// Player and computer racers read separate stats. With no active form the previous stats are kept,
// yet the rigid body is still set up again.
void SuperHeroController::InitializeSuperHeroStat() {
  int index = GetSuperHeroIndex();
  auto type = static_cast<SuperHeroType>(index);
  if (gameManager && index >= 0) {
    if (isPlayer) {
      if (soundDirector) soundDirector->ShiftingToSuperHero(type);
      if (hapticsManager) hapticsManager->PlayHaptics(HapticsType::Short, kHapticsStrength);
      currentSuperHeroStats = gameManager->superHeroesData.GetCurrentSuperHeroStats(type);
    } else {
      currentSuperHeroStats = gameManager->superHeroesData.GetCurrentSuperHeroStatsForAI(type);
    }
  }
  SetupRigidBody();
}

// Restores the usual constraints after a form change and at the end of both climbs, which
// MovePlayer relies on when it drops frozen axes.
void SuperHeroController::ApplyLaneConstraints() {
  if (rb) rb->SetConstraints(kLaneConstraints);
}

// Order matters: the lane constraints come first so the form's own setup can override them, while
// mass is set afterwards and always comes from the stats. Vertical velocity is cleared so the new
// form does not inherit a fall or a jump; x and z velocity stay.
void SuperHeroController::SetupRigidBody() {
  isClimb = false;
  ApplyLaneConstraints();
  if (!isPlayer) transform().SetRotation(Platform::Quaternion::Identity());
  if (!rb) return;
  if (SuperHero* form = ActiveForm()) form->SetupRigidBody(*rb);
  rb->SetMass(static_cast<float>(currentSuperHeroStats.mass));
  Vector3 v = rb->velocity();
  v.y = 0;
  rb->SetVelocity(v);
}

// The reverse of Slot: finds a form's position in the list, or -1 for null or a form that is not
// in it.
int SuperHeroController::GetSuperHeroIndex(const SuperHero* form) const {
  if (!form) return -1;
  for (std::size_t i = 0; i < superHeroes.size(); ++i)
    if (superHeroes[i].Get() == form) return static_cast<int>(i);
  return -1;
}

int SuperHeroController::GetSuperHeroIndex() const { return GetSuperHeroIndex(ActiveForm()); }

void SuperHeroController::PlayLightning() {
  if (!lightning) return;
  Platform::GameObject& effect = lightning->gameObject();
  if (uIManager && !uIManager->canPlayParticles) {
    effect.SetActive(false);
    return;
  }
  if (lightningPlaceholder) effect.transform().SetPosition(lightningPlaceholder->position());
  // The effect may have been switched off by the branch above on an earlier swap, so it is
  // activated before playing.
  if (!effect.activeSelf()) effect.SetActive(true);
  lightning->Play();
}

void SuperHeroController::CleanPrevious() {
  StopCoroutine(ladderClimb);
  StopCoroutine(wallClimb);
  ladderClimb = wallClimb = {};
  if (camera) camera->canYSmooth = false;
}

void SuperHeroController::ChangeLayerOnWoodle() {
  if (layerForIcePatch != 0) {
    // Converts a layer mask to a layer number by taking its highest set bit: mask 256 has bit
    // width 9, giving layer 8. A zero mask would give -1, which the outer test prevents.
    int layer = std::bit_width(layerForIcePatch) - 1;
    for (auto& rubble : woodRubbles)
      if (rubble) rubble->SetLayer(layer);
  }
  // Emptied even when no layer was applied, so rubble from one form is not carried over to a later
  // swap.
  woodRubbles.clear();
}

// --- segment ahead and snapping -------------------------------------------------------

bool SuperHeroController::FrontPlatform(Vector3 castPoint, Vector3 playerPoint, float radius, float playerOffset) {
  Platform::RaycastHit hit;
  // Looks ahead for the next segment and returns true when its stopping point is near enough to
  // snap to. Only a miss clears currentFrontPlatform; the early exits further down leave the last
  // accepted segment in place.
  if (!Platform::Physics::SphereCast(castPoint, radius, Vector3::Forward(), hit, kFrontCastDistance, frontLayerMask)) {
    currentFrontPlatform = {};
    mainFront = nullptr;
    return false;
  }
  // The component lookup is repeated only for a new collider, or when the last lookup yielded
  // nothing, since the same segment is usually hit many steps in a row.
  if (forwardDetection != hit.collider) {
    forwardDetection = hit.collider;
    mainFront = hit.collider->GetComponent<PlatformDetection>();
  } else if (!mainFront) {
    mainFront = hit.collider->GetComponent<PlatformDetection>();
  }
  PlatformDetection* marker = mainFront.Get();
  if (!marker || !marker->stoppingPoint) return false;
  if (marker->platformCategory == BehaviorType::AllStop && isPlayer) return false;
  // Remaining gap along z after the racer's own offset: a stop at 20, offset 1 and racer at 17
  // give 2. A racer already past the stop gets a negative gap, which also counts as within reach.
  float d = marker->stoppingPoint->position().z - playerOffset - playerPoint.z;
  PlatformType type = marker->platformType;
  if (type == PlatformType::SmallRoad || type == PlatformType::MediumRoad || type == PlatformType::LongRoad) return false;
  currentFrontPlatform = PlatformData(marker->platformCategory, type, marker->stoppingPoint);
  return d <= kSnapReach;
}

// Meant to be called step after step: canSnap and animationTime hold the progress between calls.
// Without a stopping point both are reset.
void SuperHeroController::Snapping(float playerZOffset) {
  Platform::Transform* stop = currentFrontPlatform.stoppingPoint.Get();
  if (!stop) {
    animationTime = 0;
    canSnap = false;
    return;
  }
  if (currentFrontPlatform.platformType == PlatformType::QuickSand) {
    canSnap = false;
    return;
  }
  float stopZ = stop->position().z;
  Vector3 here = transform().position();
  // Arms the snap and halts the body. Once armed, it carries on below after the gap has shrunk
  // under this threshold, until the time runs out.
  if (stopZ - playerZOffset - here.z > kSnapStartGap) {
    canSnap = true;
    if (rb) rb->SetVelocity(Vector3::Zero());
  }
  if (!canSnap) return;
  if (animationTime <= kSnapSeconds) {
    animationTime += StepLength();
    float t = Platform::Mathf::Clamp01(stopCurve.Evaluate(animationTime / kSnapSeconds));
    // Only z differs from the present position. Each step blends from where the racer is now, not
    // from where the snap began: from z 10 to 14 with t 0.5 it reaches 12, and the next step
    // starts at 12.
    Vector3 goal{here.x, here.y, stopZ - playerZOffset};
    transform().SetPosition(Vector3::Lerp(here, goal, t));
    return;
  }
  currentSpeed = targetSpeed;
  animationTime = 0;
  canSnap = false;
}

// --- movement -------------------------------------------------------------------------

void SuperHeroController::MovePlayer() { MovePlayer(currentDir, currentSpeed * StepLength()); }

void SuperHeroController::MovePlayer(Vector3 direction) { MovePlayer(direction, currentSpeed * StepLength()); }

// direction is multiplied as it stands, so it should have unit length. The other overloads pass
// the distance for one fixed step: speed 10 with a 0.02 second step is 0.2.
void SuperHeroController::MovePlayer(Vector3 direction, float distance) {
  if (!rb) return;
  // A frozen axis does not move: the climbs freeze the body while they carry it.
  using Platform::RigidbodyConstraints;
  Vector3 step = direction * distance;
  RigidbodyConstraints frozen = rb->constraints();
  if (HasAll(frozen, RigidbodyConstraints::FreezePositionX)) step.x = 0;
  if (HasAll(frozen, RigidbodyConstraints::FreezePositionY)) step.y = 0;
  if (HasAll(frozen, RigidbodyConstraints::FreezePositionZ)) step.z = 0;
  rb->MovePosition(transform().position() + step);
}

// Turns the distance covered in one fixed step into units per second, so 0.2 over 0.02 seconds is
// 10. It also caps falling: kMaxFallSpeed is positive and compared negated, which leaves upward
// speed untouched.
void SuperHeroController::CalculateSpeed(float distance) {
  speed = distance / StepLength();
  if (!rb) return;
  lastPosition = rb->position();
  Vector3 v = rb->velocity();
  if (v.y < -kMaxFallSpeed) {
    v.y = -kMaxFallSpeed;
    rb->SetVelocity(v);
  }
}

void SuperHeroController::ChangeIronmanSpeed(Platform::Animator& animator) {
  // Setting both values together leaves EaseSpeed no difference to ease, so the change is
  // immediate. The routine does the same with the reset speed.
  currentSpeed = targetSpeed = kIronmanHitSpeed;
  StartCoroutine("ResetIronmanSpeed", ResetIronmanSpeed(&animator));
}

Platform::Routine SuperHeroController::ResetIronmanSpeed(Platform::Ref<Platform::Animator> animator) {
  co_await Platform::WaitForSeconds(kIronmanResetDelay);
  currentSpeed = targetSpeed = kIronmanResetSpeed;
  // Tested after the wait because the animator may have been destroyed in the meantime.
  if (animator) animator->SetTrigger(kResetSpeedTrigger);
}

// --- climbing -------------------------------------------------------------------------

void SuperHeroController::PlayClimb(PlayerOnLaddersMove& laddersMove, Platform::Animator* animator) {
  // A climb already running is stopped first, so two routines never move the racer at once. The
  // stored handle is also what CleanPrevious stops.
  StopCoroutine(ladderClimb);
  ladderClimb = StartCoroutine(LadderClimb(&laddersMove, animator));
}

void SuperHeroController::PlayClimb(CameraFollower& wall, Platform::Animator* animator) {
  StopCoroutine(wallClimb);
  wallClimb = StartCoroutine(WallClimb(&wall, animator));
}

// Climbs in stages: line up with the nearest rung, rise with the animation to humanClimbHeight,
// then step up and forward over the edge. A ladder without a climb height ends the routine before
// anything moves.
Platform::Routine SuperHeroController::LadderClimb(Platform::Ref<PlayerOnLaddersMove> ladder,
                                                   Platform::Ref<Platform::Animator> animator) {
  isClimb = true;
  Platform::Transform& racer = transform();
  if (!ladder || !ladder->humanClimbHeight) co_return;
  if (isPlayer && camera && !ladder->ladderPoints.empty() && ladder->ladderPoints.back()) {
    float lastY = ladder->ladderPoints.back()->position().y;
    camera->distanceY = lastY + kCameraLadderRise;
    camera->initialPos = camera->transform().position().y;
    camera->diffTimeLerp = 0;
    // The camera's rise takes as long as the height left divided by kCameraClimbRate; 10 units at
    // a rate of 5 would take 2 seconds.
    camera->time = std::fabs(lastY - racer.position().y) / kCameraClimbRate;
    camera->canYSmooth = true;
  }
  float timer = 0;

  // Aligns height only. The blend factor grows with the timer while starting from the current
  // position, so the gap keeps closing until it is within tolerance.
  while (ladder) {
    Platform::Transform* nearest = ladder->NearestLadder(racer);
    if (!nearest) break;
    Vector3 here = racer.position();
    Vector3 goal{here.x, nearest->position().y, here.z};
    if (Vector3::Distance(here, goal) <= kLadderAlignTolerance) break;
    timer += FrameTime();
    racer.SetPosition(Vector3::Lerp(here, goal, timer / kLadderAlignSeconds));
    co_await Platform::NextFrame();
  }
  canMoveForward = false;

  while (ladder && ladder->humanClimbHeight && racer.position().y < ladder->humanClimbHeight->position().y) {
    float y = racer.position().y;
    float h = y;
    if (animator) {
      if (animator->GetCurrentAnimatorStateInfo(0).IsName(kClimbingLadderState)) {
        animator->applyRootMotion = true;
        // Root motion lifts the animator's child object, not the racer. Its local height is added
        // to the racer and the child is put back to zero: racer at 3 and child at 0.1 become 3.1
        // and 0. Without the reset the same offset would be added again next frame.
        h = y + animator->transform().localPosition().y;
      }
      animator->transform().SetLocalPosition(Vector3::Zero());
    }
    // Only upward changes are applied, so a dip in the animation cannot pull the racer back down.
    if (h > y) SetY(racer, h);
    co_await Platform::NextFrame();
  }
  if (!ladder || !ladder->humanClimbHeight) co_return;

  float top = ladder->humanClimbHeight->position().y;
  if (racer.position().y > top) {
    if (animator) {
      animator->SetBool(SuperHero::kIsClimbingDone, true);
      // A climb trigger still pending would set off the climb animation again at the top.
      animator->ResetTrigger(SuperHero::kClimbingTrigger);
    }
    if (SuperHero* form = ActiveForm()) form->StartCoroutine(form->DelayClimbReset(kClimbResetDelay));
  }
  if (animator) animator->applyRootMotion = false;
  if (isPlayer && camera) camera->isConvertingToNormalFollow = true;

  // Carries the racer past the edge. At upSpeed 5 and a 0.02 second frame it gains 0.1 in height
  // and 0.1 times kClimbForwardFactor in z. Gravity stays off so it does not pull against the
  // climb.
  while (racer.position().y < top + kLadderStepOver) {
    Vector3 p = racer.position();
    float step = FrameTime() * ladder->upSpeed;
    racer.SetPosition({p.x, p.y + step, p.z + step * kClimbForwardFactor});
    if (rb) rb->SetUseGravity(false);
    co_await Platform::NextFrame();
  }
  // Undoes what the climb changed: forward movement, the climb flag, gravity and the constraints.
  canMoveForward = true;
  isClimb = false;
  if (isPlayer) PlayRunningSound(true);
  if (rb) rb->SetUseGravity(true);
  ApplyLaneConstraints();
}

// Unlike the ladder, the wall needs no alignment or root motion: height comes directly from
// upSpeed, and the camera settings are left alone.
Platform::Routine SuperHeroController::WallClimb(Platform::Ref<CameraFollower> wall,
                                                 Platform::Ref<Platform::Animator> animator) {
  isClimb = true;
  Platform::Transform& racer = transform();
  if (!wall || !wall->humanClimbHeight) co_return;
  while (wall && wall->humanClimbHeight && racer.position().y < wall->humanClimbHeight->position().y) {
    SetY(racer, racer.position().y + FrameTime() * wall->upSpeed);
    co_await Platform::NextFrame();
  }
  if (!wall || !wall->humanClimbHeight) co_return;
  float top = wall->humanClimbHeight->position().y;
  if (racer.position().y > top) {
    if (animator) {
      animator->SetBool(kSpidermanClimbed, true);
      animator->ResetTrigger(kSpidermanClimbTrigger);
    }
    canSnap = false;
    // Runs as its own routine so the flag is cleared after its delay without holding up the step
    // over the edge.
    StartCoroutine("ResetAnim", ResetAnim(animator));
    if (rb) rb->SetUseGravity(true);
  }
  while (racer.position().y < top + kWallStepOver) {
    Vector3 p = racer.position();
    float step = FrameTime() * wall->upSpeed;
    racer.SetPosition({p.x, p.y + step, p.z + step * kClimbForwardFactor});
    co_await Platform::NextFrame();
  }
  ladderInFront = false;
  isClimb = false;
  ApplyLaneConstraints();
  if (isPlayer) PlayRunningSound(true);
}

Platform::Routine SuperHeroController::ResetAnim(Platform::Ref<Platform::Animator> animator) {
  co_await Platform::WaitForSeconds(kSpidermanAnimResetDelay);
  if (animator) animator->SetBool(kSpidermanClimbed, false);
}

// --- presentation ---------------------------------------------------------------------

void SuperHeroController::PlayRunningSound(bool play) {
  // Does not check isPlayer itself; the climbs do so before calling, because the source belongs to
  // the shared sound director.
  if (!soundDirector || !soundDirector->superHeroRunningAudioSource) return;
  if (play) soundDirector->superHeroRunningAudioSource->Play();
  else soundDirector->superHeroRunningAudioSource->Stop();
}

void SuperHeroController::ChangeUserActivity(bool status) {
  for (SelectionButton& b : selectionButtons)
    if (b.mainButton) b.mainButton->SetInteractable(status);
}

void SuperHeroController::AssignFlagsAndNames() {
  if (!playerNameText) return;
  if (isPlayer) playerNameText->SetText(Prefs::PlayerName());
  else if (uIManager) playerNameText->SetText(uIManager->RandomPlayerName());
}

void SuperHeroController::UpdatePlayerName() {
  if (playerNameText) playerNameText->SetText(Prefs::PlayerName());
}

void SuperHeroController::CallLevelFail() {
  if (camera) camera->target = nullptr;
  if (levelManager) levelManager->LevelFail();
}

// --- computer racers and the form hint ------------------------------------------------

void SuperHeroController::AssignAIDifficultyValues() {
  if (!enemyAIManager) return;
  bool flag = Prefs::ABTest_AI_Difficulty();
  const EnemyAIManager& m = *enemyAIManager;
  switch (aiDifficultyType) {
    case AiDifficultyType::Perfect:
    // Both kinds draw from the competitive range; under the test flag, Chase later takes over the
    // value for Modular computer racers.
    case AiDifficultyType::Modular:
      aiChangeCallDelay = (flag ? m.iCompetitiveValue : m.competitiveValue).Random();
      return;
    case AiDifficultyType::Dumb:
      aiChangeCallDelay = (flag ? m.iDumbValue : m.dumbValue).Random();
      return;
  }
}

// Chooses by enemyAiType and ignores the test flag, but writes the same delay as
// AssignAIDifficultyValues, so whichever runs last decides.
void SuperHeroController::AssignAIValues() {
  if (!enemyAIManager) return;
  switch (enemyAiType) {
    case EnemyAiType::Competitive:
      aiChangeCallDelay = enemyAIManager->competitiveValue.Random();
      return;
    case EnemyAiType::Dumb:
      aiChangeCallDelay = enemyAIManager->dumbValue.Random();
      return;
  }
}

// Expects one call per fixed step. With a delay of 1 second and a 0.02 second step, about 50 calls
// only add time before one decides. canChangeShape is true just from a deciding call until the
// next call.
void SuperHeroController::AIHeroDecision() {
  if (aiChangeCallTimer >= aiChangeCallDelay) {
    canChangeShape = true;
    ChangeSuperHero(GetHighSpeedSuperHero(currentPlatform.platformCategory, currentPlatform.platformType));
    aiChangeCallTimer = 0;
  } else {
    aiChangeCallTimer += StepLength();
    canChangeShape = false;
  }
}

void SuperHeroController::ChangeSuperHeroBasedOnPlatform(BehaviorType category, PlatformType type) {
  ChangeSuperHero(GetHighSpeedSuperHero(category, type));
}

bool SuperHeroController::Offered(SuperHeroType type) const {
  return std::find(availableSuperHeroes.begin(), availableSuperHeroes.end(), type) != availableSuperHeroes.end();
}

// The position in the offered list is also the button index, unlike the enum index used by Slot.
// If Boy, Flash and Iceman are offered in that order, Iceman gives 2.
int SuperHeroController::ButtonIndexOf(SuperHeroType type) const {
  auto it = std::find(availableSuperHeroes.begin(), availableSuperHeroes.end(), type);
  return it == availableSuperHeroes.end() ? kNoHandButton : static_cast<int>(it - availableSuperHeroes.begin());
}

// A return of 0 stands for no usable speed and also covers a missing manager or hero entry. The
// player's hints use these figures too.
float SuperHeroController::TableSpeedForAI(SuperHeroType form, PlatformType type) const {
  if (!gameManager) return 0;
  const SuperHeroStruct* hero = gameManager->superHeroesData.Find(form);
  return hero ? hero->GetCurrentSuperHeroStatForAI().PlatformSpeed(type) : 0;
}

SuperHeroType SuperHeroController::GetHighSpeedSuperHero(BehaviorType category, PlatformType type) const {
  // With nothing offered there is nothing to switch to: keep the form.
  if (availableSuperHeroes.empty()) return _currentSuperHeroType;
  SuperHeroType result = availableSuperHeroes.front();
  if (category == BehaviorType::Crawling) {
    // On crawling segments speed is not compared; the first of these two forms in the offered
    // order is taken.
    for (SuperHeroType f : availableSuperHeroes)
      if (f == SuperHeroType::Spiderman || f == SuperHeroType::Ironman) return f;
    return result;
  }
  bool ironmanOffered = Offered(SuperHeroType::Ironman);
  float best = 0;
  for (SuperHeroType f : availableSuperHeroes) {
    float s = TableSpeedForAI(f, type);
    // The strict comparison lets the earlier form win a tie: speeds 5, 7 and 7 select the second.
    if (s > best) {
      best = s;
      result = f;
    }
    if (s == 0 && best == 0 && ironmanOffered) return SuperHeroType::Ironman;
  }
  return result;
}

// Cancels only the routine. Hands already showing stay visible, which is why some callers also use
// HideTutorialHands.
void SuperHeroController::StopHint() {
  StopCoroutine(_tutorialRoutine);
  _tutorialRoutine = {};
}

void SuperHeroController::RestartHint(int buttonIndex) {
  StopHint();
  _tutorialRoutine = StartCoroutine(SetupTutorialHand(buttonIndex));
}

void SuperHeroController::HideTutorialHands() {
  for (SelectionButton& b : selectionButtons)
    if (b.tutorialHand && b.tutorialHand->activeSelf()) b.tutorialHand->SetActive(false);
}

// Checks cases in order of priority: the Superman item and a possible Batman glide suppress the
// hint, crawling has its own candidates, then table speed decides, and last come fixed choices for
// segments where no offered form has any speed.
void SuperHeroController::RecommendBestSuperHero() {
  if (uIManager && uIManager->itemUsed == "Superman") {
    StopHint();
    HideTutorialHands();
    return;
  }
  BehaviorType category = currentPlatform.platformCategory;
  if (_isBatmanAvailable && !isGrounded && category != BehaviorType::Crawling && canBatmanGlide) {
    StopHint();
    HideTutorialHands();
    return;
  }
  if (category == BehaviorType::Crawling) {
    for (SuperHeroType f : availableSuperHeroes) {
      if (f != SuperHeroType::Spiderman && f != SuperHeroType::Ironman) continue;
      _recommendedSuperHero = f;
      // Each restart cancels the one before, so the last matching form in the list keeps the hint.
      RestartHint(ButtonIndexOf(f));
    }
    return;
  }
  float best = 0;
  for (SuperHeroType f : availableSuperHeroes) {
    float s = TableSpeedForAI(f, currentPlatform.platformType);
    if (s > best) {
      best = s;
      _recommendedSuperHero = f;
    }
  }
  if (best > 0) {
    StopHint();
    // The player already wears the fastest form, so the pending hint stays cancelled and none
    // replaces it.
    if (_recommendedSuperHero == _currentSuperHeroType) return;
    RestartHint(ButtonIndexOf(_recommendedSuperHero));
    return;
  }
  SuperHeroType recommended;
  // Reached only when every offered form has speed 0. If neither fallback is offered, the
  // recommendation and any running hint are left unchanged.
  if (currentPlatform.platformType == PlatformType::Wood_Rubble_On_Fire && Offered(SuperHeroType::Iceman))
    recommended = SuperHeroType::Iceman;
  else if (Offered(SuperHeroType::Ironman))
    recommended = SuperHeroType::Ironman;
  else
    return;
  _recommendedSuperHero = recommended;
  RestartHint(ButtonIndexOf(recommended));
}

// Works in two passes: hands other than j are hidden at once, and after the delay the choice is
// checked again before j is shown. With j at 1 and three buttons, hands 0 and 2 go off first and
// hand 1 comes on later.
Platform::Routine SuperHeroController::SetupTutorialHand(int j) {
  for (std::size_t i = 0; i < selectionButtons.size(); ++i) {
    Platform::GameObject* hand = selectionButtons[i].tutorialHand.Get();
    if (!hand) continue;
    if (static_cast<int>(i) != j) hand->SetActive(false);
    else if (hand->activeSelf()) co_await Platform::NextFrame();
  }
  co_await Platform::WaitForSeconds(kHintDelay);
  // The player may have changed form during the wait, or there may be no segment known ahead or
  // below; then no button should be pointed at.
  if (_currentSuperHeroType == SuperHeroType::Superman || _recommendedSuperHero == _currentSuperHeroType ||
      (currentFrontPlatform.platformType == PlatformType::None && currentDownPlatform.platformType == PlatformType::None))
    j = kNoHandButton;
  for (std::size_t i = 0; i < selectionButtons.size(); ++i)
    if (Platform::GameObject* hand = selectionButtons[i].tutorialHand.Get()) hand->SetActive(static_cast<int>(i) == j);
}

// Keeps a computer racer near the player by changing how quickly it reacts. At z 50 with the
// player at 42 it is in front and waits 3 to 6 seconds between decisions; level or behind, 0.5 to
// 2. The loop has no end of its own and idles while the level is not in play.
Platform::Routine SuperHeroController::Chase() {
  while (true) {
    if (!levelManager || levelManager->currentLevelState != LevelState::InPlay) {
      co_await Platform::WaitForSeconds(kChaseIdleWait);
      continue;
    }
    // Read afresh each round because OnDestroy can clear it. With no player the racer counts as
    // not ahead and gets the short delays.
    SuperHeroController* player = PlayerController;
    bool ahead = player && transform().position().z - player->transform().position().z > 0;
    aiChangeCallDelay = ahead ? Platform::Random::Range(3.0f, 6.0f) : Platform::Random::Range(0.5f, 2.0f);
    co_await Platform::WaitForSeconds(kChaseWait);
  }
}

}  // namespace TX::Structure
