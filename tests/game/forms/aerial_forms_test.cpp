// The aerial and climbing forms in the physics scene: Batman's glide, Ironman's and
// Superman's flight, Superman's timer, GreenLantern's bridge, Spiderman's wall climb and web
// lines, Batman's cape sets and rope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FormScene.h"
#include "game/data/GameLayers.h"
#include "game/data/Prefs.h"
#include "game/racers/BatmanController.h"
#include "game/racers/GreenLanternController.h"
#include "game/racers/IronmanController.h"
#include "game/racers/SpidermanController.h"
#include "game/racers/SupermanController.h"
#include "game/ui/GameplayPanelHelper.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

using namespace FormsTest;
using TX::Structure::BatmanController;
using TX::Structure::IronmanController;
using TX::Structure::SuperHeroController;
using TX::Structure::SupermanController;

namespace {

// Expected moves below are a speed times this many seconds, so it has to match the engine's
// physics step.
constexpr float kStep = 0.02f;

// The racer's move over exactly one physics step.
Vector3 OneStep(FormScene& s) {
  Vector3 before = s.player().transform().position();
  // A driver frame may pass without a physics step, so frames run until the step counter moves.
  // The check after the loop rules out a frame that took two steps, which would double the
  // measured move.
  long steps = s.scene.engine.time().fixedStepCount;
  while (s.scene.engine.time().fixedStepCount == steps) s.scene.driver.Step();
  EXPECT_EQ(s.scene.engine.time().fixedStepCount, steps + 1);
  return s.player().transform().position() - before;
}

// A detection volume on the "Platform" layer, made out of the way; Place puts it where a
// cast from `cast` meets it after `h` units (new colliders join the world at a physics step,
// moved ones at once).
GameObject* Obstacle(FormScene& s, float height = 6) {
  // Parked at z 10000, far beyond any cast, yet created before the scene runs so that the collider
  // is already in the physics world when a test moves it.
  GameObject* g =
      s.scene.course.Trigger(*s.scene.course.root, "Untagged", {0, 0, 1e4f}, {FormCourse::kWidth, height, 1});
  g->SetLayer(GameLayers::Platform);
  return g;
}
void Place(GameObject& obstacle, Vector3 cast, float radius, float h) {
  // The box is 1 deep, so adding 0.5 to its centre puts the near face at radius + h from the
  // cast's start. A sphere of that radius then travels exactly h before it touches.
  obstacle.transform().SetPosition({0, cast.y, cast.z + radius + h + 0.5f});
  Platform::Physics::SyncTransforms();
}

// A player over a deep hole, taken into `form` in mid-air.
void StartInTheAir(FormScene& s, SuperHeroType form, float y) {
  s.scene.course.Gap(400, 40);
  s.scene.Build();
  // The racer is placed between Build and StartRace, so it already hangs over the hole when the
  // form changes. FormScene::Start does all three in one go and leaves no room for this.
  s.player().transform().SetPosition({0, y, 2});
  s.scene.StartRace();
  s.player().ChangeSuperHero(form);
}

// Each case measures a single physics step, so the expected values are plain rates. Without ground
// ahead the forward factors fit (distance - 7) / 8 held to 0..1: 11 gives 0.5, 14 gives 0.875, 7
// and less give 0, 20 gives 1. Ground just ahead turns the sink of 4 units a second into a rise of
// 1, and an obstacle at 11 then stops the forward move altogether.
TEST(Batman, GlidingSlowsForWhatIsAheadSinksAndRisesOverGroundJustAhead) {
  struct Case {
    float ahead;  // obstacle distance; negative: none
    bool groundAhead;
    float forwardFactor, rate;
  } cases[] = {{11, false, 0.5f, -4}, {7, false, 0, -4}, {5, false, 0, -4},   {14, false, 0.875f, -4},
               {20, false, 1, -4},    {-1, true, 1, 1},    {11, true, 0, 1}};
  for (const Case& c : cases) {
    FormScene s({SuperHeroType::Batman});
    GameObject* obstacle = Obstacle(s);
    GameObject* slab = s.scene.engine.CreateObject("Slab", &s.scene.course.root->transform());
    slab->transform().SetPosition({0, 0, 2e4f});
    slab->AddComponent<Platform::BoxCollider>()->SetSize({FormCourse::kWidth, 1, 2});
    slab->SetLayer(GameLayers::Ground);
    StartInTheAir(s, SuperHeroType::Batman, 0);
    auto& batman = s.Form<BatmanController>(SuperHeroType::Batman);
    // The first step lets the form change and the new colliders take effect; only the step after
    // the obstacles are placed is measured.
    OneStep(s);
    ASSERT_TRUE(s.player().canBatmanGlide) << "taken in mid-air, Batman glides";
    if (c.ahead >= 0) Place(*obstacle, batman.sphereCastPoint->position(), batman.sphereCastRadius, c.ahead);
    if (c.groundAhead) {
      Vector3 ray = batman.batmanDownRayCast->position();
      // The slab is 1 high and 2 deep, so its top lies 1 unit below the ray's start and it spans 2
      // to 4 units ahead of it.
      slab->transform().SetPosition({0, ray.y - 1.5f, ray.z + 3});
      Platform::Physics::SyncTransforms();
    }
    Vector3 d = OneStep(s);
    std::string what = "ahead " + std::to_string(c.ahead) + (c.groundAhead ? " ground ahead" : "");
    EXPECT_NEAR(d.z, c.forwardFactor * (16 + batman.gliderSpeedBoost) * kStep, 1e-3f) << what;
    // Over ground gravity is back on for the step: it takes half g dt squared off the rise.
    EXPECT_NEAR(d.y, c.rate * kStep, c.groundAhead ? 3e-3f : 1e-4f) << what;
  }
}

TEST(Batman, ReachingALadderWhileGlidingStopsTheGlideAndCountsAsGrounded) {
  FormScene s({SuperHeroType::Batman});
  s.scene.course.Gap(14, 40);
  s.course.LadderBuilding(8, 20, 6);
  s.scene.Build();
  s.player().transform().SetPosition({0, 4, 2});
  s.scene.StartRace();
  s.player().ChangeSuperHero(SuperHeroType::Batman);
  ASSERT_TRUE(s.player().canBatmanGlide);
  bool sawLadder = false;
  ASSERT_TRUE(s.RunUntil(
      [&] {
        // Remembered across frames, because the flag need only have been set at some moment before
        // the glide ended, not at the end itself.
        sawLadder = sawLadder || s.player().ladderInFront;
        return !s.player().canBatmanGlide;
      },
      3));
  EXPECT_TRUE(sawLadder) << "the glide noticed the ladder ahead";
  // The glide could also end by some other landing. The ladder segment, the grounded flag, the
  // cleared animation flag and the restored gravity together show that it was handed over to the
  // climb.
  EXPECT_EQ(s.player().currentPlatform.platformCategory, BehaviorType::LadderClimbing);
  EXPECT_TRUE(s.player().isGrounded);
  EXPECT_FALSE(s.Anim().GetBool("isGliding"));
  EXPECT_TRUE(s.player().rb->useGravity());
  // The racer began at height 4 and no longer glides, so passing 8 has to come from climbing.
  EXPECT_TRUE(s.RunUntil([&] { return s.y() > 8; }, 6)) << "and then climbs the ladder";
}

TEST(Batman, WearsTheCapeSetOfTheEquippedSkin) {
  // Pairs of equipped skin index and expected cape set. -1 leaves no skin equipped and falls back
  // to set 0, which skins 0 to 2 share; skins 3, 4 and 5 have sets 1, 2 and 3.
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}};
  for (auto [equipped, set] : cases) {
    FormScene s({SuperHeroType::Batman});
    AddOns::Prefs::SkinRecord record{1, 1, 1, 1, 1, 1};
    // An entry of 2 marks the equipped skin, while the others stay at 1. The cape set is asked for
    // without building the scene, so the stored record is the only thing that differs between
    // cases.
    if (equipped >= 0) record[static_cast<std::size_t>(equipped)] = 2;
    AddOns::Prefs::SetSkinRecord(SuperHeroType::Batman, record);
    EXPECT_EQ(BatmanController::CapeSetOfWornSkin(), set) << "skin " << equipped;
  }
}

