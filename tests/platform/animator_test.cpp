/*
 * Runs Animator components in a headless engine and checks their states, normalized times,
 * callbacks, events, root motion and IK weights. Make turns JSON text into a controller, Spawn
 * puts it on a new model beside a Journal, and the state handlers and event receivers append lines
 * to that Journal, so the order of calls can be compared as a list of strings. Play, CrossFade and
 * a controller swap show in the Animator's answers at once, while transitions, events and root
 * motion need a frame. The driver's frames last 1/64 s, and many of the expected numbers are
 * counts of such frames.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <type_traits>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace Platform;

namespace {

// Lines written by the state handlers and event receivers of one model.
struct Journal : Behaviour {
  std::vector<std::string> lines;
};

// Reports its calls to the Journal of the Animator that it is called for, so one handler type
// serves all models. A line holds the call and the state, such as "Enter:Idle"; the label is left
// out and serves only to check that authored fields arrive.
struct JournalHandler : AnimatorStateHandler {
  std::string label;
  bool rebindOnExit = false;
  int exits = 0;
  void Reflect(FieldReader& f) override { f("label", label)("rebindOnExit", rebindOnExit); }
  // A model without a Journal is allowed and simply leaves no lines.
  void Note(Animator& a, const char* what, const AnimatorStateInfo& s) {
    if (auto* j = a.GetComponent<Journal>()) j->lines.push_back(std::string(what) + ":" + s.name);
  }
  void OnStateEnter(Animator& a, const AnimatorStateInfo& s, int) override { Note(a, "Enter", s); }
  void OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int) override { Note(a, "Update", s); }
  void OnStateExit(Animator& a, const AnimatorStateInfo& s, int) override {
    // The line is written before the rebinding, so the Exit stands in the Journal ahead of
    // anything the restarted controller adds.
    Note(a, "Exit", s);
    if (rebindOnExit) a.SetRuntimeAnimatorController(a.runtimeAnimatorController());  // replaces this handler
    ++exits;  // still alive here: replaced handlers go once the call returns
  }
};

// Turns an event argument into the suffix of a Journal line: 2.5 becomes "(2.5)", the text heel
// becomes "(heel)", true becomes "(true)", and an event without an argument adds nothing.
std::string ArgText(const CallArg& arg) {
  std::ostringstream text;
  std::visit(
      [&](const auto& v) {
        // Bool needs its own branch ahead of the general one: a stream prints true as 1 by
        // default, and then Step(true) could not be told from Step(1).
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>) text << '(' << (v ? "true" : "false") << ')';
        else if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) text << '(' << v << ')';
      },
      arg);
  return text.str();
}

// Receives animation events by name and notes them in the Journal.
struct Receiver : Behaviour {
  // Set by a test after the model is spawned. It stays empty otherwise, and calling an empty
  // std::function throws, hence the check before the call.
  std::function<void()> onSwap;
  void Awake() override {
    // The lambda copies the pointer op, not a reference to the loop variable, and the string
    // literals it points to live as long as the program.
    for (const char* op : {"Step", "Mark"})
      RegisterCall(op, [this, op](const CallArg& a) { GetComponent<Journal>()->lines.push_back(op + ArgText(a)); });
    RegisterCall("Swap", [this] {
      GetComponent<Journal>()->lines.push_back("Swap");
      if (onSwap) onSwap();
    });
  }
};

// Holds both hands on two targets while `holding`, the way a model grips a bar.
struct HandHolder : Behaviour {
  bool holding = true;
  int passes = 0;
  Vector3 left{-1, 2, 0}, right{1, 2, 0};
  // Writes goals and weights anew on each pass. Letting go means writing a weight of 0, not
  // skipping the calls, and the feet are never touched, so a test can tell goals that were set
  // from those that were not.
  void OnAnimatorIK(int) override {
    ++passes;
    Animator* a = GetComponent<Animator>();
    float w = holding ? 1.0f : 0.0f;
    a->SetIKPosition(AvatarIKGoal::LeftHand, left);
    a->SetIKPosition(AvatarIKGoal::RightHand, right);
    a->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::Euler(0, 90, 0));
    for (auto g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
      a->SetIKPositionWeight(g, w);
      a->SetIKRotationWeight(g, w);
    }
  }
};

// Turns content errors into test failures at once. ADD_FAILURE does not stop the test, so a
// controller that could not be read is still returned as null.
std::shared_ptr<const AnimatorController> Make(const std::string& json) {
  std::vector<ContentError> errors;
  auto c = AnimatorController::FromJson(Json::parse(json), "test", errors);
  for (auto& e : errors) ADD_FAILURE() << e.Message();
  return c;
}

struct AnimatorTest : ::testing::Test {
  // Has to come before a controller that names "TestJournal" is parsed, because an unregistered
  // handler type is a content error.
  AnimatorTest() { AnimatorStateHandlerRegistry::Instance().Register<JournalHandler>("TestJournal"); }

  // Adds the Journal and the Receiver before the controller is set, so they are in place when the
  // first callbacks arrive. The journal member then points at the newest model, and after a second
  // Spawn the lines of the first are no longer reached through it.
  Animator* Spawn(const std::shared_ptr<const AnimatorController>& c, const char* name = "Model") {
    GameObject* g = GameObject::Create(name);
    journal = g->AddComponent<Journal>();
    g->AddComponent<Receiver>();
    Animator* a = g->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(c);
    return a;
  }
  std::string Current(Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }

  // Has to be declared before the driver, which is constructed from it, as members are initialized
  // in order of declaration.
  Engine engine;
  HeadlessDriver driver{engine, 64};  // frames of 1/64 s: clip times below add up exactly
  Journal* journal = nullptr;
};

// A ground model: idle, a cross-faded run, falling from any state, attacks on a trigger.
const char* kRacer = R"({
  "parameters": [
    {"name": "isGrounded", "type": "Bool", "default": true},
    {"name": "canRun", "type": "Bool"},
    {"name": "speedMultiplier", "type": "Float", "default": 1},
    {"name": "attackTrigger", "type": "Trigger"},
    {"name": "restartTrigger", "type": "Trigger"}
  ],
  "layers": [{
    "defaultState": "Idle",
    "states": [
      {"name": "Run", "tag": "Ground", "length": 0.5, "loop": true, "handlers": [{"type": "TestJournal", "label": "run"}]},
      {"name": "Idle", "tag": "Ground", "length": 2, "loop": true, "handlers": [{"type": "TestJournal", "label": "idle"}]},
      {"name": "Fall", "length": 1, "loop": true, "handlers": [{"type": "TestJournal"}]},
      {"name": "Attack", "length": 0.5, "speedParameter": "speedMultiplier", "handlers": [{"type": "TestJournal"}]}
    ],
    "transitions": [
      {"from": "Any State", "to": "Fall", "conditions": [{"parameter": "isGrounded", "mode": "IfNot"}]},
      {"from": "Any State", "to": "Fall", "conditions": [{"parameter": "restartTrigger"}], "canTransitionToSelf": true},
      {"from": "Any State", "to": "Attack", "conditions": [{"parameter": "attackTrigger"}]},
      {"from": "Fall", "to": "Idle", "conditions": [{"parameter": "isGrounded"}]},
      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "canRun"}], "duration": 0.25},
      {"from": "Run", "to": "Idle", "conditions": [{"parameter": "canRun", "mode": "IfNot"}]},
      {"from": "Attack", "to": "Idle", "hasExitTime": true}
    ]
  }]
})";

TEST_F(AnimatorTest, StartsInTheDefaultStateAndCountsNormalizedTime) {
  Animator* a = Spawn(Make(kRacer));
  // The default state can be read before the first frame has run, although its handlers have not
  // been told yet.
  AnimatorStateInfo before = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(before.IsName("Idle"));  // not the first state listed: the authored default
  EXPECT_TRUE(journal->lines.empty());  // its Enter comes with the first update
  driver.RunFrames(64);
  AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(s.IsName("Idle"));
  EXPECT_TRUE(s.IsName("Base Layer.Idle"));
  EXPECT_FALSE(s.IsName("Run"));
  EXPECT_TRUE(s.IsTag("Ground"));
  EXPECT_EQ(s.shortNameHash, Animator::StringToHash("Idle"));
  EXPECT_FLOAT_EQ(s.normalizedTime, 0.5f);  // 1 s of a 2 s clip
  EXPECT_FLOAT_EQ(s.length, 2.0f);
  EXPECT_FALSE(a->IsInTransition(0));
  // Outside a transition there is no next state, and the info returned then matches no name, not
  // even that of the current state.
  EXPECT_FALSE(a->GetNextAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(journal->lines.front(), "Enter:Idle");
  // Out-of-range layers answer with an empty state.
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(3).IsName("Idle"));
}

// Builds a controller of two states with one parameter and one condition per case, and lets a
// single step decide. Cases whose action is empty test the default value, and values equal to the
// threshold test that Greater and Less are strict.
TEST_F(AnimatorTest, ConditionsOfEveryKind) {
  struct Case {
    const char* parameter;  // JSON of the one parameter
    const char* condition;  // JSON of the one condition
    std::function<void(Animator&)> act;
    bool transitions;
  };
  // Some cases address the parameter by its hash and the others by its name, so both forms of the
  // setters are used. The lambdas that call it capture it by reference, so it has to outlive the
  // table.
  auto id = [](const char* n) { return Animator::StringToHash(n); };
  // The Equals case with 0.1 depends on the threshold's type: 0.1f widened to double is not equal
  // to the double 0.1, so an exact comparison in double would miss it.
  const Case cases[] = {
      {R"({"name": "p", "type": "Bool"})", R"({"parameter": "p"})", [](Animator& a) { a.SetBool("p", true); }, true},
      {R"({"name": "p", "type": "Bool"})", R"({"parameter": "p"})", [](Animator&) {}, false},
      {R"({"name": "p", "type": "Bool"})", R"({"parameter": "p", "mode": "IfNot"})", [](Animator&) {}, true},
      {R"({"name": "p", "type": "Bool", "default": true})", R"({"parameter": "p", "mode": "IfNot"})", [](Animator&) {}, false},
      {R"({"name": "p", "type": "Trigger"})", R"({"parameter": "p"})", [&](Animator& a) { a.SetTrigger(id("p")); }, true},
      {R"({"name": "p", "type": "Trigger"})", R"({"parameter": "p"})", [](Animator&) {}, false},
      {R"({"name": "p", "type": "Trigger"})", R"({"parameter": "p"})",
       [](Animator& a) { a.SetTrigger("p"); a.ResetTrigger("p"); }, false},
      {R"({"name": "p", "type": "Float"})", R"({"parameter": "p", "mode": "Greater", "threshold": 1.5})",
       [](Animator& a) { a.SetFloat("p", 2); }, true},
      {R"({"name": "p", "type": "Float"})", R"({"parameter": "p", "mode": "Greater", "threshold": 1.5})",
       [](Animator& a) { a.SetFloat("p", 1.5f); }, false},
      {R"({"name": "p", "type": "Float", "default": 1})", R"({"parameter": "p", "mode": "Less", "threshold": 0.5})",
       [&](Animator& a) { a.SetFloat(id("p"), 0.25f); }, true},
      {R"({"name": "p", "type": "Float", "default": 1})", R"({"parameter": "p", "mode": "Less", "threshold": 0.5})",
       [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
      {R"({"name": "p", "type": "Float"})", R"({"parameter": "p", "mode": "Equals", "threshold": 0.1})",
       [](Animator& a) { a.SetFloat("p", 0.1f); }, true},
      {R"({"name": "p", "type": "Float"})", R"({"parameter": "p", "mode": "NotEqual", "threshold": 0})", [](Animator&) {}, false},
      {R"({"name": "p", "type": "Int"})", R"({"parameter": "p", "mode": "Equals", "threshold": 2})",
       [](Animator& a) { a.SetInteger("p", 2); }, true},
      {R"({"name": "p", "type": "Int"})", R"({"parameter": "p", "mode": "Equals", "threshold": 2})",
       [&](Animator& a) { a.SetInteger(id("p"), 3); }, false},
      {R"({"name": "p", "type": "Int"})", R"({"parameter": "p", "mode": "NotEqual", "threshold": 0})",
       [](Animator& a) { a.SetInteger("p", -1); }, true},
      {R"({"name": "p", "type": "Int"})", R"({"parameter": "p", "mode": "Greater", "threshold": 3})",
       [](Animator& a) { a.SetInteger("p", 3); }, false},
      {R"({"name": "p", "type": "Int", "default": 5})", R"({"parameter": "p", "mode": "Greater", "threshold": 3})",
       [](Animator&) {}, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    std::string json = std::string(R"({"parameters": [)") + c.parameter + R"(], "layers": [{"states": [
        {"name": "From", "loop": true}, {"name": "To", "loop": true}],
        "transitions": [{"from": "From", "to": "To", "conditions": [)" + c.condition + "]}]}]}";
    // Models of earlier cases stay in the engine and step along. That does no harm, since only the
    // newest one is read.
    Animator* a = Spawn(Make(json));
    c.act(*a);
    driver.Step();
    EXPECT_EQ(Current(a), c.transitions ? "To" : "From") << "case " << index << ": " << c.condition;
    ++index;
  }
}

// A trigger is a flag and not a counter. GetBool can read it, and the transition that uses it
// clears it in the same step.
TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
  Animator* a = Spawn(Make(kRacer));
  driver.Step();
  a->SetTrigger("attackTrigger");
  a->SetTrigger("attackTrigger");  // setting twice is still one trigger
  EXPECT_TRUE(a->GetBool("attackTrigger"));
  driver.Step();
  EXPECT_EQ(Current(a), "Attack");
  EXPECT_FALSE(a->GetBool("attackTrigger"));
  driver.RunSeconds(1);  // Attack ends by exit time and does not come back
  EXPECT_EQ(Current(a), "Idle");
  // Two SetTrigger calls give one entry. Had the second one been queued, Attack would have been
  // entered again within this second, as the clip lasts only 0.5 s.
  long attacks = std::count(journal->lines.begin(), journal->lines.end(), "Enter:Attack");
  EXPECT_EQ(attacks, 1);
}

// The transition needs the trigger and the Bool together. While atLadder is false the trigger
// alone is not enough, and failing to fire must not use it up.
TEST_F(AnimatorTest, TriggerWaitsUntilATransitionCanUseIt) {
  const char* json = R"({
    "parameters": [{"name": "climb", "type": "Trigger"}, {"name": "atLadder", "type": "Bool"}],
    "layers": [{"states": [{"name": "Run", "loop": true}, {"name": "Climb", "loop": true}],
      "transitions": [{"from": "Run", "to": "Climb",
                       "conditions": [{"parameter": "climb"}, {"parameter": "atLadder"}]}]}]})";
  Animator* a = Spawn(Make(json));
  a->SetTrigger("climb");
  driver.RunFrames(10);
  EXPECT_EQ(Current(a), "Run");
  EXPECT_TRUE(a->GetBool("climb"));  // not consumed: no transition fired
  a->SetBool("atLadder", true);
  driver.Step();
  EXPECT_EQ(Current(a), "Climb");
  EXPECT_FALSE(a->GetBool("climb"));
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndDoNotRestartTheirTarget) {
  Animator* a = Spawn(Make(kRacer));
  a->SetBool("canRun", true);
  a->SetBool("isGrounded", false);  // both hold: the Any State transition wins
  driver.Step();
  EXPECT_EQ(Current(a), "Fall");
  // The step that entered Fall left its time at 0, so these 32 frames are 0.5 s of a 1 s clip.
  // Falling remains the wish of isGrounded throughout.
  driver.RunFrames(32);
  EXPECT_EQ(Current(a), "Fall");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);  // not restarted each frame
  EXPECT_EQ(std::count(journal->lines.begin(), journal->lines.end(), "Enter:Fall"), 1);
  // One that may transition to self restarts the state.
  a->SetTrigger("restartTrigger");
  driver.Step();
  EXPECT_EQ(std::count(journal->lines.begin(), journal->lines.end(), "Enter:Fall"), 2);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  a->SetBool("isGrounded", true);
  driver.Step();
  EXPECT_EQ(Current(a), "Idle");
}

// Normalized time runs on past 1 in a looping state, and the exit point comes round once per loop.
// The conditions have to hold in the frame that passes it; becoming true later in the loop means
// waiting for the next one.
TEST_F(AnimatorTest, ExitTimeOnceAndPerLoop) {
  const char* json = R"({
    "parameters": [{"name": "stop", "type": "Bool"}],
    "layers": [{"states": [
        {"name": "Land", "length": 0.5}, {"name": "Run", "length": 1, "loop": true}, {"name": "Stop", "loop": true}],
      "transitions": [
        {"from": "Land", "to": "Run", "hasExitTime": true, "exitTime": 1},
        {"from": "Run", "to": "Stop", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "stop"}]}]}]})";
  Animator* a = Spawn(Make(json));
  // 31 frames are 0.484 s, just short of Land's 0.5 s, so the next step is the one that reaches
  // exit time 1.
  driver.RunFrames(31);
  EXPECT_EQ(Current(a), "Land");
  driver.Step();  // 0.5 s: the end of the clip
  ASSERT_EQ(Current(a), "Run");
  // A looping state with exit time 0.5 leaves only at the middle of a loop.
  driver.RunFrames(45);
  a->SetBool("stop", true);  // past this loop's middle (0.70): wait for the next one
  driver.RunFrames(50);
  // 45 + 50 = 95 frames of a 1 s clip make 1.484, still below the second loop's exit point. Frame
  // 96 gives exactly 1.5 and leaves.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 95.0f / 64);
  EXPECT_EQ(Current(a), "Run");
  driver.Step();  // 1.5
  EXPECT_EQ(Current(a), "Stop");
}

// During a fade GetCurrentAnimatorStateInfo keeps naming the source, and the destination shows
// only as the next state. Both are advancing, so the destination is already part way in when it
// takes over.
TEST_F(AnimatorTest, CrossFadeKeepsTheSourceCurrentUntilItCompletes) {
  Animator* a = Spawn(Make(kRacer));
  driver.Step();
  a->SetBool("canRun", true);
  driver.Step();
  ASSERT_TRUE(a->IsInTransition(0));
  int framesInTransition = 0;
  // The limit turns a fade that never ends into a failed count below, where the loop would
  // otherwise hang.
  while (a->IsInTransition(0) && framesInTransition < 100) {
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
    driver.Step();
    ++framesInTransition;
  }
  EXPECT_EQ(framesInTransition, 16);  // 0.25 s
  EXPECT_EQ(Current(a), "Run");
  // The destination played during the fade: 0.25 s of a 0.5 s clip.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_FALSE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
}

TEST_F(AnimatorTest, PlayAndCrossFadeFromCode) {
  Animator* a = Spawn(Make(kRacer));
  driver.Step();
  // Takes effect without a step. The fade lasts 0.5 s, or 32 frames, so three frames later it is
  // still running when Play interrupts it.
  a->CrossFade("Fall", 0.5f);
  EXPECT_TRUE(a->IsInTransition(0));
  driver.RunFrames(3);
  a->Play("Attack", 0, 0.5f);  // drops the fade, enters at once
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_EQ(Current(a), "Attack");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_EQ(journal->lines.back(), "Enter:Attack");
  // Only Idle gets an Exit. Fall was the destination of an unfinished fade and had not been
  // entered, so it appears in neither of the last two lines.
  EXPECT_EQ(journal->lines[journal->lines.size() - 2], "Exit:Idle");
  CaptureSink log;
  // Bad requests leave the running state alone and are logged once per message: the repeated call
  // for "Nowhere" adds no second line, while the missing layer has a message of its own.
  a->Play("Nowhere");
  a->Play("Nowhere");
  a->Play("Idle", 4);
  EXPECT_EQ(log.Count("state \"Nowhere\" does not exist in layer 0"), 1u);
  EXPECT_EQ(log.Count("layer 4 does not exist"), 1u);
  EXPECT_EQ(Current(a), "Attack");
}

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScalePlayback) {
  struct Case {
    float multiplier, animatorSpeed, expected;  // normalized time of a 0.5 s clip after 0.125 s
  };
  // Eight frames are 0.125 s, a quarter of the 0.5 s clip, multiplied by both speeds: 0.25 * 2 *
  // 0.5 = 0.25. A product below zero does not play backwards but holds at 0. None of the results
  // reaches 1, so the exit transition out of Attack stays out of the way.
  const Case cases[] = {{1, 1, 0.25f}, {2, 1, 0.5f}, {0.5f, 1, 0.125f}, {2, 0.5f, 0.25f}, {1, 0, 0}, {-1, 1, 0}};
  for (const Case& c : cases) {
    Animator* a = Spawn(Make(kRacer));
    // Play enters Attack immediately, so all eight frames count towards its time.
    a->Play("Attack");
    a->SetFloat("speedMultiplier", c.multiplier);
    a->speed = c.animatorSpeed;
    driver.RunFrames(8);
    AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(s.IsName("Attack"));
    EXPECT_FLOAT_EQ(s.normalizedTime, c.expected) << "multiplier " << c.multiplier << " speed " << c.animatorSpeed;
    // The reported multiplier is the raw parameter, still -1 in the last case although playback
    // stands at 0.
    EXPECT_FLOAT_EQ(s.speedMultiplier, c.multiplier);
  }
}

// Pins the order of callbacks: the source gets its updates until the fade is over, then its Exit
// comes right before the destination's Enter. The frame that enters a state sends no Update for
// it.
TEST_F(AnimatorTest, HandlersEnterUpdateAndExitAroundACrossFade) {
  Animator* a = Spawn(Make(kRacer));
  // The first frame gives Enter:Idle and the second Update:Idle, the two lines that open the
  // expected list.
  driver.RunFrames(2);
  a->SetBool("canRun", true);
  driver.RunFrames(26);
  a->SetBool("canRun", false);
  driver.Step();
  std::vector<std::string> expected = {"Enter:Idle", "Update:Idle"};
  for (int i = 0; i < 16; ++i) expected.push_back("Update:Idle");  // the source plays on through the 16-frame fade
  // The updates of Run that follow are filled up to the length of the real Journal, less two
  // places for the final Exit and Enter. So the test fixes the order there, not the number of
  // frames spent in Run.
  expected.insert(expected.end(), {"Exit:Idle", "Enter:Run"});
  while (expected.size() < journal->lines.size() - 2) expected.push_back("Update:Run");
  expected.insert(expected.end(), {"Exit:Run", "Enter:Idle"});
  EXPECT_EQ(journal->lines, expected);
  // One instance per state with its authored fields, reachable from the Animator.
  auto handlers = a->GetBehaviours<JournalHandler>();
  // One handler for each of the four states, in the order in which the states are listed: index 0
  // is Run and index 1 is Idle, although Idle is the default.
  ASSERT_EQ(handlers.size(), 4u);
  EXPECT_EQ(handlers[0]->stateName(), "Run");
  EXPECT_EQ(handlers[0]->label, "run");
  EXPECT_EQ(handlers[1]->stateTag(), "Ground");
  EXPECT_EQ(a->GetBehaviour<JournalHandler>(), handlers[0]);
  // The controller is shared between Animators, but the handlers are not. Each Animator has its
  // own instances, so a handler can keep state for its model.
  Animator* other = Spawn(a->runtimeAnimatorController(), "Other");
  EXPECT_NE(other->GetBehaviour<JournalHandler>(), handlers[0]);
}

// The times are multiples of 1/64 s: a loop of Walk takes four frames, with Step(1) after one,
// Step(2.5) after two and Mark after three. They are listed out of order, so the sequence in the
// Journal shows the sorting. The event of Wave lies exactly on the end of its clip.
const char* kSteps = R"({
  "layers": [{"states": [
    {"name": "Walk", "length": 0.0625, "loop": true, "events": [
      {"time": 0.046875, "operation": "Mark", "argument": "heel"},
      {"time": 0.015625, "operation": "Step", "argument": 1},
      {"time": 0.03125, "operation": "Step", "argument": 2.5}]},
    {"name": "Wave", "length": 0.25, "events": [{"time": 0.25, "operation": "Step", "argument": true}]}]}]})";

TEST_F(AnimatorTest, EventsFireOncePerLoopInOrderAcrossALongFrame) {
  Animator* a = Spawn(Make(kSteps));
  // 0.1875 / 0.0625 = 3, so nine events fall into this single frame and have to come out loop by
  // loop, not grouped by event.
  engine.Frame(0.1875, 0.1875);  // three loops of the walk in one frame
  std::vector<std::string> loop = {"Step(1)", "Step(2.5)", "Mark(heel)"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), loop.begin(), loop.end());
  EXPECT_EQ(journal->lines, expected);
  // Short frames fire the same events exactly once each.
  journal->lines.clear();
  driver.RunFrames(8);  // 0.125 s: two more loops
  expected.assign(loop.begin(), loop.end());
  expected.insert(expected.end(), loop.begin(), loop.end());
  EXPECT_EQ(journal->lines, expected);
  // An event at the very end of a clip that does not loop fires once, when the end passes.
  journal->lines.clear();
  a->Play("Wave");
  // The clip is over after 0.25 s and the state then rests at its end for the remaining time,
  // where the event must not fire again.
  driver.RunSeconds(1);
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"Step(true)"}));
}

// The clip of 0.125 s loops eight times in the second that is run, but the missing receiver is
// worth only one warning.
TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnce) {
  auto c = Make(R"({"layers": [{"states": [{"name": "S", "length": 0.125, "loop": true,
                    "events": [{"time": 0, "operation": "Nobody"}]}]}]})");
  CaptureSink log;
  Spawn(c);
  driver.RunSeconds(1);
  EXPECT_EQ(log.Count("animation event \"Nobody\" of state \"S\" has no receiver"), 1u);
}

// The ladder track is uneven on purpose of checking both segments: it rises 1 in the first half
// and 0.5 in the second, and moves forward only in the first. Climb Loop gains 0.25 with each
// cycle of 0.5 s.
const char* kLadder = R"({
  "parameters": [{"name": "climbingTrigger", "type": "Trigger"}],
  "layers": [{"states": [
    {"name": "Run", "loop": true},
    {"name": "Climbing Ladder", "tag": "Ladder", "length": 1, "rootMotion": [
      {"normalizedTime": 0, "offset": [0, 0, 0]},
      {"normalizedTime": 0.5, "offset": [0, 1, 0.5]},
      {"normalizedTime": 1, "offset": [0, 1.5, 0.5]}]},
    {"name": "Climb Loop", "length": 0.5, "loop": true, "rootMotion": [
      {"normalizedTime": 0, "offset": [0, 0, 0]}, {"normalizedTime": 1, "offset": [0, 0.25, 0]}]}],
    "transitions": [{"from": "Run", "to": "Climbing Ladder", "conditions": [{"parameter": "climbingTrigger"}]}]}]})";

TEST_F(AnimatorTest, RootMotionFollowsTheTrackAndStopsAtItsEnd) {
  Animator* a = Spawn(Make(kLadder));
  // Starts away from the origin, because root motion is added to the local position and must not
  // overwrite it: z has to end at 2 + 0.5.
  a->transform().SetLocalPosition({0, 0, 2});
  a->applyRootMotion = true;
  a->Play("Climbing Ladder");
  struct Check {
    int frames;  // total frames so far
    float y, z;
  };
  // After 16 frames the clip stands at 0.25, half way to the key at 0.5, which gives y 0.5 and z
  // 0.25. After 48 it stands at 0.75, half way between 1 and 1.5, which gives 1.25. The last row
  // lies a full second past the end and must show no further motion.
  const Check checks[] = {{16, 0.5f, 0.25f}, {32, 1.0f, 0.5f}, {48, 1.25f, 0.5f}, {64, 1.5f, 0.5f}, {128, 1.5f, 0.5f}};
  int done = 0;
  for (const Check& c : checks) {
    // Frames in the table are totals, so each round runs only the difference to the one before.
    driver.RunFrames(c.frames - done);
    done = c.frames;
    EXPECT_NEAR(a->transform().localPosition().y, c.y, 1e-4f) << "after " << c.frames << " frames";
    EXPECT_NEAR(a->transform().localPosition().z, 2 + c.z, 1e-4f) << "after " << c.frames << " frames";
  }
}

TEST_F(AnimatorTest, RootMotionReadAndResetEachFrameAddsUpToTheTrack) {
  // The ladder climb's way: take the model's local Y into the racer, then zero it.
  GameObject* racer = GameObject::Create("Racer");
  Animator* a = Spawn(Make(kLadder));
  a->transform().SetParent(&racer->transform(), false);
  a->SetTrigger("climbingTrigger");
  driver.RunFrames(32);  // root motion off: the model stays put
  EXPECT_EQ(a->transform().localPosition(), Vector3{});
  // Starts the clip again from 0. The part that played with root motion switched off moved
  // nothing, and would otherwise be missing from the sum.
  a->Play("Climbing Ladder");
  a->applyRootMotion = true;
  // As the local position is zeroed after each step, it holds just that frame's share when it is
  // read. The 90 frames outlast the 64 of the clip, and the extra ones have to add 0, so the sum
  // is the whole track, 1.5.
  for (int i = 0; i < 90; ++i) {
    driver.Step();
    Vector3 p = racer->transform().position();
    racer->transform().SetPosition({p.x, p.y + a->transform().localPosition().y, p.z});
    a->transform().SetLocalPosition({});
  }
  EXPECT_NEAR(racer->transform().position().y, 1.5f, 1e-4f);
  // A looping state adds one cycle per loop: 2 s of a 0.5 s loop rising 0.25 each.
  a->Play("Climb Loop");
  // 2 s hold four loops of 0.5 s, and 4 * 0.25 = 1. The model begins at zero, because the loop
  // above has just reset it.
  driver.RunSeconds(2);
  EXPECT_NEAR(a->transform().localPosition().y, 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, IKPassSetsHandGoalsWhileEnabled) {
  auto c = Make(R"({"layers": [{"states": [{"name": "Hold", "loop": true, "ik": true}, {"name": "Free", "loop": true}]}]})");
  Animator* a = Spawn(c);
  // The holder is added after the Animator already has its controller, and still has to get its
  // pass in the next frame. One layer with IK means one pass per frame.
  auto* hands = a->gameObject().AddComponent<HandHolder>();
  driver.Step();
  EXPECT_EQ(hands->passes, 1);
  EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftHand), hands->left);
  EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
  EXPECT_FLOAT_EQ(a->ikGoal(AvatarIKGoal::RightHand).rotationWeight, 1.0f);
  EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.0f);
  // Letting go still takes a pass, the second one, in which the holder writes the zero weights
  // itself.
  hands->holding = false;
  driver.Step();
  for (auto g : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(g), 0.0f);
    EXPECT_FLOAT_EQ(a->GetIKRotationWeight(g), 0.0f);
  }
  hands->holding = true;
  a->Play("Free");  // no IK in this state: no pass, and the weights fall back to 0
  driver.RunFrames(3);
  EXPECT_EQ(hands->passes, 2);
  EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
  hands->SetEnabled(false);
  a->Play("Hold");
  driver.Step();
  EXPECT_EQ(hands->passes, 2);  // disabled behaviours get no pass
}

TEST_F(AnimatorTest, UnknownParameterWarnsOnceAndDoesNothing) {
  Animator* a = Spawn(Make(kRacer));
  CaptureSink log;
  // Six calls through two different setters give one warning, because it depends on the missing
  // parameter and not on the call.
  for (int i = 0; i < 3; ++i) {
    a->SetBool("isFlying", true);
    a->SetTrigger("isFlying");
  }
  EXPECT_FALSE(a->GetBool("isFlying"));
  EXPECT_EQ(log.Count("parameter \"isFlying\" does not exist"), 1u);
  a->SetFloat("canRun", 3);  // a Bool, not a Float
  a->SetFloat("canRun", 3);
  EXPECT_EQ(log.Count("parameter \"canRun\" is a Bool, not a Float"), 1u);
  EXPECT_FALSE(a->GetBool("canRun"));
  // No name is known for this id, so the warning can only show the number.
  a->SetInteger(12345, 1);
  EXPECT_EQ(log.Count("parameter id 12345 does not exist"), 1u);
  // One each for isFlying, canRun and 12345.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
  // rfind with position 0 can match only at the start of the text, so this checks the prefix that
  // tells which object's Animator is speaking.
  EXPECT_EQ(log.lines().front().text.rfind("Animator on \"Model\": ", 0), 0u);
  driver.RunFrames(5);
  EXPECT_EQ(Current(a), "Idle");
}

// Every accessor, by name and by id alike, reaches parameters of its own kind only (a Bool
// read also reads a trigger); another kind warns once and leaves the value as it was.
TEST_F(AnimatorTest, EachAccessorTakesOnlyItsOwnKindByNameAndById) {
  auto controller = Make(R"({"parameters": [{"name": "b", "type": "Bool"}, {"name": "f", "type": "Float"},
      {"name": "i", "type": "Int"}, {"name": "t", "type": "Trigger"}],
      "layers": [{"defaultState": "Idle", "states": [{"name": "Idle", "loop": true}]}]})");
  for (bool byId : {false, true}) {
    SCOPED_TRACE(byId ? "by id" : "by name");
    // Each round takes a new Animator on the same controller and expects its warnings afresh, so
    // what has been warned about must not be remembered in the shared controller.
    Animator* a = Spawn(controller);
    // Both rounds expect the same texts, so a warning about a known parameter shows its name even
    // when the caller passed just the hash.
    auto p = [&](const char* name) {
      return byId ? Animator::Parameter(Animator::StringToHash(name)) : Animator::Parameter(name);
    };
    CaptureSink log;
    a->SetBool(p("b"), true);
    a->SetFloat(p("f"), 2.5f);
    a->SetInteger(p("i"), 7);
    a->SetTrigger(p("t"));
    EXPECT_TRUE(a->GetBool(p("b")));
    EXPECT_FLOAT_EQ(a->GetFloat(p("f")), 2.5f);
    EXPECT_EQ(a->GetInteger(p("i")), 7);
    EXPECT_TRUE(a->GetBool(p("t")));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    // Seven calls of the wrong kind follow, counting the two reads further down, but only six
    // warnings. SetTrigger and ResetTrigger on b share one, as both ask for a Trigger, whereas
    // reading b as a Float is a new mismatch and warns again.
    a->SetBool(p("t"), false);
    a->SetTrigger(p("b"));
    a->ResetTrigger(p("b"));
    a->SetFloat(p("i"), 1);
    a->SetInteger(p("f"), 1);
    EXPECT_TRUE(a->GetBool(p("t"))) << "SetBool does not clear a trigger";
    EXPECT_TRUE(a->GetBool(p("b"))) << "ResetTrigger does not clear a Bool";
    EXPECT_EQ(a->GetInteger(p("i")), 7);
    EXPECT_FLOAT_EQ(a->GetFloat(p("f")), 2.5f);
    EXPECT_EQ(a->GetFloat(p("b")), 0) << "the wrong kind reads as nothing";
    EXPECT_EQ(a->GetInteger(p("t")), 0);
    a->ResetTrigger(p("t"));
    EXPECT_FALSE(a->GetBool(p("t")));
    for (const char* warning :
         {"\"t\" is a Trigger, not a Bool", "\"b\" is a Bool, not a Trigger", "\"i\" is a Int, not a Float",
          "\"f\" is a Float, not a Int", "\"b\" is a Bool, not a Float", "\"t\" is a Trigger, not a Int"})
      EXPECT_EQ(log.Count(warning), 1u) << warning;
    EXPECT_EQ(log.Count(LogLevel::Warning), 6u);
  }
}

TEST_F(AnimatorTest, SwappingTheControllerKeepsNoStaleState) {
  auto racer = Make(kRacer);
  // Shares two parameter names with the first controller but gives canRun the opposite default, so
  // a value carried over by name would show. It has no handlers, so the Journal must stay silent
  // while it runs.
  auto swimmer = Make(R"({
    "parameters": [{"name": "canRun", "type": "Bool", "default": true}, {"name": "attackTrigger", "type": "Trigger"}],
    "layers": [{"defaultState": "Swim", "states": [{"name": "Dive"}, {"name": "Swim", "loop": true}]}]})");
  Animator* a = Spawn(racer);
  driver.Step();
  // Leaves the old controller with a changed Bool, a pending trigger and a fade under way, all of
  // which the swap has to drop.
  a->SetBool("canRun", false);
  a->SetTrigger("attackTrigger");
  a->CrossFade("Run", 1);
  {
    CaptureSink log;
    a->SetBool("canSwim", true);
    a->SetRuntimeAnimatorController(swimmer);
    EXPECT_EQ(a->runtimeAnimatorController(), swimmer);
    EXPECT_EQ(Current(a), "Swim");
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetBool("canRun"));          // the new controller's default
    EXPECT_FALSE(a->GetBool("attackTrigger"));  // no trigger carried over
    EXPECT_EQ(a->GetBehaviour<JournalHandler>(), nullptr);
    a->SetBool("canSwim", true);  // warnings belong to the controller they were about
    // One warning from before the swap and one from after it.
    EXPECT_EQ(log.Count("parameter \"canSwim\" does not exist"), 2u);
  }
  journal->lines.clear();
  driver.RunFrames(2);
  EXPECT_TRUE(journal->lines.empty());  // the old handlers got nothing: no Exit, no Update
  // Swapping back starts the first controller over as well.
  a->SetRuntimeAnimatorController(racer);
  EXPECT_EQ(Current(a), "Idle");
  EXPECT_TRUE(a->GetBool("isGrounded"));
  // Just one Enter is expected, so the trigger and the fade left behind in the first controller
  // have not survived its return.
  driver.Step();
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"Enter:Idle"}));
}

TEST_F(AnimatorTest, SwitchedOffAndOnStartsOverKeepingParameters) {
  Animator* a = Spawn(Make(kRacer));
  a->Play("Fall");
  a->SetBool("isGrounded", false);
  driver.RunFrames(5);
  journal->lines.clear();
  // Switching the object off sends no Exit for Fall, and neither does starting over: the first
  // line expected afterwards is the Enter of the default state.
  a->gameObject().SetActive(false);
  driver.RunFrames(5);
  a->gameObject().SetActive(true);
  EXPECT_EQ(Current(a), "Idle");
  EXPECT_FALSE(a->GetBool("isGrounded"));
  driver.Step();
  // All three lines come from one step. The default state is entered first, and as isGrounded kept
  // its value of false, the Any State transition fires in the same frame.
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"Enter:Idle", "Exit:Idle", "Enter:Fall"}));
  // A disabled Animator does not advance; a state played meanwhile waits for it.
  a->SetEnabled(false);
  float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  driver.RunFrames(10);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
  // Needed for the step below: with isGrounded still false the model would go from Attack straight
  // to Fall.
  a->SetBool("isGrounded", true);
  a->Play("Attack");
  journal->lines.clear();
  a->SetEnabled(true);
  // Unlike switching the whole object off and on, enabling the component again does not go back to
  // the default state.
  EXPECT_EQ(Current(a), "Attack");
  driver.Step();
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"Enter:Attack"}));
}

// Covers user code that replaces the controller while the Animator is in the middle of its own
// work, first from an event and then from a state handler.
TEST_F(AnimatorTest, CallbacksThatReplaceTheControllerAreSafe) {
  // An event that swaps the controller ends the old clip's events at once.
  auto steps = Make(kSteps);
  auto racer = Make(kRacer);
  auto swapping = Make(R"({"layers": [{"states": [{"name": "S", "length": 1, "events": [
      {"time": 0.05, "operation": "Step", "argument": 1}, {"time": 0.1, "operation": "Swap"},
      {"time": 0.15, "operation": "Step", "argument": 3}]}]}]})");
  Animator* a = Spawn(swapping);
  a->gameObject().GetComponent<Receiver>()->onSwap = [&] { a->SetRuntimeAnimatorController(steps); };
  // 0.3 s covers the events at 0.05, 0.1 and 0.15 s. The second one swaps the controller, so the
  // third belongs to a clip that is gone and must not be sent, and the time left over in the frame
  // fires no events of Walk.
  engine.Frame(0.3, 0.3);  // the whole list passes in one frame
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"Step(1)", "Swap"}));
  EXPECT_EQ(Current(a), "Walk");
  // A handler that rebinds its own Animator from OnStateExit (and so frees itself).
  auto rebinding = Make(R"({"parameters": [{"name": "go", "type": "Trigger"}], "layers": [{"states": [
      {"name": "A", "loop": true, "handlers": [{"type": "TestJournal", "rebindOnExit": true}, {"type": "TestJournal"}]},
      {"name": "B", "loop": true, "handlers": [{"type": "TestJournal"}]}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "go"}]}]}]})");
  // From here on journal belongs to the new model, so the steps of the first one, which keeps
  // walking, do not mix into the lines below.
  Animator* b = Spawn(rebinding, "Rebinder");
  driver.Step();
  b->SetTrigger("go");
  // The first frame sends Exit to the first handler, which rebinds, so the move to B is abandoned.
  // The second frame enters A anew with two new handlers. Setting the same controller again
  // therefore counts as a full restart.
  driver.RunFrames(2);
  // Two handlers on A: the second gets no Exit, the Animator starts over in A.
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"Enter:A", "Enter:A", "Exit:A", "Enter:A", "Enter:A"}));
  EXPECT_EQ(Current(b), "A");
  // The restart also clears the trigger; otherwise the second frame would have moved on to B.
  EXPECT_FALSE(b->GetBool("go"));
}

// Plays the same script twice, each time with a new engine, model and controller, and compares
// complete traces. A difference in state, time or callback order in one of the 400 frames makes
// the strings differ.
TEST_F(AnimatorTest, RunsAreDeterministic) {
  auto script = [] {
    Engine e;
    HeadlessDriver d(e);
    GameObject* g = GameObject::Create("Model");
    auto* j = g->AddComponent<Journal>();
    g->AddComponent<Receiver>();
    Animator* a = g->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(Make(kRacer));
    a->applyRootMotion = true;
    std::ostringstream trace;
    for (int frame = 0; frame < 400; ++frame) {
      // The inputs change at periods of 37, 53, 7 and 90 frames, so they meet in shifting
      // combinations. The model is off the ground in the last 10 of each 90 frames, and the
      // multiplier runs from 0.5 to 2.
      if (frame % 37 == 0) a->SetTrigger("attackTrigger");
      if (frame % 53 == 0) a->SetBool("canRun", frame % 106 == 0);
      a->SetFloat("speedMultiplier", 0.5f + static_cast<float>(frame % 7) / 4);
      a->SetBool("isGrounded", frame % 90 < 80);
      if (frame == 200) e.time().timeScale = 0.5f;
      d.Step();
      AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
      std::uint32_t bits;
      // The time goes into the trace as its bit pattern, because printing a float rounds it and
      // could hide a tiny difference. memcpy is the well-defined way to read those bits.
      std::memcpy(&bits, &s.normalizedTime, sizeof bits);
      trace << s.name << ':' << bits << (a->IsInTransition(0) ? "~" : "") << ';';
    }
    for (auto& l : j->lines) trace << l << ';';
    return trace.str();
  };
  std::string first = script();
  EXPECT_EQ(first, script());
  // Two traces that never left Idle would be equal as well, so these checks make sure that the
  // script really reached the other states.
  EXPECT_NE(first.find("Attack"), std::string::npos);
  EXPECT_NE(first.find("Fall"), std::string::npos);
  EXPECT_NE(first.find("Run"), std::string::npos);
}

TEST_F(AnimatorTest, SystemRunsOnScaledTime) {
  Animator* a = Spawn(Make(kRacer));
  ASSERT_NE(engine.GetSystem<AnimatorSystem>(), nullptr);  // added by the first Animator
  engine.time().timeScale = 0.5f;
  // RunSeconds counts unscaled time: 1 s at half scale advances the 2 s clip by 0.5 s, which is
  // 0.25. At scale 0 the frames still run, but the clip stands still.
  driver.RunSeconds(1);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  engine.time().timeScale = 0;
  driver.RunSeconds(1);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

}  // namespace
