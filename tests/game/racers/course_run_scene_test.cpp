// Whole stretches of course: the ladder climb, swimming, and a seeded race replayed.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/RaceScene.h"
#include "platform/core/Time.h"

using namespace TX::Structure;
using S = SuperHeroType;

namespace {

// Runs racers down courses pieced together from road, a ladder building, a barrier and water, and
// checks what holds over a whole stretch rather than after one call. Each course is laid first,
// then Build and StartRace are called, and only after that is the race stepped until a condition
// holds. What shows for only a few steps is caught by an EveryStep hook in a local record and
// asserted once the run has stopped. The replay test runs one seeded race twice and compares the
// positions exactly.
constexpr float kLadderHeight = 8;

// Filled in by the step hook, read after the climb. The -1 values mean "not seen yet": endedAt is
// tested with < 0 so that it is written once, and highest starts below the road so that the first
// climbing step replaces it.
struct LadderRun {
  float top = 0;            // Y of the ladder's humanClimbHeight
  float highest = -1;       // highest Y while climbing
  bool climbed = false;     // isClimb was seen
  bool heldBack = false;    // canMoveForward was cleared
  bool climbingState = false;
  bool cameraFollowed = false;
  float endedAt = -1;       // when the climb ended above the top
  bool forwardAtEnd = false;
};

TEST(RacerLadder, ClimbsToTheTopAndStepsOverOnePointThreeHigherThenRunsOn) {
  Tests::RaceScene scene({S::Boy});
  scene.course.Road(30);
  Tests::CourseFixture::Wall ladder =
      scene.course.Building(PlatformType::L_Building_Set_A, BehaviorType::LadderClimbing, kLadderHeight);
  scene.course.Road(60);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  LadderRun run;
  // Taken from the ladder's own component, because the step-over is measured from humanClimbHeight
  // and not from the roof height.
  run.top = ladder.climb->GetComponent<PlayerOnLaddersMove>()->humanClimbHeight->position().y;
  scene.EveryStep([&] {
    float y = p.transform().position().y;
    if (p.isClimb) {
      run.climbed = true;
      run.highest = std::max(run.highest, y);
      run.cameraFollowed = run.cameraFollowed || scene.camera->canYSmooth;
    }
    if (p.isClimb && !p.canMoveForward) run.heldBack = true;
    Platform::Animator* a = scene.Animator(p);
    if (a && a->GetCurrentAnimatorStateInfo(0).IsName("Climbing Ladder")) run.climbingState = true;
    // The climb counts as ended on the first step that is off the ladder and above its top.
    // Without run.climbed the run-up could match, and without y > run.top a climb broken off
    // halfway would. canMoveForward is copied in the same step, so it shows the state at the
    // hand-over and not some later one.
    if (run.endedAt < 0 && run.climbed && !p.isClimb && y > run.top) {
      run.endedAt = Platform::Time::time();
      run.forwardAtEnd = p.canMoveForward;
    }
  });
  ASSERT_TRUE(scene.RunUntil([&] { return run.endedAt >= 0; }, 20));
  EXPECT_TRUE(run.heldBack);
  EXPECT_TRUE(run.climbingState) << "the climb rises through the clip";
  EXPECT_TRUE(run.cameraFollowed);
  // highest is only updated while isClimb is set, so this is the height at which the climb let go,
  // not a bounce after it.
  EXPECT_NEAR(run.highest, run.top + SuperHeroController::kLadderStepOver, 0.05f);
  EXPECT_TRUE(run.forwardAtEnd);
  EXPECT_TRUE(scene.camera->isConvertingToNormalFollow);
  EXPECT_FLOAT_EQ(scene.camera->distanceY, kLadderHeight + SuperHeroController::kCameraLadderRise);
  // The follow time grows with the ladder: its height of 8 divided by the camera's climb rate.
  EXPECT_NEAR(scene.camera->time, kLadderHeight / SuperHeroController::kCameraClimbRate, 0.02f)
      << "from the foot of the ladder to its last rung";
  EXPECT_TRUE(p.rb->useGravity());
  EXPECT_EQ(p.rb->constraints(), SuperHeroController::kLaneConstraints);
  // On along the roof.
  float face = ladder.stoppingPoint->position().z;
  // Ten units past the stopping point the racer is on the roof, and its height must be back at 8:
  // the extra step-over height has been lost again.
  ASSERT_TRUE(scene.RunUntil([&] { return scene.Z(p) > face + 10; }, 5));
  EXPECT_NEAR(p.transform().position().y, kLadderHeight, 0.1f);
}

// The switch stops Boy's climb; the new form meets the ladder it is on and climbs on from
// where the racer is, rather than standing stranded at the ladder.
TEST(RacerLadder, AFormSwitchHandsTheClimbToTheNewForm) {
  Tests::RaceScene scene({S::Boy, S::Spiderman});
  scene.course.Road(30);
  scene.course.Building(PlatformType::L_Building_Set_A, BehaviorType::LadderClimbing, kLadderHeight);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  // Above 2 on a ladder of 8, the switch falls in the middle of the climb, clear of both the foot
  // and the step over the top.
  ASSERT_TRUE(scene.RunUntil([&] { return p.isClimb && p.transform().position().y > 2; }, 20));
  // Copied before the switch, because p.ladderClimb is compared with it afterwards to tell a new
  // climb from the old one running on.
  Platform::RoutineHandle boysClimb = p.ladderClimb;
  p.ChangeSuperHero(S::Spiderman);
  EXPECT_NE(p.ladderClimb, boysClimb) << "a climb of the new form";
  // No step is run between the switch and these checks, so ChangeSuperHero itself has to start the
  // new climb before it returns.
  EXPECT_TRUE(p.isClimb);
  EXPECT_TRUE(scene.camera->canYSmooth) << "the camera rises with the new climb";
  float y = p.transform().position().y;
  scene.driver.RunSeconds(0.5);
  EXPECT_GT(p.transform().position().y, y) << "climbing on, not falling";
  EXPECT_TRUE(scene.RunUntil([&] { return p.transform().position().y >= kLadderHeight; }, 10));
}

TEST(RacerSwim, SwimsInTheWaterOfASwimmingSegmentAndRunsAgainAfter) {
  Tests::RaceScene scene({S::Boy});
  scene.course.Road(30);
  scene.course.Water(PlatformType::BrokenBridge, 30);
  scene.course.Road(100);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  ASSERT_TRUE(scene.RunUntil([&] { return p.canSwim; }, 5));
  Platform::Animator& a = *scene.Animator(p);
  EXPECT_TRUE(a.GetBool(SuperHero::kCanSwim));
  EXPECT_FALSE(a.GetBool(SuperHero::kCanRun));
  EXPECT_EQ(p.currentPlatform.platformType, PlatformType::BrokenBridge);
  // 8 * 0.96 = 7.68. The target is checked rather than currentSpeed, so it does not matter whether
  // the racer has already reached it.
  EXPECT_FLOAT_EQ(p.targetSpeed, 8 * 0.96f) << "Boy's water speed";
  ASSERT_TRUE(scene.RunUntil([&] { return !p.canSwim; }, 10));
  // Road of 30 and water of 30 put the far bank at 60, so swimming must not end before that.
  EXPECT_GT(scene.Z(p), 60);
  EXPECT_FALSE(a.GetBool(SuperHero::kCanSwim));
  EXPECT_TRUE(a.GetBool(SuperHero::kCanRun));
  Platform::AudioSource& running = *scene.sound->superHeroRunningAudioSource;
  EXPECT_TRUE(running.isPlaying());
  EXPECT_EQ(running.clip(), scene.sound->superHeroSoundDatas[0].runningAudioClip) << "Boy's running sound";
}

// Every racer's position at every frame of an 8-second race with form switches.
std::vector<Platform::Vector3> SeededRace(std::uint64_t seed) {
  Tests::RaceScene scene({S::Boy, S::Spiderman, S::Ironman, S::Flash}, true, seed);
  scene.course.Road(40);
  scene.course.Barrier(PlatformType::Train, BehaviorType::Running, 15, 30);
  scene.course.Water(PlatformType::BrokenBridge, 30);
  scene.course.Building(PlatformType::Building_Set_A, BehaviorType::Crawling);
  scene.course.Road(200);
  scene.Build();
  scene.StartRace();
  // Rivals first and the player last, in the same order every frame, so the final entry of the
  // result is the player's last position.
  std::vector<SuperHeroController*> racers = scene.rivals;
  racers.push_back(scene.player);
  std::vector<Platform::Vector3> positions;
  // Pairs of race time and button number. Buttons follow the order of the forms given to the
  // scene, so these ask for Flash, Ironman, Spiderman, Boy and Flash again.
  const std::pair<double, int> taps[] = {{1.0, 3}, {2.2, 2}, {3.1, 1}, {4.5, 0}, {6.0, 3}};
  std::size_t next = 0;
  for (int frame = 0; frame < 480; ++frame) {
    // At most one tap is made per frame, before the frame is stepped. The bound on next is tested
    // first, so taps is not read past its end once all five are used.
    if (next < std::size(taps) && Platform::Time::time() >= taps[next].first) scene.hud->UpdateSuperHero(taps[next++].second);
    scene.driver.Step();
    for (SuperHeroController* r : racers) positions.push_back(r->transform().position());
  }
  return positions;
}

TEST(RacerDeterminism, ASeededRaceWithFormSwitchesReplaysFrameByFrame) {
  std::vector<Platform::Vector3> first = SeededRace(7);
  std::vector<Platform::Vector3> second = SeededRace(7);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Compared with == and no tolerance, since a replay has to match to the last bit. With n
    // racers, sample i is racer i % n in frame i / n. ASSERT stops at the first difference, which
    // is the one worth looking at.
    ASSERT_EQ(first[i].x, second[i].x) << "sample " << i;
    ASSERT_EQ(first[i].y, second[i].y) << "sample " << i;
    ASSERT_EQ(first[i].z, second[i].z) << "sample " << i;
  }
  // The race did go somewhere.
  EXPECT_GT(first.back().z, 60);
}

}  // namespace