TEST(Batman, TheRopeReachesTheEnemyWhileThrownAndIsPulledInAfter) {
  FormScene s({SuperHeroType::Batman});
  s.scene.course.Road(400);
  DragEnemy* enemy = s.scene.course.Henchman(300);
  s.Start(SuperHeroType::Batman);
  s.Run(0.5);
  auto& batman = s.Form<BatmanController>(SuperHeroType::Batman);
  Platform::Transform& rope = *batman.batmanHoldingCube;
  s.player().targetSpeed = s.player().currentSuperHeroStats.PlatformSpeed(PlatformType::SmallRoad);
  enemy->transform().SetPosition({0, 1.5f, s.z() + 30});
  enemy->enemyEndPoint->SetPosition({0, 1, s.z() + 32});
  // The trigger handler is called directly, so the throw starts at a known moment and distance
  // instead of when the racer happens to meet the enemy.
  batman.HandleTriggerEnter(*enemy->GetComponent<Platform::BoxCollider>());
  s.Run(0.4);
  EXPECT_TRUE(batman.batmanCanThrowRobe);
  // The rope's z scale is its length in units, ending 1.5 short of the enemy: with the enemy 20
  // units ahead it should be about 18.5. The tolerance allows for movement between the rope's
  // update and this reading.
  EXPECT_NEAR(rope.localScale().z, enemy->transform().position().z - 1.5f - s.z(), 0.5f);
  s.Run(0.5);
  EXPECT_FLOAT_EQ(rope.localScale().z, 0) << "the throw is over";
  // Only the length is pulled in to zero; the width scale has to stay 1.
  EXPECT_FLOAT_EQ(rope.localScale().x, 1);
}

