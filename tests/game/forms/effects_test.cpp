// The racers' animation helpers and effects (trail copies and their fade, the
// animation-state handlers, the idle picker, hand IK) and the obstacles the smashing
// and freezing forms act on (barriers, broken pieces, gates, ice).
#include <gtest/gtest.h>

#include <set>

#include "FormScene.h"
#include "game/level/DestroyEffect.h"
#include "game/racers/AntmanController.h"
#include "game/racers/AquaManRidingBehaviour.h"
#include "game/racers/AquamanController.h"
#include "game/racers/CharacterIdleHandler.h"
#include "game/racers/IronmanController.h"
#include "game/racers/MeshTrail.h"
#include "game/racers/SetIk.h"
#include "game/racers/SuperHeroesStateMachineBehaviour.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Time.h"
#include "platform/physics/MeshCollider.h"

using namespace FormsTest;
using namespace TX::Structure;

namespace {

// Checks timed effects by sampling them frame by frame, and one-time actions by asking for them
// twice. Fade reads the opacity of a trail copy, from which the trail tests work out when a copy
// was placed and how it faded. State handlers, hand IK and the idle picker are partly called
// directly, without waiting for an animator to reach the state. Barriers, gates and ice need a
// built scene but no started race, while the broken pieces run in a bare engine. Where a component
// acts on being activated, its object stays inactive until its fields are set.
float Fade(const Platform::Ref<Platform::MeshRenderer>& copy) { return copy->material().GetFloat("_Alpha"); }

TEST(MeshTrail, TheFourthCopyReusesTheFirstAndEachFadesOutOnItsOwn) {
  FormScene s({SuperHeroType::Antman});
  s.scene.course.Road(400);
  s.Start(SuperHeroType::Antman);
  MeshTrail& trail = *s.Form<AntmanController>(SuperHeroType::Antman).antmanMeshTrail;
  ASSERT_EQ(trail.renders.size(), 3u);
  std::vector<float> last(3, 0);
  std::vector<int> placed;
  // A fade only falls while it runs, so a rise of more than 0.05 means that a copy was just placed
  // in that slot. The slot numbers are kept in the order they occur.
  auto watch = [&] {
    for (std::size_t i = 0; i < 3; ++i) {
      float v = Fade(trail.renders[i]);
      if (v > last[i] + 0.05f) placed.push_back(static_cast<int>(i));
      last[i] = v;
    }
  };
  trail.ActivateTrail();
  // The first copy is placed inside ActivateTrail itself, so it is sampled before any frame runs;
  // otherwise its first fade could be missed.
  watch();
  for (int frame = 0; frame < 21; ++frame) {  // 0.35 s
    s.scene.driver.Step();
    watch();
  }
  // Four copies are placed within 0.35 seconds but there are three slots, so the fourth takes slot
  // 0 again.
  EXPECT_EQ(placed, (std::vector<int>{0, 1, 2, 0}));
  // Slot 0 holds the newest copy by now, which is why it may lie no more than 3 units behind the
  // model.
  float copyZ = trail.renders[0]->transform().position().z, modelZ = trail.positionToSpawn->position().z;
  EXPECT_LT(copyZ, modelZ) << "the copy stays where it was placed as the racer runs on";
  EXPECT_GT(copyZ, modelZ - 3);
  EXPECT_TRUE(trail.filters[0]->mesh().baked) << "each copy shows the model's shape of its moment";
}

TEST(MeshTrail, ACopyDropsBelowZeroAtItsSeventhStepOfAFadeThatOutlivesTheTrail) {
  FormScene s({SuperHeroType::Antman});
  s.scene.course.Road(400);
  s.Start(SuperHeroType::Antman);
  MeshTrail& trail = *s.Form<AntmanController>(SuperHeroType::Antman).antmanMeshTrail;
  double start = Platform::Time::time();
  trail.ActivateTrail();
  // Stopping at once leaves a single copy, whose fade has to go on without the trail.
  trail.DeactivateTrail();
  EXPECT_FALSE(trail.isInTrails);
  auto& copy = trail.renders[0];
  EXPECT_FLOAT_EQ(Fade(copy), 0.675f);
  // Equal samples collapse in the set, leaving one entry for each level the fade passes through.
  std::set<float> values;
  double below = -1;
  while (Platform::Time::time() - start < 1) {
    s.scene.driver.Step();
    values.insert(Fade(copy));
    if (below < 0 && Fade(copy) < 0) below = Platform::Time::time() - start;
  }
  // The levels are 0.675, 0.575 and so on down to 0.075 and -0.025. The loop runs on for a full
  // second, so a fade that failed to stop below zero would add a ninth.
  EXPECT_EQ(values.size(), 8u) << "0.675 and seven steps of 0.1";
  EXPECT_NEAR(*values.begin(), 0.675f - 0.7f, 1e-5f);
  // Seven steps in 0.35 seconds is one every 0.05. Steps are seen at frame ends, so up to two
  // frames of delay are allowed.
  EXPECT_GE(below, 0.35 - 1e-6);
  EXPECT_LT(below, 0.35 + 2 * s.scene.driver.frameLength());
  EXPECT_FLOAT_EQ(Fade(trail.renders[1]), 0) << "the trail stopped before its second copy";
}

TEST(StateHandlers, TheGliderSoundPlaysOnlyForThePlayersGlideState) {
  FormScene s({SuperHeroType::Batman}, true);
  s.scene.course.Road(400);
  s.Start(SuperHeroType::Batman);
  auto glider = std::make_shared<Platform::AudioClip>("Glider", 1.0f);
  s.scene.sound->batmanGliderAudioClip = glider;
  Platform::AudioSource& running = *s.scene.sound->superHeroRunningAudioSource;
  auto batmanRun = s.scene.sound->superHeroSoundDatas[static_cast<std::size_t>(SuperHeroType::Batman)].runningAudioClip;
  Platform::Animator& players = s.Anim();
  Platform::Animator& rivals = *s.scene.Animator(*s.scene.rivals[0]);
  Platform::AnimatorStateInfo info;
  // A handler acts when both conditions hold: the animator is the player's and the tag is the
  // glide. The second and third cases each break one of them.
  struct Case {
    Platform::Animator* animator;
    AnimationStates tag;
    bool plays;
  } cases[] = {{&players, AnimationStates::BatmanGlide, true},
               {&rivals, AnimationStates::BatmanGlide, false},
               {&players, AnimationStates::SuperHeroFalling, false}};
  for (const Case& c : cases) {
    running.SetClip(batmanRun);
    SuperHeroesStateMachineBehaviour handler;
    handler.animationStates = c.tag;
    handler.OnStateEnter(*c.animator, info, 0);
    EXPECT_EQ(running.clip() == glider, c.plays) << EnumName(c.tag);
    // The clip is cleared first, so finding the running sound afterwards proves that leaving the
    // state put it back, and in the other cases that the handler left the source alone.
    running.SetClip(nullptr);
    handler.OnStateExit(*c.animator, info, 0);
    EXPECT_EQ(running.clip() == batmanRun, c.plays) << "leaving the glide brings back the running sound";
  }
}

TEST(StateHandlers, RidingStartsTheDolphinsSwimAndTheSharkSound) {
  FormScene s({SuperHeroType::Aquaman});
  s.scene.course.Road(20);
  s.scene.course.Water(PlatformType::BrokenBridge, 40);
  s.Start(SuperHeroType::Aquaman);
  auto shark = std::make_shared<Platform::AudioClip>("Shark", 1.0f);
  s.scene.sound->sharkSwimming = shark;
  auto& aquaman = s.Form<AquamanController>(SuperHeroType::Aquaman);
  auto* dolphin = aquaman.aquamanDolphin->GetComponent<Platform::Animator>();
  ASSERT_TRUE(s.RunUntil([&] { return s.Anim().GetCurrentAnimatorStateInfo(0).IsName("Dolphin Ride"); }, 3));
  // The dolphin has its own animator, so one more frame passes for a state started from the
  // rider's animator to show there.
  s.scene.driver.Step();
  EXPECT_TRUE(dolphin->GetCurrentAnimatorStateInfo(0).IsName(AquaManRidingBehaviour::kDolphinState));
  EXPECT_EQ(s.scene.sound->superHeroRunningAudioSource->clip(), shark);
}

TEST(StateHandlers, IronmansStrikeRushesTheRacerForHalfASecond) {
  FormScene s({SuperHeroType::Ironman});
  s.scene.course.Road(400);
  s.Start(SuperHeroType::Ironman);
  s.Run(0.3);
  s.Anim().SetTrigger("attackTrigger");
  ASSERT_TRUE(s.RunUntil([&] { return s.player().targetSpeed == 27; }, 1));
  // The current speed is already 27 in the frame where the target is, so the rush skips the usual
  // acceleration.
  EXPECT_EQ(s.player().currentSpeed, 27);
  double rushed = Platform::Time::time();
  ASSERT_TRUE(s.RunUntil([&] { return s.player().targetSpeed == 12; }, 1));
  // The time is taken between the frames in which the target speed changes, hence the tolerance of
  // 0.05, about three frames.
  EXPECT_NEAR(Platform::Time::time() - rushed, 0.5, 0.05);
}

TEST(StateHandlers, TheLadderStateHandsTheModelsRiseToTheClimbAndResetsItAfter) {
  FormScene s({SuperHeroType::Boy});
  s.scene.course.Road(20);
  s.course.LadderBuilding(8, 20, 15);
  s.Start(SuperHeroType::Boy);
  float rise = 0;
  ASSERT_TRUE(s.RunUntil(
      [&] {
        // The highest value is kept because yValue may already be reset when the racer arrives at
        // the top.
        rise = std::max(rise, s.Anim().GetFloat("yValue"));
        return s.y() > 8;
      },
      10));
  EXPECT_GT(rise, 0) << "the climbing clip's rise reached yValue";
  s.Run(1);
  // An offset left on the model would shift it away from its racer for the rest of the race.
  EXPECT_EQ(s.Anim().transform().localPosition(), Vector3::Zero());
}

TEST(CharacterIdleHandler, PicksAWholeIdleIndexBelowTheCountAndNoneWithoutIdles) {
  Tests::ShippedContent();
  Platform::Engine engine;
  std::vector<Platform::ContentError> errors;
  auto controller = Platform::AnimatorController::Load(Tests::ShippedContent(), "Boy", errors);
  ASSERT_TRUE(controller);
  for (int count : {4, 0}) {
    GameObject* model = engine.CreateObject("Idle");
    // The handler starts working on activation, so the controller, the count and the starting
    // index are set while the model is inactive.
    model->SetActive(false);
    auto* animator = model->AddComponent<Platform::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // 7 lies outside the range 0..3, so it shows whether an index was written at all.
    animator->SetFloat("IdleIndex", 7);
    auto* idle = model->AddComponent<CharacterIdleHandler>();
    idle->maximumIdleAnims = static_cast<std::uint8_t>(count);
    model->SetActive(true);
    std::set<float> seen;
    for (int i = 0; i < 60; ++i) {
      // The value is read before the first IdleComplete. With four idles 7 must not appear in the
      // set, so activation has to pick an index by itself; with none, 7 must survive all the
      // calls.
      seen.insert(animator->GetFloat("IdleIndex"));
      idle->IdleComplete();
    }
    if (count == 0) {
      EXPECT_EQ(seen, std::set<float>{7});
    } else {
      // If the four indexes are equally likely, the chance that 60 picks miss one of them is about
      // one in ten million.
      EXPECT_EQ(seen, (std::set<float>{0, 1, 2, 3}));
    }
  }
}

TEST(SetIk, HoldingPutsBothHandsOnTheirNodesAtFullWeight) {
  Platform::Engine engine;
  GameObject* model = engine.CreateObject("Model");
  auto* animator = model->AddComponent<Platform::Animator>();
  GameObject* left = engine.CreateObject("Left");
  GameObject* right = engine.CreateObject("Right");
  left->transform().SetPosition({-1, 2, 3});
  right->transform().SetPosition({1, 2, 3});
  auto* ik = model->AddComponent<SetIk>();
  // Adding the component is enough to register it as the shared PlayerIk.
  EXPECT_EQ(SetIk::PlayerIk, ik);
  ik->leftHandIk = &left->transform();
  ik->rightHandIk = &right->transform();
  ik->isHolding = true;
  ik->OnAnimatorIK(0);
  EXPECT_EQ(animator->GetIKPosition(Platform::AvatarIKGoal::LeftHand), left->transform().position());
  EXPECT_EQ(animator->GetIKPosition(Platform::AvatarIKGoal::RightHand), right->transform().position());
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(Platform::AvatarIKGoal::RightHand), 1);
  EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(Platform::AvatarIKGoal::LeftHand), 1);
  // Releasing must bring the weights back to 0, or the hands would stay pulled to the nodes.
  ik->isHolding = false;
  ik->OnAnimatorIK(0);
  for (auto goal : {Platform::AvatarIKGoal::LeftHand, Platform::AvatarIKGoal::RightHand}) {
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(goal), 0);
    EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(goal), 0);
  }
}

