/*
 * Runs coroutines and delayed calls on a headless engine, frame by frame, and checks when they
 * resume, how they nest and what ends them. The fixture gives each test its own engine, driver and
 * Runner; the Runner's routines write to its events and resumedAt, which the tests read after a
 * known number of frames. A started routine runs to its first wait at once, and what follows runs
 * only while the driver steps.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace Platform;

namespace {

struct Runner : Behaviour {
  std::vector<std::string> events;
  // Negative means not resumed yet, which the tests check with EXPECT_LT(resumedAt, 0).
  double resumedAt = -1;
  long resumedFrame = -1;
  Routine WaitGame(double s) {
    co_await WaitForSeconds(s);
    resumedAt = Time::time();
    resumedFrame = Time::frameCount();
  }
  Routine WaitReal(double s) {
    co_await WaitForSecondsRealtime(s);
    events.push_back("real");
  }
  Routine Inner() {
    events.push_back("inner-start");
    co_await NextFrame();
    events.push_back("inner-end");
  }
  Routine Outer() {
    events.push_back("outer-start");
    co_await Inner();
    events.push_back("outer-end");
  }
  Routine Forever() {
    // The loop below never ends, so this destructor can run only when the suspended coroutine
    // frame itself is destroyed. It writes through a pointer to events, so the Runner must still
    // exist then.
    struct Guard {
      std::vector<std::string>* e;
      ~Guard() { e->push_back("frame-destroyed"); }
    } guard{&events};
    for (;;) co_await NextFrame();
  }
  void Ping() { events.push_back("ping"); }
  // StartCoroutine("Forever") and Invoke("Ping") look up these strings, so both must be registered
  // before a test uses them.
  void Awake() override { RegisterCall("Ping", [this] { Ping(); }); RegisterRoutine("Forever", [this] { return Forever(); }); }
};

struct RoutineTest : ::testing::Test {
  Engine engine;
  // Members are built in this order: the driver holds the engine, and the Runner is created once
  // both exist.
  HeadlessDriver driver{engine};
  Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, GameTimeWaitResumesOnFirstFrameAtOrAfterIt) {
  runner->StartCoroutine(runner->WaitGame(0.75));
  // 44 frames of 1/60 s make 0.733 s, just short of the wait.
  driver.RunFrames(44);
  EXPECT_LT(runner->resumedAt, 0);
  driver.RunFrames(1);  // frame 45 ends at 0.75 s
  EXPECT_NEAR(runner->resumedAt, 0.75, 1e-6);
}

TEST_F(RoutineTest, GameTimeWaitHoldsAtTimeScaleZeroWhileRealTimeWaitGoesOn) {
  Time::SetTimeScale(0);
  runner->StartCoroutine(runner->WaitGame(0.75));
  runner->StartCoroutine(runner->WaitReal(0.5));
  // These two seconds count on the real clock only; game time stands still.
  driver.RunSeconds(2);
  EXPECT_LT(runner->resumedAt, 0);
  EXPECT_EQ(runner->events, std::vector<std::string>{"real"});
  Time::SetTimeScale(1);
  // About 48 frames, of which the wait needs 45. Resuming at 0.75 shows that the stopped time was
  // not counted.
  driver.RunSeconds(0.8);
  EXPECT_NEAR(runner->resumedAt, 0.75, 1e-6);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndInsideTheOuterOne) {
  runner->StartCoroutine(runner->Outer());
  EXPECT_EQ(runner->events, (std::vector<std::string>{"outer-start", "inner-start"}));
  // One frame is enough for both ends: when Inner finishes, Outer goes on in the same step.
  driver.Step();
  EXPECT_EQ(runner->events, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, DeactivatingOwnerStopsRoutinesAndDestroysFrames) {
  RoutineHandle h = runner->StartCoroutine("Forever");
  ASSERT_TRUE(h);
  driver.RunFrames(3);
  EXPECT_TRUE(runner->IsRunning(h));
  runner->gameObject().SetActive(false);
  driver.Step();
  EXPECT_FALSE(runner->IsRunning(h));
  EXPECT_EQ(runner->events.back(), "frame-destroyed");
  runner->gameObject().SetActive(true);
  driver.RunFrames(2);
  EXPECT_FALSE(runner->IsRunning(h));  // not restarted
}

TEST_F(RoutineTest, StopByNameAndByHandle) {
  RoutineHandle a = runner->StartCoroutine("Forever");
  RoutineHandle b = runner->StartCoroutine(runner->WaitGame(10));
  runner->StopCoroutine("Forever");
  driver.Step();
  EXPECT_FALSE(runner->IsRunning(a));
  EXPECT_TRUE(runner->IsRunning(b));
  runner->StopCoroutine(b);
  driver.Step();
  EXPECT_FALSE(runner->IsRunning(b));
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutine) {
  runner->gameObject().SetActive(false);
  EXPECT_FALSE(runner->StartCoroutine(runner->Forever()));
}

TEST_F(RoutineTest, GlobalRunnerOutlivesTheStarter) {
  bool done = false;
  // The flag is a parameter, not a capture, because parameters are copied into the coroutine frame
  // while captures stay in the lambda object.
  auto routine = [](bool* flag) -> Routine {
    co_await WaitForSeconds(0.5);
    *flag = true;
  };
  engine.RunGlobal(routine(&done));
  Platform::Destroy(&runner->gameObject());
  driver.RunSeconds(0.6);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, InvokeCallsByNameAfterDelayAndCanBeCancelled) {
  runner->Invoke("Ping", 0.5f);
  EXPECT_TRUE(runner->IsInvoking("Ping"));
  driver.RunSeconds(0.45);
  EXPECT_TRUE(runner->events.empty());
  driver.RunSeconds(0.1);
  EXPECT_EQ(runner->events, std::vector<std::string>{"ping"});
  EXPECT_FALSE(runner->IsInvoking("Ping"));

  runner->InvokeRepeating("Ping", 0.1f, 0.1f);
  // Pings at about 0.1, 0.2 and 0.3 s join the earlier one, making four.
  driver.RunSeconds(0.35);
  EXPECT_EQ(runner->events.size(), 4u);
  runner->CancelInvoke("Ping");
  driver.RunSeconds(1);
  EXPECT_EQ(runner->events.size(), 4u);
}

}  // namespace