// h is the distance to the obstacle and g the distance to the ground, with -1 for none. With an
// obstacle, f fits (h - 7) / 13 held to 0..1 and v is 2 * (1 - f): h = 10 gives 3/13 and 2 - 6/13.
// An obstacle in view overrides the ground, so h = 30 with g = 3 holds level where g = 3 alone
// rises at 0.1.
TEST(Ironman, FlightFactorsFollowTheObstacleAheadAndTheGroundBelow) {
  struct Case {
    float h, g;
    int layer;
    float f, v;
  } cases[] = {
      {10, 3, 8, 3.0f / 13, 2 - 6.0f / 13}, {7, 3, 8, 0, 2}, {20, 3, 8, 1, 0}, {30, 3, 8, 1, 0},
      {-1, 3, 8, 1, 0.1f},                   {-1, 5, 8, 1, -0.6f},             {-1, 10, 8, 1, 0},
      {-1, 10, 7, 1, -0.6f},                 {-1, 6, 7, 1, 0},                 {-1, -1, 8, 1, -1.3f},
  };
  for (const Case& c : cases) {
    auto [f, v] = IronmanController::FlightFactors(c.h, c.g, c.layer, kStep);
    EXPECT_NEAR(f, c.f, 1e-5f) << c.h << " " << c.g;
    EXPECT_NEAR(v, c.v, 1e-5f) << c.h << " " << c.g << " layer " << c.layer;
  }
}

// Checks in the running scene that the factors are multiplied by the current speed and by
// upwardSpeed. There is no ground below in either run, so the climb also shows that the obstacle
// takes precedence over the sink of -1.3.
TEST(Ironman, ClimbsWhileSlowingTenUnitsBeforeAnObstacleAndSinksWithNothingBelow) {
  for (bool obstacle : {true, false}) {
    FormScene s({SuperHeroType::Ironman});
    GameObject* wall = Obstacle(s);
    StartInTheAir(s, SuperHeroType::Ironman, 0);
    OneStep(s);
    auto& ironman = s.Form<IronmanController>(SuperHeroType::Ironman);
    if (obstacle) Place(*wall, ironman.sphereCastPoint->position(), ironman.sphereCastRadius, 10);
    Vector3 d = OneStep(s);
    float speed = s.player().currentSpeed;
    float up = s.player().currentSuperHeroStats.upwardSpeed;
    EXPECT_NEAR(d.z, (obstacle ? 3.0f / 13 : 1) * speed * kStep, 1e-3f);
    EXPECT_NEAR(d.y, (obstacle ? 2 - 6.0f / 13 : -1.3f) * up * kStep, 1e-4f);
    // Gravity must be off, or it would add to the vertical move the flight sets itself.
    EXPECT_FALSE(s.player().rb->useGravity());
  }
}

