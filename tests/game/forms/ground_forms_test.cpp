// The ground forms in the physics scene: who stops before what, who breaks what, who survives
// bombs, sand and burning rubble, the fight timings, the Flash trail, Antman's shrinking and
// Aquaman's dolphin.
#include <gtest/gtest.h>

#include "FormScene.h"
#include "game/data/Prefs.h"
#include "game/racers/AntmanController.h"
#include "game/racers/AquamanController.h"
#include "game/racers/CapAmericaController.h"
#include "game/racers/HulkController.h"
#include "game/racers/WolverineController.h"
#include "game/racers/FlashController.h"
#include "game/racers/IcemanController.h"
#include "game/racers/TornadomanController.h"
#include "platform/core/Time.h"

using namespace FormsTest;
using TX::Structure::SuperHeroController;

namespace {

// Drives single forms over small courses and compares what they do to obstacles, animator flags
// and level state. A test lays its pieces front to back, calls Start, then advances the scene for
// a time or until a condition holds. Where only a reaction matters, it calls the form's trigger
// handlers directly instead of driving into the trigger. Many tests repeat the run with a second
// form or platform type that must behave the opposite way, which shows that the result comes from
// the form and not from the course.
TEST(Hulk, NeverStopsBeforeASmashSegmentAndSmashesItWhileBoyStopsShortOfIt) {
  for (SuperHeroType form : {SuperHeroType::Hulk, SuperHeroType::Boy}) {
    FormScene s({SuperHeroType::Hulk});
    s.scene.course.Road(20);
    FormCourse::Piece gate = s.course.Smashable(PlatformType::Steel_Gates, "SteelGate");
    GameObject* rubble = s.course.Rubble(gate, gate.face + 2, 4);
    s.scene.course.Road(40);
    s.Start(form);
    bool stopped = false;
    s.RunUntil(
        [&] {
          // The stop is noted inside the condition, which runs as the race advances, because a
          // short halt would leave no trace in the final position. The window opens 5 units before
          // the face, and the flag stays set once raised.
          if (s.z() > gate.face - 5 && (s.player().canSnap || s.player().currentSpeed == 0)) stopped = true;
          return s.z() > gate.face + 10;
        },
        4);
    if (form == SuperHeroType::Hulk) {
      EXPECT_FALSE(stopped);
      EXPECT_GT(s.z(), gate.face + 10);
      EXPECT_TRUE(gate.obstacle->GetComponent<SteelGatesHandler>()->isHit);
      EXPECT_FALSE(rubble->activeSelf()) << "the rubble below is smashed away";
    } else {
      // Boy halts 0.6 in front of the face: with a face at 20, he must stand between 19.35 and
      // 19.45.
      EXPECT_NEAR(s.z(), gate.face - 0.6f, 0.05f);
      EXPECT_FALSE(gate.obstacle->GetComponent<SteelGatesHandler>()->isHit);
    }
  }
}

// Both barriers carry the same tag and both let Wolverine through, so the platform type alone
// decides whether the obstacle is marked as hit.
TEST(Wolverine, BreaksConcreteWallsButLeavesDestroyablesOnSteelGatesAlone) {
  for (PlatformType type : {PlatformType::Steel_Gates, PlatformType::Concrete_Wall}) {
    FormScene s({SuperHeroType::Wolverine});
    s.scene.course.Road(20);
    FormCourse::Piece barrier = s.course.Smashable(type, "Destroyables");
    s.scene.course.Road(40);
    s.Start(SuperHeroType::Wolverine);
    EXPECT_TRUE(s.RunUntil([&] { return s.z() > barrier.face + 10; }, 4)) << EnumName(type) << ": no stop";
    // The extra half second leaves time for a late hit, which would otherwise slip past the steel
    // gate's negative check.
    s.Run(0.5);
    EXPECT_EQ(barrier.obstacle->GetComponent<ObstacleDestroyer>()->isHit, type == PlatformType::Concrete_Wall)
        << EnumName(type);
  }
}

// A trigger tagged `tag` whose marker names `type`, out of the racers' way.
Platform::Collider& Zone(FormScene& s, const std::string& tag, PlatformType type) {
  // Z 1000 is far beyond the 100 units of road in the tests that use this, so the racer does not
  // enter the trigger itself and the handlers run only when a test calls them.
  GameObject* g = s.scene.course.Trigger(*s.scene.course.root, tag, {0, 1, 1000}, {4, 2, 1});
  auto* marker = g->AddComponent<PlatformDetection>();
  marker->platformType = type;
  marker->platformCategory = BehaviorType::HulkSmash;
  return *g->GetComponent<Platform::BoxCollider>();
}

// Hulk needs the pair of calls, entering to start breaking and leaving to stop and remove the
// area. Wolverine's area is already gone after the enter call, for the two barrier types he cuts.
TEST(AttackAreas, HulkBreaksWhileInsideAndClearsTheAreaWolverineCutsOnlyItsBarriers) {
  {
    FormScene s({SuperHeroType::Hulk});
    s.scene.course.Road(100);
    s.Start(SuperHeroType::Hulk);
    Platform::Collider& area = Zone(s, "HulkAttackArea", PlatformType::T_Building_Set_B_HVAC);
    auto& hulk = s.Form<TX::Structure::HulkController>(SuperHeroType::Hulk);
    hulk.HandleTriggerEnter(area);
    EXPECT_TRUE(s.Anim().GetBool("isBreaking"));
    hulk.HandleTriggerExit(area);
    EXPECT_FALSE(s.Anim().GetBool("isBreaking"));
    EXPECT_FALSE(area.gameObject().activeSelf()) << "the smashed area is gone";
  }
  for (PlatformType type : {PlatformType::Steel_Gates, PlatformType::Wooden_Boxes, PlatformType::Crashed_Cars}) {
    FormScene s({SuperHeroType::Wolverine});
    s.scene.course.Road(100);
    s.Start(SuperHeroType::Wolverine);
    Platform::Collider& area = Zone(s, "HulkAttackArea", type);
    s.Form<TX::Structure::WolverineController>(SuperHeroType::Wolverine).HandleTriggerEnter(area);
    bool cuts = type != PlatformType::Crashed_Cars;
    // One comparison covers both outcomes: steel gates must be inactive (true equals true), while
    // crashed cars must still be active (false equals false).
    EXPECT_EQ(!area.gameObject().activeSelf(), cuts) << EnumName(type);
    EXPECT_EQ(s.Anim().GetBool("breakTrigger"), cuts) << EnumName(type);
  }
}

TEST(CaptainAmerica, BlocksWithTheShieldWhileTheBeamOrDroneAheadFires) {
  for (PlatformType ahead : {PlatformType::IceBeamMachine, PlatformType::EnemyDrone, PlatformType::Steel_Gates}) {
    FormScene s({SuperHeroType::CaptainAmerica});
    s.scene.course.Road(100);
    s.Start(SuperHeroType::CaptainAmerica);
    Platform::Collider& fire = Zone(s, "Destroyables", ahead);
    auto& cap = s.Form<TX::Structure::CapAmericaController>(SuperHeroType::CaptainAmerica);
    // The course is plain road, so the test itself names the platform in front before the enter
    // call, and the platform underfoot before the exit call. Steel gates go through the same steps
    // and must never raise the shield.
    s.player().currentFrontPlatform.platformType = ahead;
    cap.HandleTriggerEnter(fire);
    bool shielded = ahead != PlatformType::Steel_Gates;
    EXPECT_EQ(s.Anim().GetBool("canBlock"), shielded) << EnumName(ahead);
    s.player().currentPlatform.platformType = ahead;
    cap.HandleTriggerExit(fire);
    EXPECT_FALSE(s.Anim().GetBool("canBlock"));
  }
}

// One row of the hazard table: the form, the game mode, whether the hazard is a bomb, and whether
// the racer should still be running afterwards.
struct BombCase {
  SuperHeroType form;
  bool forgiving;
  bool bomb;
  bool survives;
};

TEST(Hazards, HulkAndCaptainAmericaPutOutBombsInEveryModeOthersOnlyWhenForgivingSupermanFearsNothing) {
  // The rows pair up to separate the rules. Boy dies on a bomb normally but survives it in
  // forgiving mode, while Captain America dies on a plain hazard even in forgiving mode, so
  // forgiveness covers bombs only. Superman survives both kinds without it.
  const BombCase cases[] = {
      {SuperHeroType::Hulk, false, true, true},         {SuperHeroType::CaptainAmerica, false, true, true},
      {SuperHeroType::Hulk, true, true, true},          {SuperHeroType::CaptainAmerica, true, true, true},
      {SuperHeroType::Boy, false, true, false},         {SuperHeroType::Flash, false, true, false},
      {SuperHeroType::Boy, true, true, true},           {SuperHeroType::Hulk, false, false, false},
      {SuperHeroType::CaptainAmerica, true, false, false}, {SuperHeroType::Superman, false, false, true},
      {SuperHeroType::Superman, false, true, true},
  };
  for (const BombCase& c : cases) {
    FormScene s({c.form});
    // Every row writes the setting, true or false, so the value left by the previous row cannot
    // decide the outcome.
    AddOns::Prefs::SetABTest_LevelFail_Forgiving(c.forgiving);
    s.scene.course.Road(80);
    GameObject* hazard = s.scene.course.Hazard(40, c.bomb);
    s.Start(c.form);
    // The run ends either 10 units past the hazard at 40 or as soon as the racer is no longer
    // initialised, which is how a death shows here.
    s.RunUntil([&] { return s.z() > 50 || !s.player().isInitialized; }, 4);
    std::string what =
        std::string(EnumName(c.form)) + (c.forgiving ? " forgiving" : "") + (c.bomb ? " bomb" : " hazard");
    EXPECT_EQ(s.player().isInitialized, c.survives) << what;
    EXPECT_EQ(s.scene.level->currentLevelState == LevelState::Failed, !c.survives) << what;
    // Superman's plain hazard is left out of this check, since surviving a hazard does not mean
    // that it was removed.
    if (c.survives && c.bomb) {
      EXPECT_FALSE(hazard->activeSelf()) << what << ": the bomb is put out";
    }
  }
}

// Boy is the counterpart that sets the sand off, which proves that the trigger works and that
// Tornadoman's untouched sand is due to his form.
TEST(Tornadoman, CrossesQuicksandWithoutSinkingIt) {
  for (SuperHeroType form : {SuperHeroType::Tornadoman, SuperHeroType::Boy}) {
    FormScene s({SuperHeroType::Tornadoman});
    s.scene.course.Road(20);
    FormCourse::Piece sand = s.course.QuickSand(15, 20);
    s.scene.course.Road(30);
    s.Start(form);
    // The result is not asserted, because sinking sand may keep Boy from getting 5 units in; the
    // handler's flag decides the test.
    s.RunUntil([&] { return s.z() > sand.face + 5; }, 5);
    s.Run(0.5);
    auto* handler = sand.obstacle->GetComponent<QuickSandMovementHandler>();
    EXPECT_EQ(handler->_isTriggered, form == SuperHeroType::Boy) << EnumName(form);
    if (form == SuperHeroType::Tornadoman) {
      EXPECT_TRUE(s.Form<TX::Structure::TornadomanController>(form).tornadoParticle->activeSelf());
    }
  }
}

TEST(Iceman, PutsOutBurningRubbleAheadAndFreezesTheIcePatchesItTouches) {
  FormScene s({SuperHeroType::Iceman});
  s.scene.course.Road(20);
  FormCourse::Piece rubble = s.course.Challenge(PlatformType::Wood_Rubble_On_Fire, BehaviorType::Running, 15, 30);
  // The patch lies 10 units past the face, between the two checkpoints at 5 and 35, so Iceman
  // crosses it after freezing has begun and before the test expects it to be over.
  SetIce* ice = s.course.IcePatch(rubble, rubble.face + 10);
  s.scene.course.Road(30);
  s.Start(SuperHeroType::Iceman);
  auto& iceman = s.Form<TX::Structure::IcemanController>(SuperHeroType::Iceman);
  ASSERT_TRUE(s.RunUntil([&] { return s.z() > rubble.face + 5; }, 4));
  EXPECT_FALSE(rubble.volume->activeSelf()) << "the fire ahead is put out";
  EXPECT_TRUE(s.Anim().GetBool("canFreeze"));
  EXPECT_TRUE(iceman.snowMakingCollider->activeSelf());
  ASSERT_TRUE(s.RunUntil([&] { return s.z() > rubble.face + 35; }, 4));
  EXPECT_FALSE(s.Anim().GetBool("canFreeze"));
  EXPECT_FALSE(iceman.snowMakingCollider->activeSelf());
  EXPECT_TRUE(ice->isCollided);
  EXPECT_FLOAT_EQ(ice->scale->localScale().x, 1);
  s.player().ChangeSuperHero(SuperHeroType::Boy);
  EXPECT_EQ(ice->gameObject().layer(), GameLayers::IcePatch) << "frozen rubble takes the ice layer at the next switch";
}

// Waits until `done` holds, then returns the game time it took from `since`.
double TimeUntil(FormScene& s, const std::function<bool()>& done, double since) {
  // A timeout is recorded as a failure and the elapsed time is still returned. As the caller
  // supplies the start, several waits in a row can be measured from the same moment while the race
  // runs on between them.
  EXPECT_TRUE(s.RunUntil(done, 3));
  return Platform::Time::time() - since;
}

// The waits must follow the order of events, attack, reaction, then buttons, because each one
// advances the scene. Waiting for a later event first would make the earlier ones read too late.
TEST(Fight, WithTwiceTheRoadSpeedFlashStrikesReactsAndGivesTheButtonsBackOnTime) {
  FormScene s({SuperHeroType::Flash});
  s.scene.course.Road(400);
  // The henchman stands near the far end of the road, out of reach during the test, so the fight
  // starts only through the direct handler call and its start time is known exactly.
  DragEnemy* enemy = s.scene.course.Henchman(390);
  GameObject* stars = s.scene.engine.CreateObject("Stars", &enemy->transform());
  enemy->stunnedStars = stars;
  s.Start(SuperHeroType::Flash);
  s.Run(1);  // the henchman has put its stars away
  ASSERT_FALSE(stars->activeSelf());
  SuperHeroController& c = s.player();
  // The speed is set before the fight begins, since the animator's multiplier is its ratio to the
  // road speed: twice the small road's speed gives 2.
  c.targetSpeed = 2 * c.currentSuperHeroStats.PlatformSpeed(PlatformType::SmallRoad);
  Platform::Button& button = *s.scene.hud->selectionButtons[0].mainButton;
  double start = Platform::Time::time();
  s.Form<TX::Structure::FlashController>(SuperHeroType::Flash)
      .HandleTriggerEnter(*enemy->GetComponent<Platform::BoxCollider>());
  EXPECT_FLOAT_EQ(s.Anim().GetFloat("speedMultiplier"), 2);
  EXPECT_FALSE(button.interactable());
  double frame = s.scene.driver.frameLength();
  // During a blend the attack is still the next state and not yet the current one. Looking at the
  // current state alone would report the blow late by the length of the blend.
  auto attacking = [&] {
    return s.Anim().GetCurrentAnimatorStateInfo(0).IsName("Attack") ||
           s.Anim().GetNextAnimatorStateInfo(0).IsName("Attack");
  };
  double attack = TimeUntil(s, attacking, start);
  // The small allowance absorbs rounding, and the upper limit allows two frames because events are
  // noticed only on frame steps. With frames of 0.02 s, the attack must come from 0.175 s to just
  // under 0.215 s.
  EXPECT_GE(attack, 0.175 - 1e-6);
  EXPECT_LT(attack, 0.175 + 2 * frame);
  double reaction = TimeUntil(s, [&] { return stars->activeSelf(); }, start);
  EXPECT_GE(reaction, 0.375 - 1e-6);
  EXPECT_LT(reaction, 0.375 + 2 * frame);
  double buttons = TimeUntil(s, [&] { return button.interactable(); }, start);
  // The buttons' 0.75 s counts from the attack, not from the trigger, so they return 0.925 s after
  // the start.
  EXPECT_GE(buttons, 0.175 + 0.75 - 1e-6);
  EXPECT_LT(buttons, 0.175 + 0.75 + 2 * frame);
}

TEST(Fight, AquamansTridentShowsJustAfterTheBlowAndGoesAfterTheButtonsReturn) {
  FormScene s({SuperHeroType::Aquaman});
  s.scene.course.Road(400);
  DragEnemy* enemy = s.scene.course.Henchman(390);
  s.Start(SuperHeroType::Aquaman);
  s.Run(0.5);
  SuperHeroController& c = s.player();
  // The target equals the road speed, a ratio of 1, so the delays below apply unscaled.
  c.targetSpeed = c.currentSuperHeroStats.PlatformSpeed(PlatformType::SmallRoad);
  auto& aquaman = s.Form<TX::Structure::AquamanController>(SuperHeroType::Aquaman);
  GameObject& trident = *aquaman.aquamanTrident;
  Platform::Button& button = *s.scene.hud->selectionButtons[0].mainButton;
  double start = Platform::Time::time();
  aquaman.HandleTriggerEnter(*enemy->GetComponent<Platform::BoxCollider>());
  double frame = s.scene.driver.frameLength();
  double shown = TimeUntil(s, [&] { return trident.activeSelf(); }, start);
  // The delays add up from one start: the trident shows at 0.96 s, the buttons return at 1.55 s
  // and the trident goes at 1.90 s, each within two frames.
  EXPECT_NEAR(shown, 0.8 + 0.16, 2 * frame);
  double buttons = TimeUntil(s, [&] { return button.interactable(); }, start);
  EXPECT_NEAR(buttons, 0.8 + 0.16 + 0.59, 2 * frame);
  EXPECT_TRUE(trident.activeSelf());
  double hidden = TimeUntil(s, [&] { return !trident.activeSelf(); }, start);
  EXPECT_NEAR(hidden, 0.8 + 0.16 + 0.59 + 0.35, 2 * frame);
}

TEST(Flash, ShowsItsTrailFromThirtySixOnAndForAComputerRacerOnlyNearThePlayer) {
  FormScene s({SuperHeroType::Flash}, true);
  s.scene.course.Road(2000);
  s.Start(SuperHeroType::Flash);
  auto& flash = s.Form<TX::Structure::FlashController>(SuperHeroType::Flash);
  s.scene.driver.Step();
  EXPECT_LT(s.player().currentSpeed, 36);
  EXPECT_FALSE(flash.flashMeshTrail->isInTrails) << "still speeding up";
  ASSERT_TRUE(s.RunUntil([&] { return s.player().currentSpeed >= 36; }, 2));
  // One more step lets the trail react to the speed that the condition has just seen.
  s.scene.driver.Step();
  EXPECT_TRUE(flash.flashMeshTrail->isInTrails);

  SuperHeroController& rival = *s.scene.rivals[0];
  // The huge delay keeps the computer racer from choosing another form and so ending the Flash run
  // before the distances are tried.
  rival.aiChangeCallDelay = 1e9f;
  rival.ChangeSuperHero(SuperHeroType::Flash);
  auto& rivalFlash = *static_cast<TX::Structure::FlashController*>(s.scene.Form(rival, SuperHeroType::Flash));
  // The rival must be fast enough first, so that in the loop only its distance can switch the
  // trail off.
  ASSERT_TRUE(s.RunUntil([&] { return rival.currentSpeed >= 36; }, 3));
  for (float gap : {100.0f, 160.0f}) {
    Vector3 p = rival.transform().position();
    // Only Z changes, measured from the player's present position. At 100 units the trail must
    // show and at 160 it must not, which puts the limit between them.
    rival.transform().SetPosition({p.x, p.y, s.z() + gap});
    s.scene.driver.Step();
    EXPECT_EQ(rivalFlash.flashMeshTrail->isInTrails, gap < 150) << gap << " units from the player";
  }
  // The event is raised by hand while the player is still mid-course, so the finish and not a loss
  // of speed has to end the trail.
  s.scene.level->onLevelComplete.Invoke();
  s.scene.driver.Step();
  EXPECT_FALSE(flash.flashMeshTrail->isInTrails) << "the finish puts the trail out";
}

TEST(Antman, ShrinksOnceUnderTwoWireSegmentsAndGrowsBackAfterLeaving) {
  FormScene s({SuperHeroType::Antman});
  s.scene.course.Road(20);
  s.course.Challenge(PlatformType::PoliceBarriersWire, BehaviorType::Running, 15, 15);
  FormCourse::Piece second = s.course.Challenge(PlatformType::PoliceBarriersWire, BehaviorType::Running, 0, 15);
  float wireEnd = s.course.z();
  s.scene.course.Road(60);
  s.Start(SuperHeroType::Antman);
  auto& antman = s.Form<TX::Structure::AntmanController>(SuperHeroType::Antman);
  Platform::Transform& rig = antman.heroRig->transform();
  int shrinks = 0;
  bool wasFull = true;
  auto onWire = [&] { return s.player().currentPlatform.platformType == PlatformType::PoliceBarriersWire; };
  ASSERT_TRUE(s.RunUntil(
      [&] {
        bool full = rig.localScale().x > 0.999f;
        // Counts changes from full size to smaller, not frames spent small. Growing back between
        // the two adjoining wire segments and shrinking again would make it 2.
        if (wasFull && !full) ++shrinks;
        wasFull = full;
        // Being off the wire is also true on the road before it, so the racer must have passed the
        // second face as well or the wait would end at once.
        return s.z() > second.face && !onWire();
      },
      5));
  EXPECT_EQ(shrinks, 1);
  // The rig is still at a tenth of its size on leaving, so growth has not begun while the racer is
  // over the wire.
  EXPECT_FLOAT_EQ(rig.localScale().x, 0.1f);
  EXPECT_GT(s.z(), wireEnd - 1);
  double left = Platform::Time::time();
  // The threshold sits just above 0.1 to catch the first frame of growth; the wait is timed to its
  // start, not to full size.
  s.RunUntil([&] { return rig.localScale().x > 0.1001f; }, 2);
  EXPECT_NEAR(Platform::Time::time() - left, 0.3, 0.05) << "grows back 0.3 s after leaving";
  s.Run(0.8);
  EXPECT_FLOAT_EQ(rig.localScale().x, 1);
  EXPECT_FALSE(antman._canAntmanIncrease);
}

TEST(Aquaman, RidesTheDolphinInWaterAndPutsItAwayAfter) {
  FormScene s({SuperHeroType::Aquaman});
  s.scene.course.Road(20);
  s.scene.course.Water(PlatformType::BrokenBridge, 40);
  s.scene.course.Road(40);
  s.Start(SuperHeroType::Aquaman);
  auto& aquaman = s.Form<TX::Structure::AquamanController>(SuperHeroType::Aquaman);
  GameObject& dolphin = *aquaman.aquamanDolphin;
  EXPECT_FALSE(dolphin.activeSelf());
  // The wait ends as soon as the dolphin is active, while it is still low. The next checks depend
  // on that moment, as 0.55 s later it has risen to -1.5.
  ASSERT_TRUE(s.RunUntil([&] { return dolphin.activeSelf(); }, 3));
  EXPECT_LT(dolphin.transform().localPosition().y, -4) << "the dolphin comes up from below";
  EXPECT_TRUE(aquaman.aquamanTrident->activeSelf());
  EXPECT_FLOAT_EQ(aquaman.heroRig->transform().localPosition().y, -1.635f);
  s.Run(0.55);
  EXPECT_FLOAT_EQ(dolphin.transform().localPosition().y, -1.5f);
  ASSERT_TRUE(s.RunUntil([&] { return s.z() > 70; }, 3));
  EXPECT_FALSE(dolphin.activeSelf());
  EXPECT_FALSE(aquaman.aquamanTrident->activeSelf());
  // The rig was lowered to -1.635 for the ride and must be back at 0, or the racer would run on
  // below the road.
  EXPECT_FLOAT_EQ(aquaman.heroRig->transform().localPosition().y, 0);
}

}  // namespace
