// The shipped form prefabs carry what each form's moves need: trails, mounts, effects, hand
// nodes, cape sets with their opening blend shape, the rope, the power's length and the
// bridge masks; the animators carry the state handlers.
#include <gtest/gtest.h>

#include "support/RaceScene.h"
#include "game/racers/AntmanController.h"
#include "game/racers/AquamanController.h"
#include "game/racers/BatmanController.h"
#include "game/racers/FlashController.h"
#include "game/racers/GreenLanternController.h"
#include "game/racers/IcemanController.h"
#include "game/racers/IronmanController.h"
#include "game/racers/LadderClimbBehaviour.h"
#include "game/racers/SpidermanController.h"
#include "game/racers/SupermanController.h"
#include "game/racers/TornadomanController.h"
#include "platform/animation/AnimatorController.h"

using namespace TX::Structure;

namespace {

// Checks shipped prefabs and animator controllers for the parts that the forms' code expects,
// without running a race. The prefab test takes each form from this helper, which finds the shop
// entry by type, instantiates its hero and casts the hero component to the form's own controller
// class. Each call makes a new instance, so a test that checks several fields of one form keeps
// the returned reference. The animator test skips the scene and loads controllers directly from
// the content folder.
template <class T> T& Model(Tests::RaceScene& scene, SuperHeroType type) {
  const SuperHeroShop* shop = scene.gameManager->superHeroesShopData.GetSuperHeroShop(type);
  auto* form = dynamic_cast<T*>(shop->superHero->Instantiate()->GetComponent<SuperHero>());
  EXPECT_NE(form, nullptr) << EnumName(type);
  return *form;
}

TEST(FormContent, EachFormPrefabCarriesWhatItsMovesUse) {
  Tests::RaceScene scene({SuperHeroType::Boy});
  scene.Build();
  for (MeshTrail* trail : {Model<FlashController>(scene, SuperHeroType::Flash).flashMeshTrail.Get(),
                           Model<AntmanController>(scene, SuperHeroType::Antman).antmanMeshTrail.Get()}) {
    // The assertion leaves the test on a null trail, because the next checks dereference it.
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->positionToSpawn && trail->_skinnedMeshRenderers);
    EXPECT_FALSE(trail->shaderVarRef.empty());
  }
  auto& aquaman = Model<AquamanController>(scene, SuperHeroType::Aquaman);
  ASSERT_TRUE(aquaman.aquamanDolphin && aquaman.aquamanTrident);
  EXPECT_NE(aquaman.aquamanDolphin->name().find("Shark"), std::string::npos) << "the riding state finds it by name";
  auto* dolphin = aquaman.aquamanDolphin->GetComponent<Platform::Animator>();
  ASSERT_NE(dolphin, nullptr);
  // FindState gives an index within layer 0, where 0 is a valid first state, so only a negative
  // result means the state is missing.
  EXPECT_GE(dolphin->runtimeAnimatorController()->FindState(0, "Dolphin Swimming"), 0);
  EXPECT_TRUE(Model<IcemanController>(scene, SuperHeroType::Iceman).snowMakingCollider);
  EXPECT_TRUE(Model<TornadomanController>(scene, SuperHeroType::Tornadoman).tornadoParticle);
  auto& spiderman = Model<SpidermanController>(scene, SuperHeroType::Spiderman);
  EXPECT_TRUE(spiderman.spidermanHoldingLeftCube && spiderman.spidermanHoldingRightCube);
  EXPECT_EQ(Model<IronmanController>(scene, SuperHeroType::Ironman).ironmanHandParticles.size(), 2u);
  EXPECT_GT(Model<SupermanController>(scene, SuperHeroType::Superman).supermanDuration, 0);
  auto& lantern = Model<GreenLanternController>(scene, SuperHeroType::GreenLantern);
  // The whole mask is compared, so an extra layer ticked in the prefab fails just as a missing one
  // does.
  EXPECT_EQ(lantern.fall, GameLayers::Mask(GameLayers::Fall));
  EXPECT_EQ(lantern.water, GameLayers::Mask(GameLayers::Water));

  auto& batman = Model<BatmanController>(scene, SuperHeroType::Batman);
  // The count is asserted before the loop, since an empty list would let the checks on each set
  // pass without running.
  ASSERT_EQ(batman.capes.size(), 4u) << "one cape set per skin look";
  for (const Capes& set : batman.capes) {
    ASSERT_TRUE(set.capeFlying && set.capeRunning);
    EXPECT_EQ(set.capeFlying->sharedMesh().blendShapeCount(), 1);
  }
  EXPECT_TRUE(batman.batmanGlidingCollider && batman.batmanHoldingCube);
  EXPECT_GT(batman.gliderSpeedBoost, 0);
}

TEST(FormContent, AnimatorsCarryTheStateHandlers) {
  std::vector<Platform::ContentError> errors;
  // Returns the handler type names of one layer 0 state in their stored order.
  auto handlersOf = [&](const char* controller, const char* state) {
    auto c = Platform::AnimatorController::Load(Tests::ShippedContent(), controller, errors);
    int i = c->FindState(0, state);
    EXPECT_GE(i, 0) << controller << " " << state;
    std::vector<std::string> types;
    for (const auto& h : c->layers()[0].states[static_cast<std::size_t>(i)].handlers) types.push_back(h.type);
    return types;
  };
  using V = std::vector<std::string>;
  // Whole lists are compared, so a missing, additional or duplicated handler on the state fails,
  // not just a wrong name.
  EXPECT_EQ(handlersOf("Batman", "Batman Glide"), V{"SuperHeroesStateMachineBehaviour"});
  EXPECT_EQ(handlersOf("Aquaman", "Dolphin Ride"), V{"AquaManRidingBehaviour"});
  EXPECT_EQ(handlersOf("Ironman", "Attack"), V{"IronmanHitBehaviour"});
  for (const char* form : {"Boy", "Spiderman", "Batman", "Antman"})
    EXPECT_EQ(handlersOf(form, "Climbing Ladder"), V{"LadderClimbBehaviour"}) << form;
}

}  // namespace