TEST(Superman, FlightFactorsHoldLevelUntilThePointAheadIsPassed) {
  EXPECT_FLOAT_EQ(SupermanController::FlightFactors(16, false, 3, 8, kStep).first, 0.5f);
  EXPECT_FLOAT_EQ(SupermanController::FlightFactors(16, false, 3, 8, kStep).second, 1.75f);
  // The same 40 units of height give 0 or -0.6 depending only on the second argument, which is
  // what keeps the flight level over an obstacle that the cast no longer meets.
  EXPECT_FLOAT_EQ(SupermanController::FlightFactors(-1, true, 40, 8, kStep).second, 0);
  EXPECT_FLOAT_EQ(SupermanController::FlightFactors(-1, false, 40, 8, kStep).second, -0.6f);
  EXPECT_FLOAT_EQ(SupermanController::FlightFactors(-1, false, 6, 8, kStep).second, 0);
  EXPECT_FLOAT_EQ(SupermanController::FlightFactors(-1, false, 5.9f, 8, kStep).second, 0.1f);
  EXPECT_FLOAT_EQ(SupermanController::FlightFactors(-1, false, 9, 7, kStep).second, -0.6f);
  EXPECT_FLOAT_EQ(SupermanController::FlightFactors(-1, false, -1, 8, kStep).second, -1.1f);
}

// The two flyers part only with the ground exactly at their rise height: Ironman descends
// there, Superman holds. Just below both rise, just above both hold.
TEST(FlyingForms, AtExactlyTheRiseHeightIronmanDescendsWhereSupermanHolds) {
  constexpr float kRise = 0.1f, kHold = 0, kDescend = -0.6f;  // per upwardSpeed, at 0.02 s a step
  struct Case {
    const char* form;
    const TX::Structure::GroundFollowing& rule;
    float below, at, above;
  } const cases[] = {
      {"Ironman", IronmanController::kGroundFollowing, kRise, kDescend, kHold},
      {"Superman", SupermanController::kGroundFollowing, kRise, kHold, kHold},
  };
  for (const Case& c : cases) {
    float g = c.rule.riseBelow;
    for (int layer : {GameLayers::Ground, GameLayers::LowGround}) {
      // nextafter gives the closest float on either side of the limit, so the three checks tell an
      // inclusive comparison from a strict one. Both layers are tried because the rise height must
      // not depend on the layer.
      EXPECT_FLOAT_EQ(c.rule.Vertical(std::nextafter(g, 0.0f), layer, kStep), c.below) << c.form << " " << layer;
      EXPECT_FLOAT_EQ(c.rule.Vertical(g, layer, kStep), c.at) << c.form << " " << layer;
      EXPECT_FLOAT_EQ(c.rule.Vertical(std::nextafter(g, 100.0f), layer, kStep), c.above) << c.form << " " << layer;
    }
  }
}

TEST(Superman, FliesLevelUntilPastTheLastObstaclePointThenFollowsTheGround) {
  FormScene s({SuperHeroType::Superman});
  s.scene.course.Road(400);
  // Centred at z 60.5 and 1 deep, so its near face is at 60, the value lastPoint must keep. It
  // reaches from the road up to 30.
  GameObject* tower =
      s.scene.course.Trigger(*s.scene.course.root, "Untagged", {0, 15, 60.5f}, {FormCourse::kWidth, 30, 1});
  tower->SetLayer(GameLayers::Platform);
  s.Start(SuperHeroType::Superman);
  auto& superman = s.Form<SupermanController>(SuperHeroType::Superman);
  // The height condition keeps the wait from ending at the start, when the tower has not been met
  // yet and forwardcheck may still be false.
  ASSERT_TRUE(s.RunUntil([&] { return s.y() > 5 && !superman.forwardcheck; }, 6)) << "it climbs over the tower";
  float level = s.y();
  EXPECT_NEAR(superman.lastPoint, 60, 0.01f);
  // Stops at whichever comes first, passing the point or leaving the level, so the height check
  // after it fails if the descent began too soon.
  ASSERT_TRUE(s.RunUntil([&] { return s.z() > superman.lastPoint || std::fabs(s.y() - level) > 1e-3f; }, 4));
  EXPECT_NEAR(s.y(), level, 1e-3f) << "level flight until past the tower";
  ASSERT_GT(level, 25) << "high enough to come down towards the road";
  s.Run(1);
  EXPECT_LT(s.y(), level - 1) << "past the tower it comes down towards the ground";
  s.Run(4);
  EXPECT_GE(s.y(), 5);
  EXPECT_LT(s.y(), 25) << "and then holds over it";
}

