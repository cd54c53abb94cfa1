// The shipped racer, form and computer-racer prefabs and their animator controllers: they load,
// the shop names resolve to them, and each carries what the race reads.
#include <gtest/gtest.h>

#include "support/RaceScene.h"
#include "game/racers/BoyController.h"
#include "game/racers/RagdollHandler.h"
#include "platform/animation/AnimatorController.h"

using namespace TX::Structure;

namespace {

// Checks the shipped content itself rather than how a race plays out: scenes are built to get at
// the wired objects, but no race is started. Problems found while loading are reported one by one,
// and after that the prefabs, curves, layer masks and animator controllers are read directly. The
// loops run over every SuperHeroType value, so a form added to the enum also needs a shop entry, a
// prefab and a controller under its enum name.
TEST(RacerContent, LoadsWithoutErrors) {
  for (const auto& e : Tests::Shipped().errors) ADD_FAILURE() << e.Message();
  EXPECT_TRUE(Platform::AnimatorController::ValidateAll(Tests::ShippedContent()).empty());
}

// Follows each type from the shop entry to its prefab and examines a fresh instance, so a broken
// link is reported under the name of the form it belongs to.
TEST(RacerContent, EveryShopFormNamesAFormPrefabOfItsOwnType) {
  Tests::RaceScene scene({SuperHeroType::Boy});
  scene.Build();
  for (SuperHeroType type : EnumTraits<SuperHeroType>::values) {
    const SuperHeroShop* shop = scene.gameManager->superHeroesShopData.GetSuperHeroShop(type);
    ASSERT_TRUE(shop && shop->superHero) << EnumName(type);
    Platform::GameObject* model = shop->superHero->Instantiate();
    auto* form = model->GetComponent<SuperHero>();
    ASSERT_NE(form, nullptr) << EnumName(type);
    // Read before anything has switched the instance, so this is the state the prefab itself
    // starts in.
    EXPECT_EQ(model->activeSelf(), type == SuperHeroType::Boy) << "only Boy starts switched on";
    EXPECT_TRUE(form->animController && form->heroRig && form->sphereCastPoint && form->playerPoint) << EnumName(type);
    EXPECT_GT(form->sphereCastRadius, 0);
    // Spiderman to Hulk carry the four skin models the level builder switches.
    int value = static_cast<int>(type);
    // Values 1 to 6 need exactly four skins and the others none, so reordering the enum would move
    // this range onto other forms.
    EXPECT_EQ(form->skins.size(), value >= 1 && value <= 6 ? 4u : 0u) << EnumName(type);
    auto* ragdoll = form->heroRig->GetComponent<RagdollHandler>();
    ASSERT_NE(ragdoll, nullptr);
    // Part 6 is the highest one kicked, and an index of 6 needs at least seven entries.
    EXPECT_GE(ragdoll->col.size(), 7u) << "parts 2, 4 and 6 get their own kicks";
    // Equal lengths let one index stand for a part's collider and its body.
    EXPECT_EQ(ragdoll->col.size(), ragdoll->rb.size());
  }
}

TEST(RacerContent, RacerPrefabHasFourteenFormSlotsAndItsNodes) {
  Tests::RaceScene scene({SuperHeroType::Boy});
  scene.Build();
  SuperHeroController& racer = *scene.player;
  EXPECT_EQ(racer.superHeroes.size(), 14u);
  EXPECT_TRUE(racer.rb && racer.downRayCast && racer.playerNameText && racer.lightning && racer.lightningPlaceholder);
  EXPECT_EQ(racer.gameObject().layer(), GameLayers::Racer);
  // The masks are compared whole, so a layer too many fails just as a missing one does.
  EXPECT_EQ(racer.frontLayerMask, GameLayers::Mask(GameLayers::Platform));
  EXPECT_EQ(racer.groundLayerMask, GameLayers::GroundMask);
  EXPECT_EQ(racer.slopeLayerMask, GameLayers::GroundMask);
  EXPECT_EQ(racer.layerForIcePatch, GameLayers::Mask(GameLayers::IcePatch));
  EXPECT_EQ(racer.speedTime, 0.3f);
  // The easing shapes are real eases: off the straight line in the middle, exact at the ends.
  for (const Platform::AnimationCurve* c : {&racer.speedUpCurve, &racer.speedDownCurve, &racer.stopCurve}) {
    EXPECT_FLOAT_EQ(c->Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c->Evaluate(1), 1);
    // A straight line gives 0.3 at 0.3. A curve giving 0.36 or 0.24 passes here, one giving 0.33
    // does not.
    EXPECT_GT(std::fabs(c->Evaluate(0.3f) - 0.3f), 0.05f);
  }
  EXPECT_GT(racer.speedUpCurve.Evaluate(0.3f), 0.3f) << "speeding up starts briskly";
}

TEST(RacerContent, FormAnimatorsHoldTheNamedParametersAndTheLadderClip) {
  const char* parameters[] = {"isGrounded", "canRun", "canSwim", "isClimbingDone", "SuperHeroLandingTrigger",
                              "climbingTrigger", "speedMultiplier", "attackTrigger", "yValue", "ResetSpeed"};
  for (SuperHeroType type : EnumTraits<SuperHeroType>::values) {
    std::vector<Platform::ContentError> errors;
    auto controller = Platform::AnimatorController::Load(Tests::ShippedContent(), EnumName(type), errors);
    ASSERT_TRUE(controller) << EnumName(type);
    for (const char* p : parameters)
      EXPECT_GE(controller->FindParameter(Platform::Animator::StringToHash(p)), 0) << EnumName(type) << " " << p;
    // A negative index means the controller has no such state.
    int ladder = controller->FindState(0, "Climbing Ladder");
    bool climbs = type != SuperHeroType::Ironman && type != SuperHeroType::Superman && type != SuperHeroType::Hulk;
    // Compared both ways: a form that climbs must have the clip, and Ironman, Superman and Hulk
    // must not.
    ASSERT_EQ(ladder >= 0, climbs) << EnumName(type);
    if (climbs) {
      const auto& state = controller->layers()[0].states[static_cast<std::size_t>(ladder)];
      // Root motion from the start of the clip to its end has to point upwards, or a climbing
      // racer would stay at the foot of the ladder.
      EXPECT_GT(state.RootMotionDelta(0, 1).y, 0) << "the ladder climb only rises through this clip";
    }
  }
  std::vector<Platform::ContentError> errors;
  auto batman = Platform::AnimatorController::Load(Tests::ShippedContent(), "Batman", errors);
  EXPECT_GE(batman->FindState(0, "Batman Glide"), 0);
  EXPECT_GE(batman->FindState(0, "Batman Jump"), 0);
  auto ironman = Platform::AnimatorController::Load(Tests::ShippedContent(), "Ironman", errors);
  EXPECT_GE(ironman->FindState(0, "IronMan Flying Looking up"), 0);
}

TEST(RacerContent, ComputerRacersCarryTheFourDecisionRanges) {
  Tests::RaceScene scene({SuperHeroType::Boy}, true);
  scene.Build();
  ASSERT_NE(scene.ai, nullptr);
  EXPECT_EQ(scene.ai->EnemyAiControllers.size(), 3u);
  for (const MinMax* range : {&scene.ai->competitiveValue, &scene.ai->dumbValue, &scene.ai->iCompetitiveValue,
                              &scene.ai->iDumbValue}) {
    // A lower end above zero and a wider upper end leave a real span to choose a delay from.
    EXPECT_GT(range->min, 0);
    EXPECT_GT(range->max, range->min);
  }
  // The ranges may not even touch: the slowest competitive decision still comes sooner than the
  // quickest dumb one.
  EXPECT_LT(scene.ai->competitiveValue.max, scene.ai->dumbValue.min) << "competitive racers decide more often";
}

}  // namespace
