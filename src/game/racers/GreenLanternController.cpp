/*
 * Carries the racer level over falls and broken bridges on a row of cubes laid ahead of it.
 * MoveSuperHero looks down for such a gap and calls BuildAndFly, which turns gravity off, lays
 * cubes through PlaceCube and moves the racer; a Cube coroutine then grows and shrinks each one.
 * The cubes are a ring, reused as the row advances. The creation flag marks a row in progress, and
 * ordinary SuperHero movement resumes once no gap is found.
 */
#include "game/racers/GreenLanternController.h"

#include "game/data/PlatformDetection.h"
#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace TX::Structure {

using Platform::Vector3;

void GreenLanternController::Reflect(Platform::FieldReader& f) {
  SuperHero::Reflect(f);
  f("fall", fall)("water", water);
}

void GreenLanternController::Initialize() {
  StopAllCoroutines();
  if (!mainController) return;
  SuperHeroController& c = *mainController;
  plateforms = c.greenLanternPlateforms;
  // One handle per cube, in the same order as plateforms, because PlaceCube uses one slot number
  // for both.
  cubeRoutines_.assign(plateforms.size(), {});
  // The bridge stands in the world: the cubes leave the racer they are carried by.
  for (auto& cube : plateforms)
    if (cube && cube->IsChildOf(c.transform())) cube->SetParent(c.transform().parent());
}

void GreenLanternController::Dispose() {
  creation = false;
  canCreate = false;
}

// The enemy is left to itself; the hero buttons are usable again at once.
void GreenLanternController::EnemyDetected(float /*speedMultiplier*/, DragEnemy& /*enemy*/) { ReenableUserActivity(); }

// While a row is in progress the base reactions to ground and air are held back, as BuildAndFly is
// then in charge of the racer's height and animation.
void GreenLanternController::PlayerOnGround(BehaviorType category) {
  if (!creation) SuperHero::PlayerOnGround(category);
}
void GreenLanternController::PlayerNearGround(BehaviorType category) {
  if (!creation) SuperHero::PlayerNearGround(category);
}
void GreenLanternController::PlayerIsInAir(BehaviorType category) {
  if (!creation) SuperHero::PlayerIsInAir(category);
}

void GreenLanternController::SetFlying(bool on) {
  if (animController && animController->GetBool(kCanFlying) != on) animController->SetBool(kCanFlying, on);
}

void GreenLanternController::MoveSuperHero(const PlatformData& current) {
  SuperHeroController& c = *mainController;
  // A grounded racer with skipSpeedLerp set skips the search for gaps and moves like the base
  // form.
  if (!(c.skipSpeedLerp && c.isGrounded)) {
    Vector3 origin =
        (c.downRayCast ? c.downRayCast->position() : c.transform().position()) + Vector3::Forward() * kCastAhead;
    Platform::RaycastHit hit;
    downCheck = Platform::Physics::Raycast(origin, Vector3::Down(), hit, kCastLength, fall);
    if (downCheck) {
      BuildAndFly();
      return;
    }
    // Cleared before the second ray and set again only by the two broken-bridge cases, so the
    // check after them tells whether this call has already flown the racer.
    canCreate = false;
    if (Platform::Physics::Raycast(origin, Vector3::Down(), hit, kCastLength, water)) {
      auto* marker = hit.collider->GetComponent<PlatformDetection>();
      if (hit.collider != c.downwardsDetection.Get() && marker && marker->platformType == PlatformType::BrokenBridge) {
        BuildAndFly();
        canCreate = true;
        return;
      }
      // The collider the racer already tracks is judged by currentDownPlatform; a newly met one is
      // judged by its own marker above.
      if (hit.collider == c.downwardsDetection.Get() &&
          c.currentDownPlatform.platformType == PlatformType::BrokenBridge) {
        canCreate = true;
        BuildAndFly();
      }
    }
    if (canCreate) return;
  }
  // With no gap below, gravity returns and creation is cleared, so the next gap starts a fresh row
  // at the racer's position.
  if (c.rb) c.rb->SetUseGravity(true);
  creation = false;
  SetFlying(false);
  SuperHero::MoveSuperHero(current);
}

// Needs indices below the number of cubes. An empty slot still advances the index, leaving a hole
// in the row rather than shifting later cubes.
void GreenLanternController::PlaceCube() {
  auto slot = static_cast<std::size_t>(indices);
  if (Platform::Transform* cube = plateforms[slot].Get()) {
    // A reused cube may still be running its last routine; stopping it keeps two routines from
    // writing the same scale.
    StopCoroutine(cubeRoutines_[slot]);
    cubeRoutines_[slot] = gameObject().activeInHierarchy() ? StartCoroutine(Cube(cube)) : Platform::RoutineHandle{};
    cube->SetPosition(globalPosition + Vector3::Forward() * (kCubeSpacing * static_cast<float>(indices)));
  }
  ++indices;
}

void GreenLanternController::BuildAndFly() {
  SuperHeroController& c = *mainController;
  if (c.rb) c.rb->SetUseGravity(false);
  SetFlying(true);
  int count = static_cast<int>(plateforms.size());
  if (count == 0) return;
  if (!creation) {
    globalPosition = c.transform().position();
    creation = true;
    indices = 0;
    for (auto& cube : plateforms)
      if (cube) cube->SetLocalScale(Vector3::Zero());
    for (int k = 0; k < kFirstCubes && indices < count; ++k) PlaceCube();
  }
  time += Platform::Time::deltaTime();
  // At most one more cube is laid per call, once its place comes within kBridgeAhead of the racer.
  if (indices < count &&
      globalPosition.z + kCubeSpacing * static_cast<float>(indices) < c.transform().position().z + kBridgeAhead) {
    PlaceCube();
    time = 0;
  }
  if (indices >= count) {
    // The used-up ring starts over one row length on: with 10 cubes the origin moves 10 spacings,
    // so slot 0 lands where an eleventh cube would stand.
    globalPosition.z += kCubeSpacing * static_cast<float>(indices);
    indices = 0;
  }
  c.MovePlayer(Vector3::Forward());
}

// A cube grows in, waits until the racer is kCubeBehind past it, then shrinks away.
Platform::Routine GreenLanternController::Cube(Platform::Ref<Platform::Transform> cube) {
  Platform::Ref<Platform::Transform> racer = &mainController->transform();
  for (float goal : {kCubeSize, 0.0f}) {
    float s = cube ? cube->localScale().x : 0;
    for (float t = 0;;) {
      if (!cube) co_return;
      t += Platform::Time::deltaTime();
      float k = Platform::Mathf::Clamp01(t / kCubeGrowSeconds);
      // The last step assigns the goal itself, which makes the exact comparison below reliable.
      s = k >= 1 ? goal : s + (goal - s) * k;
      cube->SetLocalScale({s, kCubeHeight, s});
      if (s == goal) break;
      co_await Platform::NextFrame();
    }
    if (goal == 0) break;
    while (cube && racer && racer->position().z < cube->position().z + kCubeBehind) co_await Platform::NextFrame();
  }
  if (cube) cube->SetLocalScale(Vector3::Zero());
}

}  // namespace TX::Structure