TEST(Superman, WhenTheTimerRunsOutTheHudHandsBackTheFormChosenBefore) {
  FormScene s({SuperHeroType::Flash, SuperHeroType::Superman});
  s.scene.course.Road(400);
  s.Start(SuperHeroType::Boy);
  GameplayPanelHelper& hud = *s.scene.hud;
  hud.levelMakerManager = s.scene.builder;
  // FormScene puts Boy in front of the offered forms, so button 1 is Flash.
  hud.UpdateSuperHero(1);
  ASSERT_EQ(s.player()._currentSuperHeroType, SuperHeroType::Flash);
  auto& superman = *static_cast<SupermanController*>(s.scene.Form(s.player(), SuperHeroType::Superman));
  // Shortened before Superman is chosen, so that half a second later the fill stands at one half.
  superman.supermanDuration = 1;
  hud.UpdateSuperHero(GameplayPanelHelper::kSupermanButton);
  ASSERT_EQ(s.player()._currentSuperHeroType, SuperHeroType::Superman);
  s.Run(0.5);
  EXPECT_NEAR(s.scene.ui->supermanFillImage->fillAmount(), 0.5f, 0.05f);
  ASSERT_TRUE(s.RunUntil([&] { return s.player()._currentSuperHeroType != SuperHeroType::Superman; }, 2));
  EXPECT_EQ(s.player()._currentSuperHeroType, SuperHeroType::Flash);
  EXPECT_FLOAT_EQ(s.scene.ui->supermanFillImage->fillAmount(), 0);
  EXPECT_FALSE(s.scene.ui->supermanTimerParent->activeSelf());
}

TEST(GreenLantern, KeepsSevenUnitsOfBridgeAheadOverAFallAndShrinksCubesThreeBehind) {
  FormScene s({SuperHeroType::GreenLantern});
  s.scene.course.Road(20);
  FormCourse::Piece fall = s.course.Fall(40, 30);
  s.scene.course.Road(40);
  s.Start(SuperHeroType::GreenLantern);
  auto& lantern = s.Form<TX::Structure::GreenLanternController>(SuperHeroType::GreenLantern);
  ASSERT_TRUE(s.RunUntil([&] { return lantern.creation; }, 3));
  Platform::Transform& watched = *lantern.plateforms[3];
  float watchedZ = watched.position().z;
  bool shrankEarly = false, shrank = false;
  int frames = 0;
  // The frame limit ends the loop even if the bridge is never finished.
  while (lantern.creation && frames++ < 600) {
    s.scene.driver.Step();
    if (!lantern.creation) break;
    float front = -1e9f;
    // Cubes shrunk to nothing no longer carry anyone, so only those with some scale left count
    // towards the front of the bridge.
    for (auto& cube : lantern.plateforms)
      if (cube->localScale().x > 0) front = std::max(front, cube->position().z);
    // The bridge is taken to reach 2 units past the front cube's centre and may lag by one step of
    // travel. At speed 20 a step is 0.4, so a racer at z 50 needs a front cube at 54.6 or beyond.
    EXPECT_GE(front + 2, s.z() + 7 - s.player().currentSpeed * kStep - 1e-3f) << "bridge ahead at z " << s.z();
    EXPECT_NEAR(s.y(), 0, 0.05f) << "level over the fall";
    if (watched.position().z != watchedZ) continue;  // reused further on
    // A small scale counts as shrinking only once the racer is past the cube, so a cube that is
    // small before the racer gets there is not mistaken for one being removed.
    bool shrinking = watched.localScale().x < 1.8f && s.z() > watchedZ + 1;
    if (shrinking && s.z() < watchedZ + 3) shrankEarly = true;
    if (shrinking) shrank = true;
  }
  EXPECT_FALSE(shrankEarly) << "a cube stays until the racer is 3 units past it";
  EXPECT_TRUE(shrank);
  EXPECT_GT(s.z(), fall.face + 36) << "the bridge ends with the fall";
  s.Run(1);
  EXPECT_GT(s.z(), fall.face + 45);
  EXPECT_NEAR(s.y(), 0, 0.1f) << "on the road beyond";
}

