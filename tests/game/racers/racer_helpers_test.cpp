// The helpers the racers drive and meet: the ladder's nearest point, the form rig's ragdoll,
// a henchman's hit and the quicksand's reaction to the player's next form.
#include <gtest/gtest.h>

#include "support/RaceScene.h"
#include "game/level/QuickSandMovementHandler.h"
#include "game/racers/RagdollHandler.h"
#include "platform/core/Time.h"

using namespace TX::Structure;
using S = SuperHeroType;

namespace {

// Only height counts in the choice. The points stand at 0, 2 and 4, so the choice between the last
// two flips at 3.
TEST(PlayerOnLaddersMove, NearestLadderIsThePointClosestInHeightTheFirstOnATie) {
  Platform::Engine engine;
  auto* ladder = engine.CreateObject("Ladder")->AddComponent<PlayerOnLaddersMove>();
  for (float y : {0.0f, 2.0f, 4.0f}) {
    Platform::GameObject* point = engine.CreateObject("Rung");
    point->transform().SetPosition({0, y, 0});
    ladder->ladderPoints.emplace_back(&point->transform());
  }
  Platform::GameObject* racer = engine.CreateObject("Racer");
  struct Case {
    float y;
    int point;
  };
  // At 2.9 the distances are 0.9 to the point at 2 and 1.1 to the one at 4, so index 1 wins. At
  // 3.0 both are 1 and the earlier entry is kept; at 3.1 it is index 2. Heights of -5 and 40 lie
  // outside the ladder and give its end points.
  for (Case c : {Case{2.9f, 1}, Case{3.0f, 1}, Case{3.1f, 2}, Case{-5, 0}, Case{40, 2}}) {
    racer->transform().SetPosition({0, c.y, 0});
    EXPECT_EQ(ladder->NearestLadder(racer->transform()), ladder->ladderPoints[static_cast<std::size_t>(c.point)].Get())
        << "at " << c.y;
  }
  // With no points the answer is null, so a caller has to be ready for it.
  ladder->ladderPoints.clear();
  EXPECT_EQ(ladder->NearestLadder(racer->transform()), nullptr);
}

TEST(RagdollHandler, PartsRestUntilTheRacerDiesThenFallWithTheirKicks) {
  Tests::RaceScene scene({S::Boy});
  scene.course.Road(100);
  scene.Build();
  scene.driver.RunSeconds(0.2);
  RagdollHandler& ragdoll = *scene.Form(*scene.player, S::Boy)->heroRig->GetComponent<RagdollHandler>();
  // The kicks are checked at indices 2, 4 and 6 below, so the rig needs seven parts or more.
  ASSERT_GE(ragdoll.rb.size(), 7u);
  // Bodies and colliders are paired by index, and at rest each pair is out of the physics:
  // kinematic, weightless, with its collider off.
  for (std::size_t i = 0; i < ragdoll.rb.size(); ++i) {
    EXPECT_TRUE(ragdoll.rb[i]->isKinematic()) << i;
    EXPECT_FALSE(ragdoll.rb[i]->useGravity()) << i;
    EXPECT_TRUE(ragdoll.col[i]->isTrigger()) << i;
    EXPECT_FALSE(ragdoll.col[i]->enabled()) << i;
  }
  EXPECT_TRUE(ragdoll.animator->enabled());

  // The change comes in two stages: the main collider and the animator go off inside the call, the
  // parts are released on the next step.
  ragdoll.isRagdoll(true);
  EXPECT_FALSE(ragdoll.mainCollider->enabled());
  EXPECT_FALSE(ragdoll.animator->enabled());
  EXPECT_TRUE(ragdoll.rb[0]->isKinematic()) << "the parts wait a frame";
  scene.driver.Step();
  for (std::size_t i = 0; i < ragdoll.rb.size(); ++i) {
    EXPECT_FALSE(ragdoll.rb[i]->isKinematic()) << i;
    EXPECT_TRUE(ragdoll.rb[i]->useGravity()) << i;
    EXPECT_FALSE(ragdoll.col[i]->isTrigger()) << i;
    EXPECT_TRUE(ragdoll.col[i]->enabled()) << i;
    Platform::Vector3 v = ragdoll.rb[i]->velocity();
    EXPECT_GT(v.y, 0) << i;
    // The z kick depends on the place in the list: 2 and 4 fly forward, 6 backward, the rest get
    // next to none. Reordering the rig's bodies would therefore change which part is thrown where.
    if (i == 2 || i == 4) EXPECT_GT(v.z, 1) << i;
    else if (i == 6) EXPECT_LT(v.z, -1) << i;
    else EXPECT_NEAR(v.z, 0, 0.5f) << i;
  }
}

// With a delay of 0.5 s the stars and the sound come at 0.5 s, the body goes at 2 s and the whole
// object at 3 s. Each moment is checked 0.05 s before or after it.
TEST(DragEnemy, AHitShowsAfterItsDelayThenTheBodyGoesThenAllOfIt) {
  Tests::RaceScene scene({S::Boy});
  scene.course.Road(100);
  DragEnemy* enemy = scene.course.Henchman(60);
  Platform::GameObject* stars = scene.engine.CreateObject("Stars", &enemy->transform());
  enemy->stunnedStars = stars;
  scene.Build();
  scene.driver.RunSeconds(0.6);
  EXPECT_FALSE(stars->activeSelf()) << "switched off half a second after the first frame";
  Platform::AudioSource& hit = *scene.SoundSource(SoundType::EnemyHit);
  long hitsBefore = hit.playCount();
  float start = Platform::Time::time();
  enemy->GotHitByPlayer(0.5f, "flashHitTriggerHenchman", true);
  // Waits for a time counted from the hit instead of adding up durations, so the rounding to whole
  // steps does not accumulate over the timeline.
  auto at = [&](float seconds) { scene.RunUntil([&] { return Platform::Time::time() - start >= seconds; }, 10); };
  at(0.45f);
  EXPECT_FALSE(stars->activeSelf());
  at(0.55f);
  EXPECT_TRUE(stars->activeSelf());
  EXPECT_EQ(hit.playCount(), hitsBefore + 1);
  at(1.95f);
  EXPECT_TRUE(enemy->enemy->gameObject().activeSelf());
  at(2.05f);
  // The body is switched off while the object that holds it stays on for another second.
  EXPECT_FALSE(enemy->enemy->gameObject().activeSelf());
  EXPECT_TRUE(enemy->gameObject().activeSelf());
  at(3.05f);
  EXPECT_FALSE(enemy->gameObject().activeSelf());
}

struct SandCase {
  S next;
  bool restored;
};

class QuickSand : public ::testing::TestWithParam<SandCase> {};

TEST_P(QuickSand, SinksOnceTouchedAndOnlyAFormThatCannotSinkPutsItBack) {
  const SandCase& c = GetParam();
  Tests::RaceScene scene({S::Boy, c.next, S::Ironman});
  scene.course.Road(300);
  Platform::GameObject* sand = scene.course.Trigger(*scene.course.root, "Sand", {0, 1.5f, 40}, {14, 3, 1});
  auto* handler = sand->AddComponent<QuickSandMovementHandler>();
  scene.Build();
  scene.StartRace();
  float defaultY = sand->transform().position().y;
  ASSERT_TRUE(scene.RunUntil([&] { return handler->_isTriggered; }, 5));
  scene.driver.RunSeconds(1);
  // One second of sinking at downwardSpeed; the margin covers the steps around the touch.
  EXPECT_NEAR(sand->transform().position().y, defaultY - handler->downwardSpeed * 1, 0.1f);

  scene.player->ChangeSuperHero(c.next);
  EXPECT_EQ(handler->_isTriggered, !c.restored);
  if (c.restored) {
    // An exact match with no step in between: the sand jumps back within the form switch itself.
    EXPECT_EQ(sand->transform().position().y, defaultY);
    return;
  }
  // Still sinking, and no longer listening: not even Ironman puts it back now.
  scene.player->ChangeSuperHero(S::Ironman);
  EXPECT_TRUE(handler->_isTriggered);
  scene.driver.RunSeconds(5);
  float y = sand->transform().position().y;
  EXPECT_LE(y, handler->desiredYPos);
  // The sinking moves in steps, so it may end slightly below desiredYPos, but by less than 0.1.
  EXPECT_GT(y, handler->desiredYPos - 0.1f) << "down to its depth and no further";
}

INSTANTIATE_TEST_SUITE_P(Racer, QuickSand,
                         ::testing::Values(SandCase{S::Flash, false}, SandCase{S::Tornadoman, true}));

}  // namespace