TEST(FormObstacles, ABarrierBreaksOnceAfterItsDelayAndOnlyThePlayersBreakIsHeard) {
  for (bool isPlayer : {true, false}) {
    FormScene s({SuperHeroType::Hulk});
    s.scene.course.Road(20);
    FormCourse::Piece piece = s.course.Smashable(PlatformType::Concrete_Wall, "Destroyables");
    s.scene.Build();
    auto* barrier = piece.obstacle->GetComponent<ObstacleDestroyer>();
    barrier->soundType = SoundType::EnemyHit;
    int calls = 0;
    barrier->onDestroyCall.AddListener([&] { ++calls; });
    barrier->DestroyObstacle(isPlayer);
    // The second call comes while the first is still waiting out its delay, and it must not start
    // another break; the listener count below shows that.
    barrier->DestroyObstacle(isPlayer);
    s.Run(0.25);
    EXPECT_TRUE(barrier->targetArt->activeSelf()) << "not before its delay";
    // The checks at 0.25 and 0.35 seconds place the break between those two times.
    s.Run(0.1);
    EXPECT_FALSE(barrier->targetArt->activeSelf());
    EXPECT_FALSE(piece.obstacle->GetComponent<Platform::BoxCollider>()->enabled());
    EXPECT_EQ(calls, 1);
    Platform::AudioSource* hit = nullptr;
    for (auto& d : s.scene.sound->soundDatas)
      if (d.soundType == SoundType::EnemyHit) hit = d.audioSource.Get();
    // The barrier breaks in both runs, but its sound plays only when the player caused it.
    EXPECT_EQ(hit->isPlaying(), isPlayer);
  }
}

