// GreenLanternController: the GreenLantern form. Over a fall or a broken bridge it flies
// level on a bridge of glowing cubes that it keeps building at least 7 units ahead, the
// cubes growing in as they are placed and shrinking away 3 units behind the racer, reused
// in a ring; it never swims. Does not fight.
#pragma once

#include <string_view>
#include <vector>

#include "game/racers/SuperHero.h"

namespace TX::Structure {

class GreenLanternController : public SuperHero {
 public:
  static constexpr float kCastAhead = 4;
  static constexpr float kCastLength = 35;
  static constexpr float kCubeSpacing = 2;
  static constexpr int kFirstCubes = 5;
  static constexpr float kBridgeAhead = 7;   // bridge kept at least this far ahead
  static constexpr float kCubeBehind = 3;    // a cube shrinks once the racer is this far past it
  static constexpr float kCubeSize = 1.8f;
  static constexpr float kCubeHeight = 0.2f;
  static constexpr float kCubeGrowSeconds = 0.2f;
  static constexpr std::string_view kCanFlying = "canFlying";

  bool downCheck = false;
  bool creation = false;  // a bridge is being built
  bool canCreate = false;
  Platform::Vector3 globalPosition;  // origin of the current run of cubes
  int indices = 0;                   // next cube slot
  std::uint32_t fall = 0, water = 0;
  std::vector<Platform::Ref<Platform::Transform>> plateforms;  // the cubes, taken from the racer
  float time = 0;

  void Initialize() override;
  void Dispose() override;
  void EnemyDetected(float speedMultiplier, DragEnemy& enemy) override;
  std::string_view TypeName() const override { return "GreenLanternController"; }
  void Reflect(Platform::FieldReader& f) override;

 protected:
  void MoveSuperHero(const PlatformData& current) override;
  void CancelSwim() override {}
  void Swiming() override {}
  void PlayerOnGround(BehaviorType category) override;
  void PlayerNearGround(BehaviorType category) override;
  void PlayerIsInAir(BehaviorType category) override;
  void PlayerDeath() override {}

 private:
  void BuildAndFly();
  void PlaceCube();
  void SetFlying(bool on);
  Platform::Routine Cube(Platform::Ref<Platform::Transform> cube);
  std::vector<Platform::RoutineHandle> cubeRoutines_;
};

}  // namespace TX::Structure
