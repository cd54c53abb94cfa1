// The obstacles and hazards of the course: bombs, tanks, breakables, henchmen, quicksand,
// ice and props.
#include <gtest/gtest.h>

#include "game/GameComponents.h"
#include "game/level/BombHandler.h"
#include "game/level/DragEnemy.h"
#include "game/level/ObstacleDestroyer.h"
#include "game/level/PropTrigger.h"
#include "game/level/QuickSandMovementHandler.h"
#include "game/level/SetIce.h"
#include "game/level/TankAiHandler.h"
#include "game/presentation/HapticsManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Services.h"
#include "support/RaceScene.h"

namespace {

using Platform::Vector3;
using TX::Structure::SuperHeroController;

struct RecordingVibration : Platform::Vibration {
  std::vector<int> calls;
  void Vibrate(int milliseconds) override { calls.push_back(milliseconds); }
};

// A bare player racer (no forms), registered as the player when it wakes.
SuperHeroController* MakePlayer(Platform::Engine& engine) {
  Platform::GameObject* g = engine.CreateObject("Player");
  // Kept inactive until isPlayer is set, because the racer registers itself as the player on
  // waking and must find the flag already true.
  g->SetActive(false);
  auto* player = g->AddComponent<SuperHeroController>();
  player->isPlayer = true;
  g->SetActive(true);
  return player;
}

struct Obstacles : ::testing::Test {
  Obstacles() { RegisterGameComponents(); }
  Platform::Engine engine;
  // Built from engine, so it has to be declared after it: members are initialised in declaration
  // order.
  Platform::HeadlessDriver driver{engine};

