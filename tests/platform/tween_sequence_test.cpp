/*
 * Builds tween sequences on a headless engine and checks where their parts fall in time, and what
 * looping, pausing, restarting, killing and nesting do to values and callbacks. The fixture's box
 * is the shared target: tweens write its position and scale while the driver steps 1/60 s frames,
 * and the tests read them back. A sequence takes its parts before it first runs, since its
 * timeline is fixed from then on.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

using namespace Platform;

namespace {

// Length of one driver step, and so the most by which an event may come after its planned time.
constexpr double kFrame = 1.0 / 60;

struct SequenceTest : ::testing::Test {
  Engine engine;
  HeadlessDriver driver{engine};
  Transform& t = GameObject::Create("Box")->transform();
  float x() const { return t.localPosition().x; }
  // A linear move of the box's x, 0 to `to`.
  Tween MoveX(float to, float seconds) { return Tweens::DOLocalMoveX(t, to, seconds).SetEase(Ease::Linear); }
};

TEST_F(SequenceTest, TimelinePlacesEveryPartWhereItWasPut) {
  std::map<std::string, double> at;
  // The returned callback copies the name because the parameter is gone by the time it runs.
  // emplace keeps the first time if a mark fires twice.
  auto mark = [&](std::string name) { return [&at, name] { at.emplace(name, Time::time()); }; };
  // The setter does nothing; the tween only takes up time and reports its start.
  auto part = [&](float seconds, std::string name) { return Tweens::DOValue(0, 1, seconds, [](float) {}).OnStart(mark(name)); };
  // PrependInterval comes after the other parts and moves all of them by 0.2 s, including D, whose
  // place at 0.1 was given earlier. Join starts B together with A rather than after it.
  Tweens::NewSequence()
      .AppendCallback(mark("first callback"))
      .Append(part(0.5f, "A"))
      .Join(part(0.2f, "B joins A"))
      .AppendInterval(0.3f)
      .AppendCallback(mark("callback after the interval"))
      .Append(part(0.25f, "C after its own delay").SetDelay(0.1f))
      .Insert(0.1f, part(0.1f, "D inserted"))
      .PrependInterval(0.2f)
      .SetDelay(0.5f)
      .OnComplete(mark("complete"));
  driver.RunSeconds(3);

  // Sequence delay 0.5 + prepended 0.2, then: A, B and the first callback at 0, D at 0.1,
  // the second callback at 0.8, C at 0.8 + 0.1; the content ends at 0.8 + 0.35.
  const std::map<std::string, double> expected = {
      {"first callback", 0.7},    {"A", 0.7}, {"B joins A", 0.7}, {"D inserted", 0.8}, {"callback after the interval", 1.5},
      {"C after its own delay", 1.6}, {"complete", 1.85},
  };
  for (auto& [name, when] : expected) {
    // Must come before at[name], which would add a missing name with time 0 and spoil the size
    // check below.
    ASSERT_TRUE(at.count(name)) << name;
    EXPECT_GE(at[name], when - 1e-6) << name;
    EXPECT_LT(at[name], when + kFrame) << name << ": on the first frame at or after its time";
  }
  EXPECT_EQ(at.size(), expected.size());
}

TEST_F(SequenceTest, PausedThenRestartedReplaysFromTheStartWithItsDelay) {
  // The reward arrow: an endless back-and-forth sweep, frozen and later restarted.
  struct Case {
    const char* loopsOn;
    bool loopTheTween;
  };
  // The endless loop may sit on the sequence or on its only tween, and both must look the same
  // from outside.
  for (const Case& c : {Case{"the sequence", false}, Case{"the tween inside it", true}}) {
    t.SetLocalPosition({400, 0, 0});
    Tween sweep = Tweens::DOLocalMoveX(t, -400, 1).SetEase(Ease::InOutQuad);
    if (c.loopTheTween) sweep.SetLoops(-1, LoopType::Yoyo);
    Sequence seq = Tweens::NewSequence().SetDelay(0.5f).Append(sweep);
    if (!c.loopTheTween) seq.SetLoops(-1, LoopType::Yoyo);

    // 0.5 s of delay, 1 s from 400 to -400, then 0.5 s back: the midpoint of a symmetric ease, so
    // x is 0.
    driver.RunSeconds(2);  // the delay, one sweep and half of the way back
    EXPECT_NEAR(x(), 0, 0.1f) << c.loopsOn;
    seq.Pause();
    float frozen = x();
    driver.RunSeconds(1);
    EXPECT_EQ(x(), frozen) << c.loopsOn;
    EXPECT_FALSE(seq.IsPlaying());

    seq.Restart();
    // The start value is back at once, before any frame runs and before the delay is over.
    EXPECT_EQ(x(), 400.0f) << c.loopsOn;
    EXPECT_TRUE(seq.IsPlaying());
    // 29 frames are 0.483 s, still inside the delay; the 31 after them bring the total to 1 s.
    driver.RunFrames(29);
    EXPECT_EQ(x(), 400.0f) << c.loopsOn << ": waits its delay again";
    driver.RunFrames(31);  // 0.5 s into the first sweep
    EXPECT_NEAR(x(), 0, 0.1f) << c.loopsOn;
    // The loop has no end and the next case uses the same box, so a sweep left alive would go on
    // writing its x.
    seq.Kill();
  }
}

TEST_F(SequenceTest, LoopsReplayTheTimelineAndItsCallbacks) {
  struct Case {
    int loops;
    LoopType type;
    int passes;  // forward runs through the timeline
    float final;
  };
  // Callbacks fire on forward passes only. Three yoyo loops go forward, back and forward: two
  // passes, ending at 1. Two loops go forward and back: one pass, ending at 0.
  const Case cases[] = {
      {3, LoopType::Restart, 3, 1}, {3, LoopType::Yoyo, 2, 1}, {2, LoopType::Yoyo, 1, 0}, {1, LoopType::Yoyo, 1, 1},
  };
  for (const Case& c : cases) {
    t.SetLocalPosition(Vector3::Zero());
    int begins = 0, ends = 0, moves = 0, completions = 0;
    Tweens::NewSequence()
        .AppendCallback([&] { ++begins; })
        .Append(MoveX(1, 0.25f).OnComplete([&] { ++moves; }))
        .AppendCallback([&] { ++ends; })
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { ++completions; });
    driver.RunSeconds(2);
    std::string what = std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart");
    EXPECT_EQ(begins, c.passes) << what;
    EXPECT_EQ(ends, c.passes) << what;
    EXPECT_EQ(moves, c.passes) << what;
    EXPECT_EQ(completions, 1) << what;
    EXPECT_EQ(x(), c.final) << what;
  }
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRestAtOnce) {
  int moves = 0, callbacks = 0, completions = 0;
  Sequence seq = Tweens::NewSequence()
                     .Append(MoveX(2, 1).OnComplete([&] { ++moves; }))
                     .AppendCallback([&] { ++callbacks; })
                     .Append(Tweens::DOScale(t, 3, 1))
                     .OnComplete([&] { ++completions; });
  driver.RunSeconds(0.5);
  // At 0.5 s the first move is halfway and the scale has not begun. Kill(true) still applies every
  // end value and fires each pending callback once.
  seq.Kill(true);
  EXPECT_EQ(x(), 2.0f);
  EXPECT_EQ(t.localScale(), (Vector3{3, 3, 3}));
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(completions, 1);
  driver.RunSeconds(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, SequencesNestAndEmptyOnesCompleteAtOnce) {
  Sequence inner = Tweens::NewSequence().Append(MoveX(1, 0.5f)).Append(MoveX(2, 0.5f));
  int completions = 0, emptyCompletions = 0;
  Tweens::NewSequence().Append(inner).Append(Tweens::DOScale(t, 2, 0.5f)).OnComplete([&] { ++completions; });
  Tweens::NewSequence().OnComplete([&] { ++emptyCompletions; });
  driver.RunFrames(1);
  EXPECT_EQ(emptyCompletions, 1);
  // With the frame before, this makes 45. The inner sequence is halfway through its second move,
  // from 1 to 2, and the outer scale must wait for all of its 1 s.
  driver.RunFrames(44);  // 0.75 s
  EXPECT_NEAR(x(), 1.5f, 1e-3f);
  EXPECT_EQ(t.localScale(), Vector3::One());
  driver.RunSeconds(1);
  EXPECT_EQ(x(), 2.0f);
  EXPECT_EQ(t.localScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(emptyCompletions, 1);
}

TEST_F(SequenceTest, MisuseIsRefusedWithAWarningAndChangesNothing) {
  CaptureSink log;
  Tween running = Tweens::DOLocalMoveY(t, 1, 0.5f);
  // This frame starts the tween, and that is what makes the Append below refuse it.
  driver.RunFrames(1);
  Sequence late = Tweens::NewSequence().Append(running);  // started already: stays on its own
  EXPECT_TRUE(log.Contains("it has started already"));

  Tween child = MoveX(5, 0.5f);
  Sequence owner = Tweens::NewSequence().Append(child);
  Tweens::NewSequence().Append(child);
  EXPECT_TRUE(log.Contains("it is in a sequence already"));
  child.SetDelay(3);
  child.Pause();
  // SetDelay and Pause each warn once, since the owning sequence controls the timing of its child.
  EXPECT_EQ(log.Count("inside a sequence does nothing"), 2u);

  // The owner's first frame closes its timeline to further parts.
  driver.RunFrames(1);
  owner.Append(Tweens::DOLocalMoveZ(t, 9, 1));  // refused: it plays on its own instead
  EXPECT_TRUE(log.Contains("timeline is fixed"));
  driver.RunSeconds(1.5);
  EXPECT_EQ(x(), 5.0f);  // the owner ran its one tween, undelayed and unpaused
  EXPECT_EQ(t.localPosition().y, 1.0f);
  EXPECT_EQ(t.localPosition().z, 9.0f);
  EXPECT_FALSE(owner.IsActive());
  EXPECT_FALSE(late.IsActive());  // completed empty
  // Refused tweens and the sequences left empty must finish and be released too, not just the
  // owner.
  EXPECT_EQ(TweenSystem::Of(engine).activeCount(), 0u);
}

TEST_F(SequenceTest, RestartPutsSharedValuesBackToTheFirstStepsStart) {
  t.SetLocalScale(Vector3::Zero());
  Sequence pop = Tweens::NewSequence().Append(Tweens::DOScale(t, 1.2f, 0.5f)).Append(Tweens::DOScale(t, 1, 0.1f));
  // The second scale is halfway from 1.2 to 1. Both steps write the same property, so the first
  // step's start must win on restart; putting back the second one's start last would leave 1.2.
  driver.RunSeconds(0.55);
  pop.Restart();
  EXPECT_EQ(t.localScale(), Vector3::Zero());
  driver.RunSeconds(1);
  EXPECT_EQ(t.localScale(), Vector3::One());
}

TEST_F(SequenceTest, YoyoBackToTheStartRestoresEveryPropertyExactly) {
  t.SetLocalScale({0.7f, 0.7f, 0.7f});
  Tweens::NewSequence().Append(MoveX(3, 0.5f)).Append(Tweens::DOScale(t, 0.1f, 0.5f)).SetLoops(2, LoopType::Yoyo);
  // The move is done and the shrink is halfway. The two passes take 2 s together, so the next run
  // goes well past the end.
  driver.RunSeconds(0.75);
  EXPECT_EQ(x(), 3.0f);
  driver.RunSeconds(2);
  // Exact comparison: the way back must land on the stored start values, with no rounding left
  // over.
  EXPECT_EQ(x(), 0.0f);
  EXPECT_EQ(t.localScale(), (Vector3{0.7f, 0.7f, 0.7f}));
}

TEST_F(SequenceTest, CallbackMayRestartItsOwnSequence) {
  // Declared before it is built, because the callback captures it by reference and needs the
  // finished sequence when it runs.
  Sequence seq;
  int restarts = 0, completions = 0;
  float secondStartsFrom = -1;
  double completedAt = -1;
  // The callback restarts only when the old count is 0, so the replay gets past it and the count
  // ends at 2. The second move therefore starts once, from 1, and completion comes at 0.2 + 0.2 +
  // 0.2 = 0.6 s.
  seq = Tweens::NewSequence()
            .Append(MoveX(1, 0.2f))
            .AppendCallback([&] { if (restarts++ == 0) seq.Restart(); })
            .Append(MoveX(2, 0.2f).OnStart([&] { secondStartsFrom = x(); }))
            .OnComplete([&] {
              ++completions;
              completedAt = Time::time();
            });
  driver.RunSeconds(0.25);
  // The move covers 1 unit in 0.2 s, which is 5 per second, so x is 0.25.
  EXPECT_NEAR(x(), 0.05f * 5, 1e-3f);  // back at the start at 0.2 s, 0.05 s into the replay
  driver.RunSeconds(1);
  EXPECT_EQ(secondStartsFrom, 1.0f);
  EXPECT_EQ(x(), 2.0f);
  EXPECT_EQ(restarts, 2);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(completedAt, 0.6, 1e-6);
}

}  // namespace