TEST(FormObstacles, BrokenPiecesFlyApartStopCollidingThenGo) {
  Platform::Engine engine;
  Platform::HeadlessDriver driver(engine);
  GameObject* broken = engine.CreateObject("Broken");
  broken->SetActive(false);
  auto* effect = broken->AddComponent<DestroyEffect>();
  // Refs turn false when their object is destroyed, so the last loop can test removed pieces,
  // which raw pointers would not allow.
  std::vector<Platform::Ref<GameObject>> pieces;
  for (float x : {-1.0f, 1.0f}) {
    GameObject* piece = engine.CreateObject("Piece", &broken->transform());
    piece->transform().SetPosition({x, 1, 0});
    auto* collider = piece->AddComponent<Platform::MeshCollider>();
    // Four corners and four triangles form a closed tetrahedron, the simplest solid a mesh can
    // describe.
    collider->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3});
    collider->SetConvex(true);
    effect->fracturedArt.emplace_back(piece->AddComponent<Platform::Rigidbody>());
    pieces.emplace_back(piece);
  }
  // Activation sets off the effect, so the pieces have to be in fracturedArt before it.
  broken->SetActive(true);
  driver.RunSeconds(0.1);
  for (auto& p : pieces) {
    Platform::Vector3 v = p->GetComponent<Platform::Rigidbody>()->velocity();
    EXPECT_GT(v.z, 0) << "knocked forwards";
    // The pieces start at x -1 and 1 around a centre at 0. The product is positive when speed and
    // position have the same sign, which means moving outwards.
    EXPECT_GT(v.x * p->transform().position().x, 0) << "and away from the centre";
  }
  // This makes 1.6 seconds since activation, when the pieces still exist but no longer collide;
  // after 2.6 they are gone.
  driver.RunSeconds(1.5);
  for (auto& p : pieces) EXPECT_FALSE(p->GetComponent<Platform::MeshCollider>()->enabled());
  driver.RunSeconds(1.0);
  for (auto& p : pieces) EXPECT_FALSE(p) << "removed";
}