  // A bare player racer: its speed is what the test sets.
  SuperHeroController* Player(float z, float speed) {
    Platform::GameObject* g = engine.CreateObject("Player");
    g->SetActive(false);
    auto* racer = g->AddComponent<SuperHeroController>();
    racer->isPlayer = true;
    g->SetActive(true);
    g->transform().SetPosition({0, 0, z});
    racer->speed = speed;
    return racer;
  }
  Platform::GameObject* Object(const char* name, Platform::GameObject* parent = nullptr) {
    return engine.CreateObject(name, parent ? &parent->transform() : nullptr);
  }
};

TEST_F(Obstacles, ABombGoesOffWhenThePlayerWouldReachItInTime) {
  struct Case {
    float ahead;
    int points;  // visual points the bomb has
    int seen;    // of which the camera saw
    bool goesOff;
  } cases[] = {{50, 1, 1, true}, {100, 1, 1, false}, {30, 2, 1, false}, {30, 2, 2, true}};
  // At speed 40 a bomb 50 units ahead is 1.25 s away and goes off, while one 100 ahead is 2.5 s
  // away and does not. At 30 ahead, 0.75 s away, time is no obstacle, so the last two cases
  // isolate the other condition: all visual points must have been seen.
  for (const Case& c : cases) {
    // Each case has its own engine, so the registered player and the bomb's state start fresh.
    Platform::Engine e;
    Platform::HeadlessDriver d{e};
    SuperHeroController* player = MakePlayer(e);
    player->speed = 40;
    Platform::GameObject* b = e.CreateObject("Bomb");
    b->transform().SetPosition({0, 0, c.ahead});
    auto* bomb = b->AddComponent<BombHandler>();
    bomb->totalVisualPoints = c.points;
    int detections = 0, ended = 0;
    bomb->OnDetection.AddListener([&] { ++detections; });
    bomb->OnAnimEnded.AddListener([&] { ++ended; });
    d.Step();
    // Set again after the first frame, so the bomb is judged at speed 40 whatever that frame did
    // to it.
    player->speed = 40;
    for (int i = 0; i < c.seen; ++i) bomb->Visible();
    d.RunFrames(3);
    EXPECT_EQ(detections, c.goesOff ? 1 : 0) << c.ahead << " " << c.seen << "/" << c.points;
    d.RunSeconds(1.6);
    EXPECT_EQ(ended, detections) << "the end follows 1.55 s later";
    // In the case with one of two points seen, this call supplies the second point, so a first
    // detection may happen only now. That is why the check below allows one at most instead of
    // repeating the expected count.
    bomb->Visible();
    d.RunFrames(3);
    EXPECT_LE(detections, 1) << "once only";
  }
}

TEST_F(Obstacles, TheTankSwingsItsTurretAndFiresFromItsPool) {
  Platform::Prefab shell("Shell", [](Platform::GameObject& root) {
    root.AddComponent<Platform::SphereCollider>();
    // Without gravity a fired shell keeps to the muzzle's direction instead of dropping.
    root.AddComponent<Platform::Rigidbody>()->SetUseGravity(false);
  });
  Platform::GameObject* t = Object("Tank");
  auto* tank = t->AddComponent<TankAiHandler>();
  tank->turret = &Object("Turret", t)->transform();
  tank->bomb = &Object("Muzzle", t)->transform();
  tank->projectileTemplate = &shell;
  driver.Step();
  EXPECT_EQ(tank->bombPool.size(), 10u);
  float lo = 0, hi = 0, previous = tank->turretRotation;
  bool turnedBack = false;
  // 120 frames are 2 s at 60 frames a second. A full swing from -8 to 8 is 16 degrees, or 0.8 s at
  // 20 degrees a second, so the time is enough to reach a limit and turn back.
  for (int i = 0; i < 120; ++i) {
    driver.Step();
    lo = std::min(lo, tank->turretRotation);
    hi = std::max(hi, tank->turretRotation);
    EXPECT_LE(std::fabs(tank->turretRotation - previous), 20.0f / 60 + 1e-4f) << "20 degrees a second";
    turnedBack = turnedBack || tank->turretRotation > previous;
    previous = tank->turretRotation;
  }
  // Equality, not just a bound: the turret stops exactly at its limit and does not overshoot by
  // part of a frame's step.
  EXPECT_FLOAT_EQ(lo, -8);
  EXPECT_TRUE(turnedBack);
  EXPECT_LE(hi, 8);
  // Euler angles are read back in the range 0 to 360, so a turretRotation of -5 appears as 355.
  EXPECT_NEAR(tank->turret->localEulerAngles().y, tank->turretRotation < 0 ? tank->turretRotation + 360 : tank->turretRotation, 1e-3f);
  // 2 s in: one shell in flight along the muzzle's forward.
  int flying = 0;
  // Resting shells stay inactive in the pool, so counting the active ones counts those in flight.
  for (const auto& s : tank->bombPool) flying += s->activeSelf();
  EXPECT_EQ(flying, 1);
  driver.RunSeconds(3.5);
  flying = 0;
  for (const auto& s : tank->bombPool) flying += s->activeSelf();
  // About 5.5 s in, a shell that was flying at 2 s has been back since 5 s at the latest, so the
  // one counted here is a later shot.
  EXPECT_EQ(flying, 1) << "each shell is taken back 3 s after it was fired";
}

TEST_F(Obstacles, OnlyThePlayersBreakPlaysFeedback) {
  RecordingVibration vibration;
  Platform::Services::Set<Platform::Vibration>(&vibration);
  auto* ui = Object("UI")->AddComponent<UIManager>();
  ui->HapticsAllowed = true;
  Object("Haptics")->AddComponent<HapticsManager>();
  driver.Step();
  // The computer racer's break comes first because the recorder keeps its calls across both
  // rounds: it must still be empty after the first and hold one call after the second.
  for (bool isPlayer : {false, true}) {
    Platform::GameObject* o = Object("Wreck");
    auto* box = o->AddComponent<Platform::BoxCollider>();
    auto* obstacle = o->AddComponent<ObstacleDestroyer>();
    obstacle->targetArt = Object("Art", o);
    int calls = 0;
    obstacle->onDestroyCall.AddListener([&] { ++calls; });
    obstacle->DestroyObstacle(isPlayer);
    // The repeated call must change nothing, neither a second callback nor a second vibration.
    obstacle->DestroyObstacle(isPlayer);
    // Intact after 0.2 s and broken after 0.4 s, so the delay lies between the two.
    driver.RunSeconds(0.2);
    EXPECT_TRUE(obstacle->targetArt->activeSelf()) << "breaks after its delay";
    driver.RunSeconds(0.2);
    EXPECT_FALSE(obstacle->targetArt->activeSelf());
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(vibration.calls.size(), isPlayer ? 1u : 0u);
  }
  Platform::Services::Set<Platform::Vibration>(nullptr);
}

TEST_F(Obstacles, AHenchmanReactsLosesItsBodyAndGoes) {
  Object("UI")->AddComponent<UIManager>();
  Platform::GameObject* h = Object("Henchman");
  auto* enemy = h->AddComponent<DragEnemy>();
  enemy->enemy = &Object("Body", h)->transform();
  enemy->stunnedStars = Object("Stars", h);
  // Lets the initial switching-off of the stars at 0.5 s pass, so it cannot be mixed up with the
  // effects of the hit.
  driver.RunSeconds(1);
  EXPECT_FALSE(enemy->stunnedStars->activeSelf()) << "off 0.5 s after the first frame";
  // The 0.5 is the delay before the stars appear. The body goes 1.5 s after that, at 2 s, and the
  // whole henchman another second later, at 3 s. The checks sit 0.05 s before and after each
  // change.
  enemy->GotHitByPlayer(0.5f, "hulkHitTriggerHenchman", true);
  struct Check {
    double at;
    bool stars, body, henchman;
  } checks[] = {{0.45, false, true, true}, {0.55, true, true, true}, {1.95, true, true, true},
                {2.05, true, false, true}, {2.95, true, false, true}, {3.05, true, false, false}};
  double now = 0;
  for (const Check& c : checks) {
    // The table holds times since the hit, so only the difference is run: from 0.45 to 0.55 that
    // is 0.1 s.
    driver.RunSeconds(c.at - now);
    now = c.at;
    EXPECT_EQ(enemy->stunnedStars->activeSelf(), c.stars) << c.at;
    EXPECT_EQ(enemy->enemy->gameObject().activeSelf(), c.body) << c.at;
    EXPECT_EQ(h->activeSelf(), c.henchman) << c.at;
  }
}

TEST_F(Obstacles, QuicksandIsPutBackOnlyByAFormThatCannotSink) {
  struct Case {
    SuperHeroType change;
    bool restored;
  } cases[] = {{SuperHeroType::Ironman, true}, {SuperHeroType::Tornadoman, true}, {SuperHeroType::Flash, false}};
  for (const Case& c : cases) {
    Platform::Engine e;
    Platform::HeadlessDriver d{e};
    SuperHeroController* player = MakePlayer(e);
    auto* sand = e.CreateObject("Sand")->AddComponent<QuickSandMovementHandler>();
    d.Step();
    sand->CallMovingDownward();
    d.RunSeconds(1);
    EXPECT_NEAR(sand->transform().position().y, -3, 0.1f) << "3 units a second";
    // The event is raised directly, so the player needs no forms of its own.
    player->UpdateSuperHeroEvent.Invoke(c.change);
    EXPECT_EQ(sand->transform().position().y == 0, c.restored) << EnumName(c.change);
    // Ironman would restore the sand if it came first. After Flash it must not, which shows that
    // the first change ends the listening whatever its form.
    player->UpdateSuperHeroEvent.Invoke(SuperHeroType::Ironman);
    EXPECT_EQ(sand->transform().position().y == 0, c.restored) << "it no longer listens after the first change";
    // Eleven seconds at 3 units a second would sink the sand 33 units, so it is the floor at -10.5
    // that stops it. A restored sand must stay at 0 all this time.
    d.RunSeconds(10);
    EXPECT_GE(sand->transform().position().y, c.restored ? 0 : -10.5f - 0.1f) << "never below its floor";
    if (c.restored) {
      sand->CallMovingDownward();
      EXPECT_TRUE(sand->_isTriggered) << "re-armed";
    }
  }
}

TEST_F(Obstacles, IceGrowsAndFadesInOverItsDuration) {
  Platform::GameObject* g = Object("Ice");
  Platform::GameObject* model = Object("Model", g);
  model->AddComponent<Platform::MeshRenderer>();
  auto* ice = g->AddComponent<SetIce>();
  ice->duration = 1;
  ice->Show();
  ice->Freeze();
  driver.RunSeconds(0.5);
  // Half the duration gives half the size and half the opacity. The tolerance of 0.05 covers about
  // three frames.
  EXPECT_NEAR(model->transform().localScale().x, 0.5f, 0.05f);
  EXPECT_NEAR(ice->render->material().color().a, 0.5f, 0.05f);
  // 1.2 s in total, past the duration of 1 s: the scale must end at exactly 1 and not grow on.
  driver.RunSeconds(0.7);
  EXPECT_EQ(model->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(Obstacles, PropsAppearAndDisappearAfterTheirTimers) {
  auto* props = Object("Props")->AddComponent<PropTrigger>();
  Platform::GameObject* pizza = Object("Pizza");
  PropData data;
  data.propType = PropType::Pizza;
  data.prop.emplace_back(pizza);
  data.propAppearingTimer = 0.5f;
  data.propDisappearingTimer = 1;
  props->propData.push_back(data);
  props->ShowProp(PropType::Pizza);
  // The object was created active, so showing a prop first hides it until its appearing timer has
  // run.
  EXPECT_FALSE(pizza->activeSelf());
  // propDataIndex holds the entry that is waiting to appear and returns to -1 once it has
  // appeared.
  EXPECT_EQ(props->propDataIndex, 0);
  driver.RunSeconds(0.6);
  EXPECT_TRUE(pizza->activeSelf());
  EXPECT_EQ(props->propDataIndex, -1);
  props->HideProp(PropType::Pizza);
  // Asked for while the pizza is waiting to disappear: an unknown type must not cancel or delay
  // that timer, so the pizza is still there after 0.9 s and gone after 1.1 s.
  props->ShowProp(PropType::Coffee);  // no entry of that type: nothing changes
  driver.RunSeconds(0.9);
  EXPECT_TRUE(pizza->activeSelf());
  driver.RunSeconds(0.2);
  EXPECT_FALSE(pizza->activeSelf());
  EXPECT_EQ(props->propData[0].propState, PropState::Off);
}

}  // namespace
