/*
 * Runs tweens frame by frame on a headless engine and checks where they put a transform or value
 * and which callbacks fire. A test builds a tween or sequence through Tweens, advances time with
 * the driver, then compares position, scale, counters and handle state. Time moves only when the
 * driver runs, in frames of 1/60 s, so a 0.5 s tween takes 30 frames and end values can be
 * compared for equality. A tween builder returns a handle that can be chained, killed, completed
 * or restarted, and that may outlive its tween.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

using namespace Platform;

namespace {

// Members are built from top to bottom, and that order matters: the driver holds the engine, the
// box is created with the engine alive, and t refers into the box. Teardown runs in reverse, so
// the engine goes last.
struct TweenTest : ::testing::Test {
  Engine engine;
  HeadlessDriver driver{engine};
  GameObject* box = GameObject::Create("Box");
  Transform& t = box->transform();
  float x() const { return t.localPosition().x; }
};

TEST_F(TweenTest, PopSequenceLandsExactlyOnEachEndAndCompletesOnce) {
  // Scale to 1.2x in 0.5 s, then back in 0.1 s, from a start of 0 as the panels pop.
  t.SetLocalScale(Vector3::Zero());
  Vector3 peak{}, landed{};
  int completions = 0;
  double completedAt = -1;
  // The inner OnComplete reads the scale at the seam between the two parts, before the second part
  // has written anything, so peak must be the exact 1.2. The parts add up to 0.5 + 0.1 = 0.6 s.
  Sequence pop = Tweens::NewSequence()
                     .Append(Tweens::DOScale(t, 1.2f, 0.5f).OnComplete([&] { peak = t.localScale(); }))
                     .Append(Tweens::DOScale(t, 1.0f, 0.1f))
                     .OnComplete([&] {
                       ++completions;
                       landed = t.localScale();
                       completedAt = Time::time();
                     });
  driver.RunSeconds(2);
  EXPECT_EQ(peak, (Vector3{1.2f, 1.2f, 1.2f}));
  EXPECT_EQ(landed, Vector3::One());
  EXPECT_EQ(t.localScale(), Vector3::One());
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(completedAt, 0.6, 1e-6);  // the frame that reaches 0.6 s, not one later
  EXPECT_FALSE(pop.IsActive());
  // A finished tween must leave the system's list, not merely go idle; otherwise the count would
  // stay above zero.
  EXPECT_EQ(TweenSystem::Of(engine).activeCount(), 0u);
}

TEST_F(TweenTest, EndValuesAreExactWhateverTheStartAndEase) {
  struct Case {
    float from, to;
    Ease ease;
  };
  // The pairs are picked so that start + (end - start) may round to something beside the end in
  // float arithmetic. InBack and OutElastic also leave the 0 to 1 range on the way. The equality
  // checks below hold only if the last frame writes the end value itself.
  const Case cases[] = {{3, 0.1f, Ease::OutQuad}, {0.7f, 0.1f, Ease::InBack}, {-2.7f, 1.3f, Ease::OutElastic}};
  for (const Case& c : cases) {
    t.SetLocalPosition({c.from, 0, 0});
    t.SetLocalScale({c.from, c.from, c.from});
    Tweens::DOLocalMoveX(t, c.to, 0.3f).SetEase(c.ease);
    // SetUpdate(true) puts this one on unscaled time, so both clocks are checked for an exact
    // landing within the same second.
    Tweens::DOScale(t, c.to, 0.7f).SetEase(c.ease).SetUpdate(true);
    driver.RunSeconds(1);
    EXPECT_EQ(x(), c.to) << c.from << " to " << c.to;
    EXPECT_EQ(t.localScale(), (Vector3{c.to, c.to, c.to})) << c.from << " to " << c.to;
  }
}

TEST_F(TweenTest, TweenMadeDuringAFrameStartsCountingFromTheNextOne) {
  // Starts its tween from Start, which runs inside the first frame, so the creation time is
  // already 1/60 s when counting begins.
  struct Starter : Behaviour {
    double endedAt = -1;
    void Start() override {
      Tweens::DOLocalMoveX(transform(), 1, 0.5f).OnComplete([this] { endedAt = Time::time(); });
    }
  };
  auto* starter = GameObject::Create("Starter")->AddComponent<Starter>();
  // After 1 + 29 frames the tween has counted 29/60 s, just short of 0.5 s. The 31st frame brings
  // it to 30/60 s and ends it at 1/60 + 0.5 s. Had the creating frame counted, it would have ended
  // one frame earlier.
  driver.RunFrames(1);  // made in this frame, at 1/60 s
  driver.RunFrames(29);
  EXPECT_LT(starter->endedAt, 0);
  driver.RunFrames(1);
  EXPECT_NEAR(starter->endedAt, 1.0 / 60 + 0.5, 1e-6);
  EXPECT_EQ(starter->transform().localPosition().x, 1.0f);
}

TEST_F(TweenTest, KilledTweenNeverCompletesUnlessKilledWithComplete) {
  struct Case {
    const char* how;
    // Receives the driver as well, so that a row decides how much time passes before its kill.
    std::function<void(Tween&, HeadlessDriver&)> kill;
    int completions;
    float finalX;  // -1: wherever it stopped, strictly between start and end
  };
  // Kill() leaves x where it was and stays silent; Kill(true) jumps to the end value 10 and fires
  // OnComplete once, even when no frame has run yet. The delay row sets its delay on the fresh
  // tween, so after 0.5 s of a 1 s delay x is still 0.
  const Case cases[] = {
      {"before it starts", [](Tween& tw, HeadlessDriver&) { tw.Kill(); }, 0, 0},
      {"half way", [](Tween& tw, HeadlessDriver& d) { d.RunSeconds(0.5); tw.Kill(); }, 0, -1},
      {"during its delay", [](Tween& tw, HeadlessDriver& d) { tw.SetDelay(1); d.RunSeconds(0.5); tw.Kill(); }, 0, 0},
      {"half way, completing", [](Tween& tw, HeadlessDriver& d) { d.RunSeconds(0.5); tw.Kill(true); }, 1, 10},
      {"before it starts, completing", [](Tween& tw, HeadlessDriver&) { tw.Kill(true); }, 1, 10},
  };
  for (const Case& c : cases) {
    t.SetLocalPosition(Vector3::Zero());
    int completions = 0;
    Tween tw = Tweens::DOLocalMoveX(t, 10, 1).OnComplete([&] { ++completions; });
    c.kill(tw, driver);
    EXPECT_FALSE(tw.IsActive()) << c.how;
    float stoppedAt = x();
    // Two seconds outlast what any row had left, at most 0.5 s of delay plus the 1 s move, so a
    // tween that survived its kill would show up here.
    driver.RunSeconds(2);
    EXPECT_EQ(completions, c.completions) << c.how;
    EXPECT_EQ(x(), stoppedAt) << c.how << ": nothing moves after the kill";
    if (c.finalX >= 0) EXPECT_EQ(x(), c.finalX) << c.how;
    else EXPECT_TRUE(x() > 0 && x() < 10) << c.how;
  }
}

TEST_F(TweenTest, KillFromItsOwnUpdateStopsAtOnce) {
  int completions = 0, updates = 0;
  // Declared apart from its assignment because the OnUpdate lambda captures it by reference. The
  // first update comes in a later frame, when the handle is already filled in. The tween would
  // need six frames for its 0.1 s, and the second one kills it.
  Tween tw;
  tw = Tweens::DOLocalMoveX(t, 10, 0.1f).OnUpdate([&] { if (++updates == 2) tw.Kill(); }).OnComplete([&] { ++completions; });
  driver.RunSeconds(1);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillByTargetTakesItsTweensAndSequencesAndSparesOthers) {
  Transform& other = GameObject::Create("Other")->transform();
  int completions = 0;
  auto count = [&] { ++completions; };
  Tweens::DOScale(t, 2, 1).OnComplete(count);
  Tweens::DOLocalMoveY(t, 2, 1).OnComplete(count);
  // A value tween has no object of its own; SetTarget is what lets a kill by target find it.
  Tweens::DOValue(0, 1, 1, [](float) {}).SetTarget(&t).OnComplete(count);
  // No target is set here: the sequence belongs to t through the move inside it. At 0.25 s the 0.2
  // s interval is over and that move is running.
  Tweens::NewSequence().AppendInterval(0.2f).Append(Tweens::DOLocalMoveX(t, 3, 1)).OnComplete(count);
  Tween spared = Tweens::DOScale(other, 2, 1).OnComplete(count);
  driver.RunSeconds(0.25);

  // Four are the scale, the move in y, the value tween and the sequence. The move inside the
  // sequence is not counted a second time.
  EXPECT_EQ(Tweens::Kill(t), 4);
  EXPECT_TRUE(spared.IsActive());
  driver.RunSeconds(2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(other.localScale(), (Vector3{2, 2, 2}));

  Tweens::DOScale(t, 5, 1).OnComplete(count);
  // Completing runs the callback inside the Kill call, so the count goes from 1 to 2 and the scale
  // is 5 without another frame.
  EXPECT_EQ(Tweens::Kill(t, true), 1);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(t.localScale(), (Vector3{5, 5, 5}));
}

TEST_F(TweenTest, LoopsEndOnTheRightValue) {
  struct Case {
    int loops;
    LoopType type;
    float atOnePointTwoFive;  // 2.5 loops of 0.5 s in
    float final;
  };
  // Two loops are over at 1.25 s and the third is half done. Restart and the forward third swing
  // of Yoyo give 0.5, while Incremental adds the two finished loops: 2 + 0.5 = 2.5, ending on 3.
  // Yoyo ends on 1 after an odd number of loops and on 0 after an even one. Rows of one or two
  // loops are already at rest by then.
  const Case cases[] = {
      {1, LoopType::Restart, 1, 1},     {3, LoopType::Restart, 0.5f, 1}, {2, LoopType::Yoyo, 0, 0},
      {3, LoopType::Yoyo, 0.5f, 1},     {4, LoopType::Yoyo, 0.5f, 0},    {3, LoopType::Incremental, 2.5f, 3},
  };
  for (const Case& c : cases) {
    t.SetLocalPosition(Vector3::Zero());
    int completions = 0;
    Tweens::DOLocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    driver.RunFrames(75);  // 1.25 s
    EXPECT_NEAR(x(), c.atOnePointTwoFive, 1e-4f) << c.loops << " loops of type " << static_cast<int>(c.type);
    driver.RunSeconds(2);
    EXPECT_NEAR(x(), c.final, 1e-6f) << c.loops << " loops of type " << static_cast<int>(c.type);
    // OnComplete belongs to the whole run, not to each loop.
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, EndlessYoyoKeepsSwingingAndCompleteEndsTheCurrentLoop) {
  t.SetLocalPosition({400, 0, 0});
  // A loop count of -1 repeats without end, so no amount of running completes it; only Complete or
  // a kill stops it.
  Tween sweep = Tweens::DOLocalMoveX(t, -400, 1).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
  driver.RunSeconds(11.5);  // eleven sweeps and half of the twelfth, which runs back
  EXPECT_NEAR(x(), 0, 1e-2f);
  EXPECT_TRUE(sweep.IsPlaying());
  sweep.Complete();
  EXPECT_EQ(x(), 400.0f);  // the twelfth sweep ends where the first began
  EXPECT_FALSE(sweep.IsActive());
}

TEST_F(TweenTest, RestartGoesBackToTheStartAndCompletesOnceAtTheNewEnd) {
  int completions = 0;
  // The first second is 0.5 s of delay and 0.5 s of a linear move from 0 to 10, hence x = 5.
  Tween tw = Tweens::DOLocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completions; });
  driver.RunSeconds(1);
  EXPECT_NEAR(x(), 5, 1e-3f);
  EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-5f);  // the delay does not count
  // The start value is written back at once, without waiting for a frame, and the delay is armed
  // again. Of the next 60 frames 30 go to the delay and 30 to the move, which gives 5 once more.
  tw.Restart();
  EXPECT_EQ(x(), 0.0f);
  driver.RunFrames(29);  // the delay again
  EXPECT_EQ(x(), 0.0f);
  driver.RunFrames(31);
  EXPECT_NEAR(x(), 5, 1e-3f);
  // Passing false skips the delay, so 0.5 s alone reaches the middle. The two earlier runs were
  // cut off before their end, which is why only this one counts as a completion.
  tw.Restart(false);
  driver.RunSeconds(0.5);
  EXPECT_NEAR(x(), 5, 1e-3f);
  driver.RunSeconds(1);
  EXPECT_EQ(x(), 10.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItIsOver) {
  int starts = 0;
  // The 0.4 s and 0.6 s runs add up to 1 s: the delay ends at 0.5 s, the start value 6 is read
  // then, and half the move follows. A start value read at creation would give 5 instead of 8.
  Tweens::DOLocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
  driver.RunSeconds(0.4);
  EXPECT_EQ(starts, 0);
  t.SetLocalPosition({6, 0, 0});  // moved by something else during the delay
  driver.RunSeconds(0.6);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(x(), 8, 1e-3f);  // half way from 6 to 10
  driver.RunSeconds(1);
  EXPECT_EQ(x(), 10.0f);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, UnscaledTweenRunsAtTimeScaleZeroWhileScaledOneWaits) {
  Transform& other = GameObject::Create("Other")->transform();
  Time::SetTimeScale(0);
  bool realDone = false, gameDone = false;
  Tweens::DOLocalMoveX(t, 1, 0.5f).SetUpdate(true).OnComplete([&] { realDone = true; });
  // Needs 0.1 + 0.5 = 0.6 s of game time. At scale 0 not even its delay advances. At scale 0.5 one
  // second gives 0.5 s, and the further 0.25 s brings it to 0.625 s, past the end.
  Tweens::DOLocalMoveX(other, 1, 0.5f).SetDelay(0.1f).OnComplete([&] { gameDone = true; });
  driver.RunSeconds(1);
  EXPECT_TRUE(realDone);
  EXPECT_EQ(x(), 1.0f);
  EXPECT_FALSE(gameDone);
  EXPECT_EQ(other.localPosition().x, 0.0f);
  Time::SetTimeScale(0.5f);
  driver.RunSeconds(1);  // 0.5 s of game time: the delay and most of the move
  EXPECT_FALSE(gameDone);
  driver.RunSeconds(0.25);
  EXPECT_TRUE(gameDone);
  EXPECT_EQ(other.localPosition().x, 1.0f);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
  int updates = 0, completions = 0;
  GameObject* coin = GameObject::Create("Coin");
  Tweens::DOMove(coin->transform(), {0, 5, 0}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  // The setter reaches into coin, so it must not be called once coin is gone. The tween can't see
  // what the lambda uses; SetTarget tells it whose life it depends on.
  Tweens::DOValue(0, 1, 1, [coin](float v) { coin->transform().SetLocalScale({v, v, v}); })
      .SetTarget(&coin->transform())
      .OnComplete([&] { ++completions; });
  // A GameObject is accepted as a target as well as a Transform.
  Tweens::NewSequence().SetTarget(coin).AppendInterval(1).OnComplete([&] { ++completions; });
  // This sequence has no target of its own, and only its first part depends on the coin. Losing
  // that part must not stop the move of t that follows it.
  Tweens::NewSequence()
      .Append(Tweens::DOScale(coin->transform(), 2, 0.5f).OnComplete([&] { ++completions; }))
      .Append(Tweens::DOLocalMoveX(t, 3, 0.5f));
  driver.RunSeconds(0.25);
  int updatesBefore = updates;
  Platform::Destroy(coin);
  driver.RunSeconds(2);
  EXPECT_EQ(updates, updatesBefore + 1);  // the frame of the Destroy call; then nothing
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(x(), 3.0f);  // a sequence goes on with its other tweens
}

TEST_F(TweenTest, RelativeRotationAndValueTweens) {
  t.SetLocalPosition({3, 0, 0});
  // Relative makes 2 an offset from the start, so x ends at 3 + 2 = 5.
  Tweens::DOLocalMoveX(t, 2, 0.5f).SetRelative();
  t.SetLocalEulerAngles({0, 350, 0});
  Tween shortWay = Tweens::DOLocalRotate(t, {0, 10, 0}, 1).SetEase(Ease::Linear);
  float value = -1;
  Tweens::DOValue(600, 0, 1, [&](float v) { value = v; }).SetEase(Ease::Linear);
  Color colour = Color::Clear();
  // No ease is set on this tween, so only its end value is checked, not the value half way.
  Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color{1, 0.5f, 0, 1}, 1);

  driver.RunSeconds(0.5);
  EXPECT_EQ(x(), 5.0f);
  float y = t.localEulerAngles().y;
  // The angle may read as slightly above 0 or slightly below 360; the smaller of y and 360 - y is
  // its distance from 0 in both cases.
  EXPECT_NEAR(std::min(y, 360 - y), 0, 1e-2f);  // through 0, not back through 180
  EXPECT_NEAR(value, 300, 1e-2f);
  driver.RunSeconds(0.5);
  EXPECT_EQ(value, 0.0f);
  EXPECT_NEAR(t.localEulerAngles().y, 10, 1e-3f);
  EXPECT_EQ(colour, (Color{1, 0.5f, 0, 1}));

  // The turn starts from 10 degrees and half of 360 is added, giving 190. Taken as an absolute
  // angle by the short way, 360 would be almost no turn at all.
  Tweens::DOLocalRotate(t, {0, 360, 0}, 1).SetRelative().SetEase(Ease::Linear);
  driver.RunSeconds(0.5);
  EXPECT_NEAR(t.localEulerAngles().y, 190, 1e-2f);  // half of a whole turn
}

TEST_F(TweenTest, CurveEaseIsStretchedOverTheTween) {
  // A curve keyed from 0 to 2 that overshoots to 1.5 in its middle and ends at 1.
  AnimationCurve bump({{0, 0, 0, 0}, {1, 1.5f, 0, 0}, {2, 1, 0, 0}});
  // The tween's 0 to 1 progress is mapped onto the curve's whole time span. At 0.5 s the curve is
  // read at time 1, where it is 1.5, so x = 15, beyond the end value. Reading it at 0.5 would miss
  // the peak.
  Tweens::DOLocalMoveX(t, 10, 1).SetEase(bump);
  driver.RunSeconds(0.5);
  EXPECT_NEAR(x(), 15, 1e-3f);
  driver.RunSeconds(0.5);
  EXPECT_EQ(x(), 10.0f);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenAndTheEngineAreGone) {
  Tween finished = Tweens::DOLocalMoveX(t, 1, 0.1f);
  Tween empty;
  driver.RunSeconds(0.5);
  // A handle whose tween has ended and one that never had a tween must behave alike: setters still
  // chain but have no effect, and the callback with FAIL must never be run.
  for (Tween* h : {&finished, &empty}) {
    EXPECT_FALSE(h->IsActive());
    EXPECT_FALSE(*h);
    h->SetEase(Ease::InBack).SetDelay(1).OnComplete([] { FAIL(); }).Restart();
    h->Kill(true);
    h->Complete();
  }
  driver.RunSeconds(0.5);
  EXPECT_EQ(x(), 1.0f);

  Tween outlived;
  {
    // The tween belongs to the scratch engine, which is destroyed at the closing brace while the
    // handle lives on. Asking that handle for its state, or killing it, must not reach into the
    // dead engine.
    Engine scratch;
    outlived = Tweens::DOScale(GameObject::Create("Gone")->transform(), 3, 1);
    EXPECT_TRUE(outlived.IsActive());
  }
  EXPECT_FALSE(outlived.IsActive());
  outlived.Kill();
}

// A tween started from inside another system's hook adds the tween system while the engine
// is walking its systems.
TEST_F(TweenTest, FirstTweenMayStartInsideAnotherSystemsHook) {
  struct Spawner : EngineSystem {
    Transform* target;
    explicit Spawner(Transform* t) : target(t) {}
    void FixedStep(float) override {
      // FixedStep is called again and again; the flag limits it to one tween. Its 0.2 s fit well
      // within the 0.5 s run.
      if (!done) Tweens::DOLocalMoveX(*target, 4, 0.2f);
      done = true;
    }
    bool done = false;
  };
  engine.AddSystem(std::make_unique<Spawner>(&t));
  driver.RunSeconds(0.5);
  EXPECT_EQ(x(), 4.0f);
}

}  // namespace