TEST(FormObstacles, AGateBendsOpenInWholeStepsAfterItsDelayThenStopsBlocking) {
  FormScene s({SuperHeroType::Hulk});
  s.scene.course.Road(20);
  FormCourse::Piece piece = s.course.Smashable(PlatformType::Steel_Gates, "SteelGate");
  s.scene.Build();
  auto* gate = piece.obstacle->GetComponent<SteelGatesHandler>();
  int hidden = 0;
  gate->hideOnTrigger.AddListener([&] { ++hidden; });
  gate->DestroyObstacle(false);
  gate->DestroyObstacle(false);
  // Hiding does not wait for the delay, unlike the bending, and the second call must not repeat
  // it.
  EXPECT_EQ(hidden, 1) << "hidden at once, once";
  s.Run(0.28);
  EXPECT_FLOAT_EQ(gate->skinnedMeshRenderer->GetBlendShapeWeight(0), 0);
  std::vector<float> weights;
  // Forty frames are about 0.67 seconds, enough for the weight to go from 0 to 100. Each frame's
  // weight is kept so the whole movement can be checked, not just its end.
  for (int i = 0; i < 40; ++i) {
    s.scene.driver.Step();
    weights.push_back(gate->skinnedMeshRenderer->GetBlendShapeWeight(0));
  }
  EXPECT_FLOAT_EQ(weights.back(), 100);
  EXPECT_TRUE(std::is_sorted(weights.begin(), weights.end()));
  // The weight may skip numbers between frames but never holds a fraction, and the sorted check
  // above rules out any step back.
  for (float w : weights) EXPECT_FLOAT_EQ(w, std::floor(w));
  EXPECT_FALSE(piece.obstacle->GetComponent<Platform::BoxCollider>()->enabled());
}

TEST(FormObstacles, IceGrowsAndFadesInOverItsDurationOnce) {
  FormScene s({SuperHeroType::Iceman});
  s.scene.course.Road(20);
  FormCourse::Piece piece = s.course.Challenge(PlatformType::Wood_Rubble_On_Fire, BehaviorType::Running);
  SetIce* ice = s.course.IcePatch(piece, piece.face + 5);
  s.scene.Build();
  ice->Freeze();
  s.Run(0.25);
  // Size and opacity are both at one half after 0.25 seconds, which gives a duration of about 0.5;
  // at 0.6 the ice is at full size.
  EXPECT_NEAR(ice->scale->localScale().x, 0.5f, 0.05f);
  EXPECT_NEAR(ice->render->material().color().a, 0.5f, 0.05f);
  s.Run(0.35);
  EXPECT_FLOAT_EQ(ice->scale->localScale().x, 1);
  // The size is set to zero so that a second freeze would be visible: 0.2 seconds of growth would
  // bring it to about 0.4.
  ice->scale->SetLocalScale(Vector3::Zero());
  ice->Freeze();
  s.Run(0.2);
  EXPECT_FLOAT_EQ(ice->scale->localScale().x, 0) << "only once";
}

}  // namespace
