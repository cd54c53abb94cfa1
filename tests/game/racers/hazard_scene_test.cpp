// Contacts on the course: a fatal hazard and the fail sequence, the forgiving mode's defused
// bombs and its "DeathAvoid" lock on the hero buttons, and henchmen.
#include <gtest/gtest.h>

#include "support/RaceScene.h"
#include "game/racers/RagdollHandler.h"
#include "platform/core/Time.h"

using namespace TX::Structure;
using AddOns::Prefs;

namespace {

// Puts things to run into on a straight road and checks what each contact does to the racer, the
// level, the hero buttons and the fight. A cleared isInitialized is the sign that a racer is out
// of the race, and a form's dragEnemy is the sign that it has met a henchman. Two table-driven
// suites run one test body over rows of settings and expected outcomes; their forgiving setting is
// written after the scene is made and before it is built. Delays are measured by noting the time
// in step hooks and callbacks and subtracting afterwards.
constexpr float kHazardZ = 40;

// Separates what happens at the contact from what waits for kFailDelay. Level state, buttons, hit
// sound and ragdoll are checked as soon as the racer is out, while onLevelFailed must still be
// silent two frames later and must have come exactly once after a further 1.5 seconds.
TEST(RacerHazard, ThePlayerTouchingAHazardFailsTheLevelThreeQuartersOfASecondLater) {
  Tests::RaceScene scene({SuperHeroType::Boy});
  scene.course.Road(200);
  scene.course.Hazard(kHazardZ);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  float failedAt = -1, levelFailAt = -1;
  int levelFails = 0;
  scene.level->onLevelFailed.Add([&] {
    ++levelFails;
    levelFailAt = Platform::Time::time();
  });
  scene.EveryStep([&] {
    // Only the first step that finds the racer out is noted; the delay is later counted from this
    // time.
    if (failedAt < 0 && !p.isInitialized) failedAt = Platform::Time::time();
  });
  ASSERT_TRUE(scene.RunUntil([&] { return !p.isInitialized; }, 5));
  // The contact comes while the racer's own position is still short of the hazard's, because the
  // colliders meet before the centres do.
  EXPECT_LT(scene.Z(p), kHazardZ);

  EXPECT_EQ(scene.level->currentLevelState, LevelState::Failed);
  for (const SelectionButton& b : scene.hud->selectionButtons) EXPECT_FALSE(b.mainButton->interactable());
  EXPECT_GE(scene.SoundSource(SoundType::EnemyHit)->playCount(), 1);
  auto* ragdoll = p.currentSuperHeroType->heroRig->GetComponent<RagdollHandler>();
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_FALSE(ragdoll->mainCollider->enabled());
  // An animator left on would go on posing the rig while the parts are meant to fall by physics.
  EXPECT_FALSE(ragdoll->animator->enabled());
  scene.driver.RunFrames(2);
  for (auto& part : ragdoll->rb) EXPECT_FALSE(part->isKinematic()) << "the parts fall one frame later";
  EXPECT_EQ(levelFails, 0) << "not yet";
  EXPECT_TRUE(scene.camera->target);

  // Twice the delay of three quarters of a second, so a second onLevelFailed call would show in
  // the count as well.
  scene.driver.RunSeconds(1.5);
  ASSERT_EQ(levelFails, 1);
  EXPECT_NEAR(levelFailAt - failedAt, SuperHero::kFailDelay, 0.04f);
  EXPECT_FALSE(scene.camera->target) << "the camera stays where it is";
  EXPECT_GE(scene.SoundSource(SoundType::FailSound)->playCount(), 1);
  EXPECT_TRUE(p.rb->isKinematic()) << "a racer out of the race is held";
}

// The hazard stands at 80 here. A rival that gets beyond 85 with isInitialized still set has met
// it without being put out of the race.
TEST(RacerHazard, AComputerRacerRunsThroughAHazard) {
  Tests::RaceScene scene({SuperHeroType::Boy}, true);
  scene.course.Road(300);
  scene.course.Hazard(kHazardZ + 40);
  scene.Build();
  scene.StartRace();
  SuperHeroController& rival = *scene.rivals[0];
  ASSERT_TRUE(scene.RunUntil([&] { return scene.Z(rival) > kHazardZ + 45; }, 10));
  EXPECT_TRUE(rival.isInitialized);
}

// One row of the table: the mode, the kind of hazard, and whether the level is expected to fail.
// Of the rows listed, only a bomb met with the mode on leaves the race running.
struct ForgivingCase {
  const char* name;
  bool forgiving;
  bool bomb;
  bool fails;
};

class ForgivingMode : public ::testing::TestWithParam<ForgivingCase> {};

TEST_P(ForgivingMode, DefusesOnlyBombs) {
  const ForgivingCase& c = GetParam();
  Tests::RaceScene scene({SuperHeroType::Boy});
  Prefs::SetABTest_LevelFail_Forgiving(c.forgiving);
  scene.course.Road(200);
  Platform::GameObject* hazard = scene.course.Hazard(kHazardZ, c.bomb);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  // The result is not asserted, because both ways out are valid: the racer is out, or it has got
  // past 50. The checks below decide which one the row expects.
  scene.RunUntil([&] { return !p.isInitialized || scene.Z(p) > kHazardZ + 10; }, 5);
  // Longer than the fail delay, so a failure that comes late would still be seen.
  scene.driver.RunSeconds(1);
  EXPECT_EQ(p.isInitialized, !c.fails);
  EXPECT_EQ(scene.level->currentLevelState, c.fails ? LevelState::Failed : LevelState::InPlay);
  EXPECT_EQ(hazard->activeSelf(), c.fails) << "a defused bomb is switched off";
  if (!c.fails) {
    EXPECT_GT(scene.Z(p), kHazardZ + 10) << "the race goes on";
  }
}

// The name of each row becomes part of the test's name. Googletest needs those names unique and
// made of letters, digits and underscores, so new rows have to keep to that.
INSTANTIATE_TEST_SUITE_P(Racer, ForgivingMode,
                         ::testing::Values(ForgivingCase{"BombDefused", true, true, false},
                                           ForgivingCase{"OtherHazardStillFatal", true, false, true},
                                           ForgivingCase{"BombFatalWithoutTheMode", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The place of a form in forms is also its button number. The test body relies on Boy being first
// and Spiderman second in every row. demanded is read only where locks is true, so its value in
// the other rows has no effect.
struct LockCase {
  const char* name;
  PlatformType zone;
  std::vector<SuperHeroType> forms;
  bool forgiving;
  bool locks;
  SuperHeroType demanded;
};

class DeathAvoidZone : public ::testing::TestWithParam<LockCase> {};

TEST_P(DeathAvoidZone, LocksTheHudToTheDemandedFormUntilTheRacerLeaves) {
  const LockCase& c = GetParam();
  Tests::RaceScene scene(c.forms);
  Prefs::SetABTest_LevelFail_Forgiving(c.forgiving);
  scene.course.Road(300);
  // The zone starts at 30 and is 20 long, so the checks at 35 and 55 fall five units inside it and
  // five units beyond it.
  scene.course.DeathAvoid(30, 20, c.zone);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  GameplayPanelHelper& hud = *scene.hud;
  ASSERT_TRUE(scene.RunUntil([&] { return scene.Z(p) > 35; }, 5));
  EXPECT_EQ(hud.canChangeSuperHero, !c.locks);
  if (c.locks) {
    EXPECT_EQ(hud.bestSuperHero, c.demanded);
    // Button 1 offers Spiderman in every locking case: refused while another form is demanded.
    hud.UpdateSuperHero(1);
    EXPECT_EQ(p._currentSuperHeroType, SuperHeroType::Boy);
    EXPECT_TRUE(hud.warningImage->activeSelf());
    // Turns the demanded form into its button number: Ironman in {Boy, Spiderman, Ironman} gives
    // 2. A locking row must therefore list its demanded form, or the search ends one past the last
    // button.
    auto demanded = std::find(c.forms.begin(), c.forms.end(), c.demanded);
    hud.UpdateSuperHero(static_cast<int>(demanded - c.forms.begin()));
    EXPECT_EQ(p._currentSuperHeroType, c.demanded);
  }
  ASSERT_TRUE(scene.RunUntil([&] { return scene.Z(p) > 55; }, 10));
  EXPECT_TRUE(hud.canChangeSuperHero) << "unlocked on leaving the zone";
  // In the rows that lock, this takes the racer back from the demanded form, which shows that the
  // buttons really work again and not just that the flag is set.
  hud.UpdateSuperHero(0);
  EXPECT_EQ(p._currentSuperHeroType, SuperHeroType::Boy);
}

using S = SuperHeroType;
// The two FaultyRoad rows fix an order of preference: GreenLantern is demanded when the racer has
// it, even beside Ironman, and Ironman only when it does not. QuickSand without Tornadoman locks
// nothing, since no form on offer would answer the demand. The first and last rows differ only in
// the mode.
INSTANTIATE_TEST_SUITE_P(
    Racer, DeathAvoidZone,
    ::testing::Values(
        LockCase{"QuickSandTornadoman", PlatformType::QuickSand, {S::Boy, S::Spiderman, S::Tornadoman}, true, true, S::Tornadoman},
        LockCase{"TrainIronman", PlatformType::Train, {S::Boy, S::Spiderman, S::Ironman}, true, true, S::Ironman},
        LockCase{"FaultyRoadGreenLantern", PlatformType::FaultyRoad, {S::Boy, S::Spiderman, S::Ironman, S::GreenLantern}, true, true, S::GreenLantern},
        LockCase{"FaultyRoadIronmanInstead", PlatformType::FaultyRoad, {S::Boy, S::Spiderman, S::Ironman}, true, true, S::Ironman},
        LockCase{"FireIceman", PlatformType::Wood_Rubble_On_Fire, {S::Boy, S::Spiderman, S::Iceman}, true, true, S::Iceman},
        LockCase{"QuickSandWithoutTornadoman", PlatformType::QuickSand, {S::Boy, S::Spiderman, S::Ironman}, true, false, S::Boy},
        LockCase{"TankRoadDemandsNothing", PlatformType::TankRoad, {S::Boy, S::Spiderman, S::Ironman}, true, false, S::Boy},
        LockCase{"NotInForgivingMode", PlatformType::QuickSand, {S::Boy, S::Spiderman, S::Tornadoman}, false, false, S::Boy}),
    [](const auto& info) { return std::string(info.param.name); });

// Meets the henchman at `enemyZ`, then is put back before it and meets it again.
TEST(RacerEnemy, TheSameHenchmanMetTwiceStartsOneFight) {
  Tests::RaceScene scene({SuperHeroType::Boy}, true);
  scene.course.Road(400);
  DragEnemy* first = scene.course.Henchman(60);
  DragEnemy* second = scene.course.Henchman(120);
  scene.Build();
  scene.StartRace();
  SuperHeroController& rival = *scene.rivals[0];
  // The fight is read through this one form, so the rival has to keep it for the whole test.
  SuperHero& form = *rival.currentSuperHeroType;
  rival.aiChangeCallDelay = 1000;  // no timed decision in the way
  // A value the test can recognise: a fight overwrites the timer with kEnemyDecisionTimer, so a
  // timer still below zero later on means that no fight began.
  rival.aiChangeCallTimer = -100;
  ASSERT_TRUE(scene.RunUntil([&] { return form.dragEnemy.Get() != nullptr; }, 10));
  EXPECT_EQ(form.dragEnemy.Get(), first);
  EXPECT_NEAR(rival.aiChangeCallTimer, SuperHero::kEnemyDecisionTimer, 0.1f) << "a fight postpones the decision";
  EXPECT_FLOAT_EQ(scene.Animator(rival)->GetFloat(SuperHero::kSpeedMultiplier), 1) << "Boy's road speed over itself";

  // Back before the same henchman: nothing happens.
  rival.aiChangeCallTimer = -100;
  ASSERT_TRUE(scene.RunUntil([&] { return scene.Z(rival) > 70; }, 10));
  // Put back 10 units before the henchman at 60, keeping its own x so that it runs into the same
  // one again.
  scene.Place(rival, {rival.transform().position().x, 0, 50});
  ASSERT_TRUE(scene.RunUntil([&] { return scene.Z(rival) > 70; }, 10));
  EXPECT_LT(rival.aiChangeCallTimer, 0) << "no second fight";
  EXPECT_EQ(form.dragEnemy.Get(), first);

  // Another henchman is another fight.
  ASSERT_TRUE(scene.RunUntil([&] { return form.dragEnemy.Get() == second; }, 10));
  EXPECT_NEAR(rival.aiChangeCallTimer, SuperHero::kEnemyDecisionTimer, 0.1f);
}

// The buttons and the speed are read as soon as the meeting is seen, with no further time run, so
// nothing may still be waiting on a fight.
TEST(RacerEnemy, ThePlayersButtonsReturnAtOnceForAFormThatDoesNotFight) {
  Tests::RaceScene scene({SuperHeroType::Boy, SuperHeroType::Spiderman});
  scene.course.Road(200);
  scene.course.Henchman(40);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  ASSERT_TRUE(scene.RunUntil([&] { return p.currentSuperHeroType->dragEnemy.Get() != nullptr; }, 5));
  for (const SelectionButton& b : scene.hud->selectionButtons) EXPECT_TRUE(b.mainButton->interactable());
  EXPECT_EQ(p.currentSpeed, p.targetSpeed);
}

// The fight pattern of the fighting forms, with Flash (attack 0.35 / m, reaction 0.75 / m,
// buttons back 0.75 s after the attack) at m = 1: its road speed over its own road speed.
TEST(RacerEnemy, AFightingFormAttacksAfterItsDelayAndGivesTheButtonsBackAfterIt) {
  Tests::RaceScene scene({SuperHeroType::Boy, SuperHeroType::Flash});
  scene.course.Road(400);
  DragEnemy* enemy = scene.course.Henchman(80);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  // The switch comes before the references below are taken, because the form and its animator must
  // be Flash's and not Boy's.
  p.ChangeSuperHero(SuperHeroType::Flash);
  SuperHero& flash = *p.currentSuperHeroType;
  Platform::Animator& a = *flash.animController;
  float metAt = -1, attackAt = -1, buttonsAt = -1;
  // Three stages, each noted once and only after the one before it. The order matters for the
  // last: the buttons are also usable before the meeting, so without attackAt the wrong moment
  // could be taken.
  scene.EveryStep([&] {
    float now = Platform::Time::time();
    if (metAt < 0 && flash.dragEnemy) metAt = now;
    if (metAt >= 0 && attackAt < 0 && a.GetCurrentAnimatorStateInfo(0).IsName("Attack")) attackAt = now;
    if (attackAt >= 0 && buttonsAt < 0 && scene.hud->selectionButtons[0].mainButton->interactable()) buttonsAt = now;
  });
  ASSERT_TRUE(scene.RunUntil([&] { return metAt >= 0; }, 10));
  EXPECT_FLOAT_EQ(a.GetFloat(SuperHero::kSpeedMultiplier), 1);
  for (const SelectionButton& b : scene.hud->selectionButtons) EXPECT_FALSE(b.mainButton->interactable());
  ASSERT_TRUE(scene.RunUntil([&] { return buttonsAt >= 0; }, 5));
  // The attack shows within a step or a frame of its trigger, which the animator takes at its update.
  EXPECT_NEAR(attackAt - metAt, 0.35f, 0.08f);
  // The button delay runs on from the attack: 0.35 + 0.75 = 1.10 seconds after the meeting.
  EXPECT_NEAR(buttonsAt - metAt, 0.35f + 0.75f, 0.05f);
  // The henchman's reaction counts from the meeting and not from the attack. This wait starts only
  // once the buttons are back, at about 1.10, so the time measured below fits only if the body
  // goes off no earlier than that.
  ASSERT_TRUE(scene.RunUntil([&] { return !enemy->enemy->gameObject().activeSelf(); }, 5));
  EXPECT_NEAR(Platform::Time::time() - metAt, 0.75f + DragEnemy::kBodyOffAfterHit, 0.05f);
}

}  // namespace
