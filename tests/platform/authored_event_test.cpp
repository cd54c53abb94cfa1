/*
 * Runs an AuthoredEvent from JSON wiring to the calls it makes. A Prefab built from kWired creates
 * a Sender and two Receivers, Invoke walks the wired calls, and each Receiver writes what it got
 * into the vector that journal points at. The tests compare that vector, so both the order and the
 * arguments are checked, and they count captured warnings for the calls that could not be made.
 * The last test only validates broken wiring and raises nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/AuthoredEvent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace Platform;

namespace {

// The registry builds Receivers from content, so a test cannot hand them its vector; they reach it
// through this pointer. It is null outside a fixture's lifetime, and a Receiver must not be called
// then.
std::vector<std::string>* journal = nullptr;

std::string Describe(const CallArg& arg) {
  struct {
    std::string operator()(std::monostate) const { return "-"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    // Built by appending: GCC 12 misreports "literal" + std::string as an overlapping copy.
    std::string operator()(int i) const { return std::string("i").append(std::to_string(i)); }
    std::string operator()(float f) const { return std::string("f").append(std::to_string(f).substr(0, 4)); }
    std::string operator()(const std::string& s) const { return "'" + s + "'"; }
  } visit;
  return std::visit(visit, arg);
}

// Records each call it receives, with its object's name and the argument.
struct Receiver : Component {
  Receiver() {
    // Both name() and journal are read when the call arrives, not when it is registered, so the
    // entry carries the object's name at that moment.
    RegisterCall("Hit", [this](const CallArg& a) { journal->push_back(name() + ".Hit(" + Describe(a) + ")"); });
  }
  std::string_view TypeName() const override { return "EventReceiver"; }
};

struct Sender : Behaviour {
  AuthoredEvent onDetection;
  std::string_view TypeName() const override { return "EventSender"; }
  void Reflect(FieldReader& f) override { f("onDetection", onDetection); }
};

// Seven calls, three of them broken on purpose: the second names an unknown operation, the fourth
// a component that Smoke lacks, and the last has no target. They sit between good calls, so a
// raise that stopped at the first failure would lose later journal entries.
const Json kWired = Json::parse(R"({
  "name": "Obstacle",
  "components": [ { "type": "EventSender", "onDetection": { "calls": [
      { "target": "Gate", "component": "EventReceiver", "operation": "Hit", "argument": 3 },
      { "target": "Gate", "component": "EventReceiver", "operation": "Missing" },
      { "target": "Smoke", "component": "EventReceiver", "operation": "Hit", "argument": "puff" },
      { "target": "Smoke", "component": "EventSender", "operation": "Hit" },
      { "target": "Gate", "component": "EventReceiver", "operation": "Hit" },
      { "target": "Smoke", "component": "GameObject", "operation": "SetActive", "argument": false },
      { "component": "EventReceiver", "operation": "Hit", "argument": 1.5 } ] } } ],
  "children": [
    { "name": "Gate", "components": [ { "type": "EventReceiver" } ] },
    { "name": "Smoke", "components": [ { "type": "EventReceiver" } ] } ]
})");

struct AuthoredEventTest : ::testing::Test {
  AuthoredEventTest() {
    // The prefab finds component types by these strings, so they must be registered before
    // Instantiate. The fixture is built anew for each test, so the same names are registered
    // repeatedly.
    ComponentRegistry::Instance().Register<Receiver>("EventReceiver");
    ComponentRegistry::Instance().Register<Sender>("EventSender");
    journal = &calls;
  }
  // The body runs before the members are destroyed, so journal never points at a dead vector.
  ~AuthoredEventTest() override { journal = nullptr; }
  Engine engine;
  HeadlessDriver driver{engine};
  std::vector<std::string> calls;
};

TEST_F(AuthoredEventTest, RunsTheWiredCallsInOrderAndSkipsBrokenOnesWithOneWarningEach) {
  GameObject* obstacle = Prefab("Obstacle", kWired).Instantiate();
  ASSERT_TRUE(obstacle);
  auto* sender = obstacle->GetComponent<Sender>();
  sender->onDetection.AddListener([this] { calls.push_back("listener"); });
  sender->onDetection.AddListener([this](const CallArg& a) { calls.push_back("listener(" + Describe(a) + ")"); });

  // Capturing starts after the prefab is built, so the counts below cover the raise alone.
  CaptureSink log;
  sender->onDetection.Invoke(7);
  // Calls without a fixed argument get the one raised with; listeners run after the calls.
  EXPECT_EQ(calls, (std::vector<std::string>{"Gate.Hit(i3)", "Smoke.Hit('puff')", "Gate.Hit(i7)", "listener",
                                             "listener(i7)"}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);  // no such operation, no such component, no target
  EXPECT_TRUE(log.Contains("EventReceiver on Gate has no operation Missing"));
  EXPECT_TRUE(log.Contains("Smoke has no EventSender for Hit"));
  EXPECT_TRUE(log.Contains("EventReceiver.Hit has no target"));
  // The sixth call's fixed false wins over the raised 7, and it still ran after two broken calls.
  EXPECT_FALSE(obstacle->transform().Find("Smoke")->gameObject().activeSelf());
}

TEST_F(AuthoredEventTest, DestroyedTargetsWarnAndListenersCanBeRemoved) {
  GameObject* obstacle = Prefab("Obstacle", kWired).Instantiate();
  auto* sender = obstacle->GetComponent<Sender>();
  int heard = 0;
  sender->onDetection.AddListener([&heard] { ++heard; });
  Platform::Destroy(&obstacle->transform().Find("Gate")->gameObject());
  // Destroy only marks the object; the frame has to end before Gate is really gone.
  driver.Step();

  CaptureSink log;
  sender->onDetection.Invoke();
  // Calls one, two and five went to Gate. Call four still warns, but about the missing component,
  // so the next check counts by message text instead of by level.
  EXPECT_EQ(calls, (std::vector<std::string>{"Smoke.Hit('puff')"}));
  EXPECT_EQ(log.Count("has no target"), 4u);  // three calls on the gone Gate, one never wired
  EXPECT_EQ(heard, 1);

  sender->onDetection.RemoveAllListeners();
  sender->onDetection.Invoke();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(sender->onDetection.calls().size(), 7u);  // the authored calls stay
}

TEST_F(AuthoredEventTest, ListenerAddedWhileRaisingWaitsForTheNextRaise) {
  AuthoredEvent event;
  int late = 0;
  // The first raise adds one inner listener without running it. The second runs that one, making
  // late 1, and adds another that waits in turn.
  event.AddListener([&] { event.AddListener([&late] { ++late; }); });
  event.Invoke();
  EXPECT_EQ(late, 0);
  event.Invoke();
  EXPECT_EQ(late, 1);
}

TEST_F(AuthoredEventTest, MalformedWiringIsAContentError) {
  struct Case {
    const char* call;
    const char* key;
  };
  // The expected key is the full path to the faulty value. An array is no valid argument, and
  // 3000000000 does not fit an int, whose largest value is 2147483647.
  const Case cases[] = {
      {R"({"target": "Gate", "operation": "Hit"})", "components[0].onDetection.calls[0].component"},
      {R"({"target": "Gate", "component": "EventReceiver"})", "components[0].onDetection.calls[0].operation"},
      {R"({"target": "Gate", "component": "Nope", "operation": "Hit"})", "components[0].onDetection.calls[0].component"},
      {R"({"target": "Gate", "component": "EventReceiver", "operation": "Hit", "argument": [1]})",
       "components[0].onDetection.calls[0].argument"},
      {R"({"target": "Gate", "component": "EventReceiver", "operation": "Hit", "argument": 3000000000})",
       "components[0].onDetection.calls[0].argument"},
      {R"({"target": "Nowhere", "component": "EventReceiver", "operation": "Hit"})",
       "components[0].onDetection.calls[0].target"},
  };
  for (const Case& c : cases) {
    // Each case starts from the same prefab with an empty call list, so the broken call has index
    // 0.
    Json j = Json::parse(R"({"components": [{"type": "EventSender", "onDetection": {"calls": []}}],
                             "children": [{"name": "Gate"}]})");
    j["components"][0]["onDetection"]["calls"].push_back(Json::parse(c.call));
    auto errors = Prefab("Broken", j).Validate();
    ASSERT_EQ(errors.size(), 1u) << c.call;
    EXPECT_EQ(errors[0].key, c.key) << c.call;
  }
}

}  // namespace
