// BatmanController: the Batman form. Glides over gaps from the moment it leaves the ground
// (or is taken in mid-air) until it lands or reaches a ladder: forward at 16 plus a boost,
// slowed by what lies ahead, sinking unless ground lies just below a point ahead. Wears the
// cape set of the worn skin. Fights with a rope: it pulls the enemy to the enemy's end point.
#pragma once

#include <string_view>
#include <vector>

#include "game/racers/SuperHero.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace TX::Structure {

// One cape set: the flying cape (its first blend shape opens it) and the running cape.
struct Capes {
  Platform::Ref<Platform::SkinnedMeshRenderer> capeFlying;
  Platform::Ref<Platform::GameObject> capeRunning;

  void Reflect(Platform::FieldReader& f);
};

class BatmanController : public SuperHero {
 public:
  // The fight: the attack fires at once; the enemy reacts after 0.375 / m s and is pulled to
  // its end point over 1 / m s from 0.3 / m s on; the buttons return after 1.5 / m s.
  static constexpr float kReactionDelay = 0.375f;
  static constexpr std::string_view kReactionTrigger = "batmanHitTriggerHenchman";
  static constexpr float kButtonsDelay = 1.5f;
  static constexpr float kPullDelay = 0.3f;
  static constexpr float kPullSeconds = 1;
  static constexpr float kRopeGap = 1.5f;   // the rope stops this short of the enemy
  static constexpr float kMinRope = 0.5f;
  // The glide.
  static constexpr float kGlideSpeed = 16;
  // The cast ahead reaches as far as the slow-down ramp (full speed from 15 units), so the
  // glide slows smoothly instead of jumping from 0.375 to full speed at the cast's end.
  static constexpr float kForwardCast = 15;
  static constexpr float kLadderNoticeDistance = 8;
  static constexpr float kLadderStopDistance = 3;
  static constexpr float kSlowFrom = 7;       // an obstacle this close stops the forward glide
  static constexpr float kSlowRate = 0.125f;  // full speed 8 units farther
  static constexpr float kDownCheckAhead = 2.5f;
  static constexpr float kDownCheckLength = 1.5f;
  static constexpr float kRiseRate = 1;
  static constexpr float kSinkRate = -4;
  static constexpr float kCapeOpen = 100;
  static constexpr std::string_view kIsGliding = "isGliding";
  static constexpr std::string_view kInFront = "inFront";
  static constexpr std::string_view kGlideState = "Batman Glide";
  static constexpr std::string_view kJumpState = "Batman Jump";

  bool forwardcheck = false, downCheck = false;
  bool batmanOpenWings = false;  // the cape has opened once
  bool batmanCanThrowRobe = false;
  Platform::Ref<Platform::Transform> enemyTransform;  // the enemy being pulled
  bool isEnemyAlived = false;
  Platform::Ref<Platform::Collider> forwardDetection;  // last collider the glide cast hit
  float gliderSpeedBoost = 0;
  Platform::Ref<Platform::Transform> batmanDownRayCast;  // taken from the racer
  Platform::Ref<Platform::GameObject> batmanGlidingCollider;
  std::vector<Capes> capes;
  Platform::Ref<Platform::Transform> batmanHoldingCube;  // the rope, scaled along Z
  int selectedSkin = 0;

  void Initialize() override;
  void Dispose() override;
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "BatmanController"; }
  void Reflect(Platform::FieldReader& f) override;

  // The cape set the worn skin of Batman selects.
  static int CapeSetOfWornSkin();

 protected:
  float GetPlayerOffset(BehaviorType category) override;
  void MoveSuperHero(const PlatformData& current) override;
  void PlayerOnGround(BehaviorType category) override;
  void PlayerNearGround(BehaviorType category) override;
  void PlayerIsInAir(BehaviorType category) override;
  void PlayerSelected() override;
  void PlayerDeath() override;

 private:
  void OpenCape();
  void CloseCape();
  void SetCape(bool flying, bool running, float weight);
  void StartGliding();
  void HintAfterGlide();
  void Glide(const PlatformData& current);
  void Trigger(std::string_view name);
  void SetGravity(bool on);
  void StopBody();
  Platform::Routine AnimEvents();
  Platform::Routine DelayHit(float delay);
};

}  // namespace TX::Structure