TEST(GreenLantern, BridgesABrokenBridgeInsteadOfSwimming) {
  FormScene s({SuperHeroType::GreenLantern});
  s.scene.course.Road(20);
  FormCourse::Piece river = s.course.BrokenBridgeWater(30);
  s.scene.course.Road(40);
  s.Start(SuperHeroType::GreenLantern);
  auto& lantern = s.Form<TX::Structure::GreenLanternController>(SuperHeroType::GreenLantern);
  bool built = false, swam = false;
  float lowest = 0;
  ASSERT_TRUE(s.RunUntil(
      [&] {
        // Sampled only over the water, so that swimming or building elsewhere does not count.
        if (s.z() > river.face && s.z() < river.face + 30) {
          built = built || lantern.creation;
          swam = swam || s.player().canSwim;
          lowest = std::min(lowest, s.y());
        }
        return s.z() > river.face + 35;
      },
      4));
  EXPECT_TRUE(built);
  EXPECT_FALSE(swam);
  EXPECT_GT(lowest, -0.5f) << "over the water, not down on the river bed";
}

TEST(Spiderman, AWallClimbTriggerOnACrawlingSegmentStartsExactlyOneClimbThatEndsOnTheRoof) {
  FormScene s({SuperHeroType::Spiderman});
  s.scene.course.Road(20);
  Tests::CourseFixture::Wall wall = s.course.ClimbableWall(8, 30, 15);
  s.Start(SuperHeroType::Spiderman);
  std::vector<std::uint64_t> climbs;
  float face = wall.stoppingPoint->position().z;
  ASSERT_TRUE(s.RunUntil(
      [&] {
        std::uint64_t id = s.player().wallClimb.id;
        // An id of 0 means no climb, and an id is stored once while it repeats: 0, 4, 4, 0 counts
        // as one climb, 0, 4, 4, 5 as two. A trigger that restarted the climb would therefore show
        // up as a second entry.
        if (id != 0 && (climbs.empty() || climbs.back() != id)) climbs.push_back(id);
        return s.z() > face + 10;
      },
      6));
  s.Run(0.5);
  EXPECT_EQ(climbs.size(), 1u);
  EXPECT_NEAR(s.y(), 8, 0.1f) << "on the roof";
  EXPECT_GT(s.z(), face + 20);
}

TEST(Spiderman, WebLinesHoldTheEnemyWhileTheAttackThrowsThem) {
  FormScene s({SuperHeroType::Spiderman});
  s.scene.course.Road(400);
  DragEnemy* enemy = s.scene.course.Henchman(390);
  GameObject* left = s.scene.engine.CreateObject("Left", &enemy->transform());
  GameObject* right = s.scene.engine.CreateObject("Right", &enemy->transform());
  // The web lines end at these two anchors. As children of the enemy they move with it while it is
  // dragged.
  enemy->leftLineCube = &left->transform();
  enemy->rightLineCube = &right->transform();
  s.Start(SuperHeroType::Spiderman);
  s.Run(0.2);
  auto& spiderman = s.Form<TX::Structure::SpidermanController>(SuperHeroType::Spiderman);
  ASSERT_TRUE(spiderman.leftLineRenderer && spiderman.rightLineRenderer);
  s.player().targetSpeed = s.player().currentSuperHeroStats.PlatformSpeed(PlatformType::SmallRoad);
  spiderman.HandleTriggerEnter(*enemy->GetComponent<Platform::BoxCollider>());
  s.Run(0.6);
  // The lines are expected to be hidden 0.6 s after the trigger, shown at 0.9 s and hidden again
  // at 1.5 s, so the waits depend on the timing of the attack.
  EXPECT_FALSE(spiderman.leftLineRenderer->enabled()) << "before the throw";
  s.Run(0.3);
  ASSERT_TRUE(spiderman.leftLineRenderer->enabled());
  EXPECT_TRUE(spiderman.rightLineRenderer->enabled());
  // Compared exactly: the line ends must be set from the hand's and the enemy's positions of this
  // same frame, as a line one frame behind would differ.
  EXPECT_EQ(spiderman.leftLineRenderer->GetPosition(0), spiderman.spidermanHoldingLeftCube->position());
  EXPECT_EQ(spiderman.leftLineRenderer->GetPosition(1), left->transform().position());
  EXPECT_EQ(spiderman.rightLineRenderer->GetPosition(1), right->transform().position());
  s.Run(0.6);
  EXPECT_FALSE(spiderman.leftLineRenderer->enabled()) << "the throw is over";
}

}  // namespace
