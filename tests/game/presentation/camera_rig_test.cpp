// The race camera: the opening blend, the height limit while following, the frozen camera
// at the end of a race and the shake.
#include <gtest/gtest.h>

#include <cmath>

#include "game/presentation/CameraController.h"
#include "game/presentation/FogFollow.h"
#include "support/RaceScene.h"

namespace {

using Platform::Quaternion;
using Platform::Vector3;

// Drives the race camera and the fog in a built race scene, one fixed step or a span of seconds at
// a time, and reads their transforms afterwards. SetUp marks the first touch as done, so the
// opening blend can run. Tests of the later behaviour call SkipOpening() and usually let the
// camera follow for half a second before they disturb the player, the body or the target.
struct CameraRig : ::testing::Test {
  Tests::RaceScene scene{{SuperHeroType::Boy}};
  CameraController* camera = nullptr;
  void SetUp() override {
    scene.Build();
    camera = scene.camera;
    camera->firstTouch = true;
  }
  float Height() const { return camera->transform().position().y; }
  // Puts both blend fields in their finished state, so that the following steps use the normal
  // follow code.
  void SkipOpening() {
    camera->isFirstTime = false;
    camera->firstTimeLerp = 1;
  }
};

TEST_F(CameraRig, OpeningBlendPassesThePairAtDistanceTwentyOnePointSixThree) {
  while (camera->firstTimeLerp < 0.49f - 1e-4f) scene.driver.Step();
  // The loop stops a hair below 0.49, so a rounding error in the sum cannot cost an extra step.
  // With a blend of about 0.71 s and steps of 1/60 s, this point comes after about 21 steps.
  EXPECT_NEAR(camera->firstTimeLerp, 0.49f, 1e-3f);
  Quaternion expected = Quaternion::Euler(20.1f, -26.125f, 0);
  EXPECT_LT(Quaternion::Angle(camera->transform().rotation(), expected), 0.05f);
  EXPECT_NEAR(Vector3::Distance(camera->transform().position(), camera->target->position()), 21.63f, 0.01f);
  scene.driver.RunSeconds(0.5);
  EXPECT_FALSE(camera->isFirstTime) << "the blend takes about 0.71 s";
}

TEST_F(CameraRig, HeightChangesAtMostByTheLimitWhileTheRacerIsUnderGravity) {
  SkipOpening();
  scene.driver.RunSeconds(0.5);
  auto& body = *scene.player->rb;
  body.SetVelocity({0, -20, 0});
  // A drop of 100 units is far more than one step may cover, so the height change measured below
  // is the limit itself.
  scene.player->transform().SetPosition(scene.player->transform().position() + Vector3(0, -100, 0));
  float before = Height();
  scene.driver.Step();
  // Read after the step, because gravity may have changed the speed set above.
  float vertical = std::fabs(body.velocity().y);
  float limit = CameraController::HeightStepLimit(1.0f / 60, vertical);
  EXPECT_FLOAT_EQ(limit, 1.1f + 8.9f * std::min(vertical / 60 / 45, 1.0f));
  EXPECT_NEAR(before - Height(), limit, 1e-3f);
  // Worked through: 20 / 60 / 45 is 0.0074, times 8.9 is 0.066, plus 1.1 gives about 1.17. The
  // share is capped at 1, so the limit cannot pass 10.
  EXPECT_NEAR(CameraController::HeightStepLimit(1.0f / 60, 20), 1.17f, 0.01f) << "falling at 20 units/s";

  // With gravity off (a ladder climb) the camera goes straight to the wanted height.
  body.SetUseGravity(false);
  scene.driver.Step();
  // The camera sits minDistanceToTarget back along its view. Looking down makes forward.y
  // negative, which puts it above the racer.
  float wanted = scene.player->transform().position().y - camera->transform().forward().y * camera->minDistanceToTarget;
  EXPECT_NEAR(Height(), wanted, 0.05f);
}

TEST_F(CameraRig, ClearingTheTargetFreezesTheCamera) {
  SkipOpening();
  scene.driver.RunSeconds(0.5);
  camera->target = nullptr;
  Vector3 p = camera->transform().position();
  Quaternion r = camera->transform().rotation();
  // Moves the racer away, so a camera that still followed it would have to move.
  scene.player->transform().SetPosition({0, 5, 40});
  scene.driver.RunSeconds(1);
  EXPECT_EQ(camera->transform().position(), p);
  EXPECT_EQ(camera->transform().rotation(), r);
}

TEST_F(CameraRig, ShakeRisesFallsAndSettlesAndARestartBeginsFromTheDelay) {
  camera->shakeIntensity = 2;
  camera->PlayShake(0);
  std::vector<float> values;
  for (int i = 0; i < 30; ++i) {
    scene.driver.Step();
    values.push_back(camera->yOffSet);
  }
  float high = *std::max_element(values.begin(), values.end());
  float low = *std::min_element(values.begin(), values.end());
  EXPECT_NEAR(high, 2, 1e-3f) << "the fall starts from the intensity";
  EXPECT_NEAR(low, -2, 1e-3f);
  // The final phase ends at a factor of 0.99, not 1, so the offset rests at -0.02 instead of 0.
  EXPECT_NEAR(values.back(), 2 * 0.99f - 2, 1e-3f) << "the last value stays";

  camera->PlayShake(0);
  scene.driver.RunFrames(4);
  camera->PlayShake(0.5f);
  // Restarting clears the offset at once, even though the first shake is four frames in. The old
  // shake must not go on either, or the value would change during the delay.
  EXPECT_EQ(camera->yOffSet, 0);
  scene.driver.RunSeconds(0.45);
  EXPECT_EQ(camera->yOffSet, 0) << "the new shake waits for its delay";
  scene.driver.RunSeconds(0.2);
  EXPECT_NE(camera->yOffSet, 0);
}

TEST_F(CameraRig, FogKeepsItsXAndFollowsHeightAndDepth) {
  auto* fog = scene.engine.CreateObject("Fog")->AddComponent<FogFollow>();
  fog->transform().SetPosition({7, 0, 0});
  fog->target = &scene.player->transform();
  fog->yOffset = 3;
  fog->zOffset = 50;
  scene.driver.Step();
  Vector3 t = scene.player->transform().position();
  EXPECT_EQ(fog->transform().position(), Vector3(7, t.y + 3, t.z + 50));
}

}  // namespace
