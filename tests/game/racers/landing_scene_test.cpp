// Height above ground: the falling cap, the near-ground band, leaving the ground and the
// landing trigger, also after a switch in mid-air.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/RaceScene.h"
#include "platform/core/Time.h"

using namespace TX::Structure;

namespace {

TEST(RacerFall, FallingSpeedIsHeldAtForty) {
  Tests::RaceScene scene({SuperHeroType::Boy});
  scene.course.Road(30);
  scene.course.Gap(400, 400);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  float slowest = 0;
  scene.EveryStep([&] { slowest = std::min(slowest, p.rb->velocity().y); });
  scene.driver.RunSeconds(7);
  EXPECT_GE(slowest, -SuperHeroController::kMaxFallSpeed - 1e-3f);
  EXPECT_LE(slowest, -SuperHeroController::kMaxFallSpeed + 0.01f) << "it did fall long enough to reach the cap";
  EXPECT_LT(p.transform().position().y, -100);
}

// The racer hovers at a chosen height over a long road (gravity off, so it stays there).
class Hover {
 public:
  explicit Hover(Tests::RaceScene& scene) : scene_(scene) {
    scene.course.Road(600);
    scene.Build();
    p_ = scene.player;
    scene.StartRace();
    scene.RunSteps(10);
    scene.EveryStep([this] { Sample(); });
  }
  // `height` is the distance the ray down measures (it starts 1 above the racer's feet).
  void At(float height) {
    p_->rb->SetUseGravity(false);
    scene_.Place(*p_, {0, height - 1, scene_.Z(*p_)});
  }
  void Sample() {
    ++step;
    if (p_->isGrounded) groundedSteps++;
    else airSteps++;
    if (wasArmed && !p_->canLand) landings.push_back(step);
    wasArmed = p_->canLand;
    Platform::Animator* a = scene_.Animator(*p_);
    if (!a) return;
    if (!a->GetBool(SuperHero::kIsGrounded)) animatorAirSteps++;
    bool inLanding = a->GetCurrentAnimatorStateInfo(0).IsName("Landing");
    if (inLanding && !wasLanding) ++landingStates;
    wasLanding = inLanding;
  }
  void Reset() {
    groundedSteps = airSteps = animatorAirSteps = landingStates = 0;
    landings.clear();
  }

  long step = 0;
  int groundedSteps = 0, airSteps = 0, animatorAirSteps = 0, landingStates = 0;
  std::vector<long> landings;  // steps at which the landing trigger fired
  bool wasArmed = false, wasLanding = false;

 private:
  Tests::RaceScene& scene_;
  SuperHeroController* p_ = nullptr;
};

TEST(RacerLanding, NineUnitsUpIsNearTheGroundAndKeepsGrounded) {
  Tests::RaceScene scene({SuperHeroType::Boy});
  Hover hover(scene);
  hover.At(9);
  hover.Reset();
  scene.RunSteps(100);
  EXPECT_EQ(hover.groundedSteps, 100);
  EXPECT_EQ(hover.animatorAirSteps, 100) << "the animation plays the near-ground state";
  EXPECT_TRUE(hover.landings.empty());
  EXPECT_FALSE(scene.Animator(*scene.player)->GetBool(SuperHero::kCanRun));
}

TEST(RacerLanding, TenAndAHalfUpLeavesTheGroundAndLandsOnceAfterTheLandingDuration) {
  Tests::RaceScene scene({SuperHeroType::Boy});
  Hover hover(scene);
  SuperHeroController& p = *scene.player;
  ASSERT_TRUE(p.isGrounded);
  hover.At(10.5f);
  hover.Reset();
  long left = hover.step;
  scene.RunSteps(200);
  EXPECT_EQ(hover.airSteps, 200);
  ASSERT_EQ(hover.landings.size(), 1u) << "the trigger fires once";
  float seconds = static_cast<float>(hover.landings[0] - left) * Platform::Time::fixedDeltaTime();
  EXPECT_GT(seconds, p.landingDuration);
  EXPECT_LE(seconds, p.landingDuration + 2 * Platform::Time::fixedDeltaTime());
  EXPECT_EQ(hover.landingStates, 1) << "the animation went into its landing state";
  EXPECT_FALSE(p.fallingAllow);

  // Back on the ground the landing is armed again.
  hover.At(1);
  scene.RunSteps(2);
  EXPECT_TRUE(p.isGrounded);
  EXPECT_TRUE(p.canLand);
  EXPECT_EQ(p.landingTimer, 0);
  EXPECT_TRUE(scene.Animator(p)->GetBool(SuperHero::kIsGrounded));
}

TEST(RacerLanding, ASwitchInMidAirFiresTheLandingAtTheNextInAirStep) {
  Tests::RaceScene scene({SuperHeroType::Boy, SuperHeroType::Spiderman});
  Hover hover(scene);
  SuperHeroController& p = *scene.player;
  hover.At(10.5f);
  scene.RunSteps(100);
  ASSERT_EQ(hover.landings.size(), 1u);
  ASSERT_FALSE(p.canLand);

  p.ChangeSuperHero(SuperHeroType::Spiderman);
  EXPECT_TRUE(p.canLand);
  EXPECT_EQ(p.landingTimer, p.landingDuration);
  EXPECT_TRUE(p.fallingAllow);
  hover.At(10.5f);  // the new form's set-up switched gravity back on
  hover.Reset();
  hover.wasArmed = p.canLand;
  // The step hook may run before the new form's step (it joined the steps when it woke).
  scene.RunSteps(2);
  EXPECT_EQ(hover.landings.size(), 1u) << "fired at once, not a landing duration later";
  EXPECT_FALSE(p.canLand);
  scene.RunSteps(100);
  EXPECT_EQ(hover.landings.size(), 1u) << "and only once";
}

TEST(RacerLanding, ASwitchOnTheGroundArmsNothing) {
  Tests::RaceScene scene({SuperHeroType::Boy, SuperHeroType::Spiderman});
  Hover hover(scene);
  SuperHeroController& p = *scene.player;
  ASSERT_TRUE(p.isGrounded);
  p.ChangeSuperHero(SuperHeroType::Spiderman);
  EXPECT_EQ(p.landingTimer, 0);
  hover.Reset();
  scene.RunSteps(20);
  EXPECT_TRUE(hover.landings.empty());
  EXPECT_EQ(hover.groundedSteps, 20);
}

}  // namespace
