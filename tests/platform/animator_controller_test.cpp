/*
 * Checks how animator controllers are read from JSON: a full document has to arrive field by field
 * in the parsed controller, and a malformed one has to yield an error with the asset, the key path
 * and a phrase of what was expected. Other tests write a content folder to the temporary
 * directory, so that library loading, prefab instantiation and library-wide validation run on real
 * files. The rest covers the sharing of parsed controllers between loads and the root motion
 * arithmetic of a state. The fixture registers a handler type and the animation components first,
 * because the documents refer to them by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/animation/AnimationComponents.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "platform/core/Engine.h"

using namespace Platform;

namespace {

// Gives the documents below a handler type with one typed field. Because Reflect binds "count" to
// an int, {"count": "many"} has to be refused with "an integer" at the key of that field.
struct CountingHandler : AnimatorStateHandler {
  int count = 0;
  void Reflect(FieldReader& f) override { f("count", count); }
};

// The constructor runs once per test while the handler registry is reached through one shared
// Instance(), so registering the same name again within a process has to be harmless.
struct ControllerTest : ::testing::Test {
  ControllerTest() {
    AnimatorStateHandlerRegistry::Instance().Register<CountingHandler>("TestCounter");
    RegisterAnimationComponents();
  }
};

// The default state is listed second and the two events stand in reverse time order. A reader that
// took the first state, or kept events in document order, would therefore fail here.
TEST_F(ControllerTest, ReadsEveryPartOfTheFormat) {
  std::vector<ContentError> errors;
  auto c = AnimatorController::FromJson(Json::parse(R"({
    "parameters": [
      {"name": "isGrounded", "type": "Bool", "default": true},
      {"name": "speedMultiplier", "type": "Float", "default": 1.5},
      {"name": "IdleIndex", "type": "Int", "default": 3},
      {"name": "climbingTrigger", "type": "Trigger"}],
    "layers": [{
      "defaultState": "Climbing Ladder",
      "states": [
        {"name": "Run", "loop": true},
        {"name": "Climbing Ladder", "tag": "Ladder", "length": 1.2, "speed": 2, "speedParameter": "speedMultiplier",
         "ik": true,
         "events": [{"time": 0.9, "operation": "Late"}, {"time": 0.3, "operation": "Early", "argument": "left"}],
         "rootMotion": [{"normalizedTime": 0, "offset": [0, 0, 0]}, {"normalizedTime": 1, "offset": [0, 2, 0]}],
         "handlers": [{"type": "TestCounter", "count": 4}]}],
      "transitions": [
        {"from": "Any State", "to": "Run", "conditions": [{"parameter": "isGrounded"}]},
        {"from": "Run", "to": "Climbing Ladder", "conditions": [{"parameter": "climbingTrigger"},
          {"parameter": "IdleIndex", "mode": "NotEqual", "threshold": 2}], "duration": 0.1, "hasExitTime": true,
          "exitTime": 0.5}]},
      {"name": "Arms", "ik": true, "states": [{"name": "Hold"}]}]})"),
                                        "animators/Test", errors);
  // This has to be an ASSERT, since the lines below dereference the controller. The streamed
  // message is evaluated only on failure, and it guards errors[0] against an empty list.
  ASSERT_TRUE(c) << (errors.empty() ? "" : errors[0].Message());
  ASSERT_EQ(c->parameters().size(), 4u);
  EXPECT_TRUE(c->parameters()[0].defaultBool);
  EXPECT_FLOAT_EQ(c->parameters()[1].defaultFloat, 1.5f);
  EXPECT_EQ(c->parameters()[2].defaultInt, 3);
  EXPECT_EQ(c->parameters()[3].type, AnimatorControllerParameterType::Trigger);
  // FindParameter answers with the position in the parameter list: IdleIndex is the third entry,
  // hence 2.
  EXPECT_EQ(c->FindParameter(Animator::StringToHash("IdleIndex")), 2);
  ASSERT_EQ(c->layers().size(), 2u);
  const auto& base = c->layers()[0];
  // The first layer has no "name" in the document and gets this default. The same text becomes the
  // prefix of the full path that is hashed further down.
  EXPECT_EQ(base.name, "Base Layer");
  // References between parts are resolved to indices while reading: "Climbing Ladder" is the
  // second state, so 1, and its speedParameter below is 1 because speedMultiplier is the second
  // parameter.
  EXPECT_EQ(base.defaultState, 1);
  const auto& climb = base.states[1];
  EXPECT_EQ(climb.tag, "Ladder");
  EXPECT_FLOAT_EQ(climb.length, 1.2f);
  EXPECT_EQ(climb.speedParameter, 1);
  EXPECT_TRUE(climb.ik);
  ASSERT_EQ(climb.events.size(), 2u);
  EXPECT_EQ(climb.events[0].operation, "Early");  // ordered by time
  EXPECT_EQ(std::get<std::string>(climb.events[0].argument), "left");
  // Event times are written in seconds and stored as a share of the clip: 0.9 / 1.2 = 0.75. The
  // state's speed of 2 plays no part in this.
  EXPECT_NEAR(climb.events[1].normalizedTime, 0.75, 1e-6);
  // A quarter of the way between the keys (0, 0, 0) and (0, 2, 0) gives 2 * 0.25 = 0.5 in y.
  EXPECT_EQ(climb.RootOffsetAt(0.25), (Vector3{0, 0.5f, 0}));
  EXPECT_EQ(climb.fullPathHash, Animator::StringToHash("Base Layer.Climbing Ladder"));
  ASSERT_EQ(climb.handlers.size(), 1u);
  EXPECT_EQ(climb.handlers[0].type, "TestCounter");
  // Transitions from "Any State" are kept in a list of the layer. That is why Run, which has the
  // other transition, holds exactly one of its own.
  ASSERT_EQ(base.anyStateTransitions.size(), 1u);
  ASSERT_EQ(base.states[0].transitions.size(), 1u);
  const auto& t = base.states[0].transitions[0];
  EXPECT_EQ(t.destination, 1);
  ASSERT_EQ(t.conditions.size(), 2u);
  // The document gives this condition no mode. On a Trigger a missing mode reads as If, while the
  // Int condition after it names its mode and threshold.
  EXPECT_EQ(t.conditions[0].mode, AnimatorConditionMode::If);
  EXPECT_EQ(t.conditions[1].mode, AnimatorConditionMode::NotEqual);
  EXPECT_FLOAT_EQ(t.duration, 0.1f);
  EXPECT_FLOAT_EQ(t.exitTime, 0.5f);
  EXPECT_EQ(c->layers()[1].name, "Arms");
  EXPECT_EQ(c->FindState(1, "Hold"), 0);
  // States are looked up within one layer. "Hold" belongs to layer 1, so asking layer 0 gives -1,
  // the answer for not found.
  EXPECT_EQ(c->FindState(0, "Hold"), -1);
}

// Feeds one faulty document after another to FromJson. Each must be refused as a whole, and one of
// the reported errors must point at the offending place.
TEST_F(ControllerTest, MalformedControllerNamesTheKey) {
  // The key has to match exactly, while the last field needs only to occur somewhere in the
  // error's expected text, so the wording around it may change freely.
  struct Case {
    const char* json;
    const char* key;
    const char* says;  // part of what was expected
  };
  // Keys are paths from the document root with zero-based indices, and a fault of the root itself
  // has an empty key. A fault of a whole object stops at that object: a transition with neither
  // conditions nor exit time is reported as layers[0].transitions[0]. An unknown key is reported
  // under its own spelling, as with hasExitTme. A new validation rule needs a row here with its
  // path and phrase.
  const Case cases[] = {
      {R"([])", "", "an animator controller object"},
      {R"({"parameters": []})", "layers", "at least one layer"},
      {R"({"layers": [{"states": []}]})", "layers[0].states", "at least one state"},
      {R"({"layer": [], "layers": [{"states": [{"name": "A"}]}]})", "layer", "\"layer\" is not one"},
      {R"({"parameters": [{"name": "p", "type": "Double"}], "layers": [{"states": [{"name": "A"}]}]})",
       "parameters[0].type", "Float, Int, Bool or Trigger"},
      {R"({"parameters": [{"name": "p", "type": "Bool", "default": "yes"}], "layers": [{"states": [{"name": "A"}]}]})",
       "parameters[0].default", "true or false"},
      {R"({"parameters": [{"name": "p", "type": "Int", "default": 1.5}], "layers": [{"states": [{"name": "A"}]}]})",
       "parameters[0].default", "an integer"},
      {R"({"parameters": [{"name": "p", "type": "Trigger", "default": true}], "layers": [{"states": [{"name": "A"}]}]})",
       "parameters[0].default", "no default"},
      {R"({"parameters": [{"name": "p", "type": "Bool"}, {"name": "p", "type": "Float"}], "layers": [{"states": [{"name": "A"}]}]})",
       "parameters[1].name", "\"p\" repeats"},
      {R"({"parameters": [{"type": "Bool"}], "layers": [{"states": [{"name": "A"}]}]})", "parameters[0].name", "required"},
      {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "layers[0].states[1].name", "\"A\" repeats"},
      {R"({"layers": [{"states": [{"name": "Any State"}]}]})", "layers[0].states[0].name", "other than \"Any State\""},
      {R"({"layers": [{"states": [{"name": "A", "length": "long"}]}]})", "layers[0].states[0].length", "a number"},
      {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})", "layers[0].states[0].length", "above 0"},
      {R"({"layers": [{"states": [{"name": "A", "speed": -1}]}]})", "layers[0].states[0].speed", "0 or more"},
      {R"({"layers": [{"states": [{"name": "A", "loop": "yes"}]}]})", "layers[0].states[0].loop", "true or false"},
      {R"({"parameters": [{"name": "b", "type": "Bool"}], "layers": [{"states": [{"name": "A", "speedParameter": "b"}]}]})",
       "layers[0].states[0].speedParameter", "a Float parameter"},
      {R"({"layers": [{"states": [{"name": "A", "length": 1, "events": [{"time": 2, "operation": "X"}]}]}]})",
       "layers[0].states[0].events[0].time", "0 to the state's length"},
      {R"({"layers": [{"states": [{"name": "A", "events": [{"time": 0}]}]}]})", "layers[0].states[0].events[0].operation",
       "required"},
      {R"({"layers": [{"states": [{"name": "A", "events": [{"time": 0, "operation": "X", "argument": [1]}]}]}]})",
       "layers[0].states[0].events[0].argument", "a number or a text"},
      {R"({"layers": [{"states": [{"name": "A", "rootMotion": [{"normalizedTime": 0.5, "offset": [0, 1, 0]},
          {"normalizedTime": 0.25, "offset": [0, 2, 0]}]}]}]})",
       "layers[0].states[0].rootMotion[1].normalizedTime", "not below the previous"},
      {R"({"layers": [{"states": [{"name": "A", "rootMotion": [{"normalizedTime": 0, "offset": [0, 1]}]}]}]})",
       "layers[0].states[0].rootMotion[0].offset", "an array of 3 numbers"},
      {R"({"layers": [{"states": [{"name": "A", "handlers": [{"type": "Nope"}]}]}]})", "layers[0].states[0].handlers[0].type",
       "\"Nope\" is not one"},
      {R"({"layers": [{"states": [{"name": "A", "handlers": [{"type": "TestCounter", "count": "many"}]}]}]})",
       "layers[0].states[0].handlers[0].count", "an integer"},
      {R"({"layers": [{"defaultState": "B", "states": [{"name": "A"}]}]})", "layers[0].defaultState", "\"B\" is not one"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Jmp", "hasExitTime": true}]}]})",
       "layers[0].transitions[0].to", "\"Jmp\" is not one"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "Z", "to": "A", "hasExitTime": true}]}]})",
       "layers[0].transitions[0].from", "\"Z\" is not one"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A", "hasExitTime": true}]}]})",
       "layers[0].transitions[0].from", "required"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "hasExitTme": true}]}]})",
       "layers[0].transitions[0].hasExitTme", "\"hasExitTme\" is not one"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]}]})", "layers[0].transitions[0]",
       "conditions or hasExitTime"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "hasExitTime": true, "duration": -1}]}]})",
       "layers[0].transitions[0].duration", "0 or more"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
          "conditions": [{"parameter": "isGrounded"}]}]}]})",
       "layers[0].transitions[0].conditions[0].parameter", "\"isGrounded\" is not one"},
      {R"({"parameters": [{"name": "b", "type": "Bool"}], "layers": [{"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "A", "conditions": [{"parameter": "b", "mode": "Greater", "threshold": 1}]}]}]})",
       "layers[0].transitions[0].conditions[0].mode", "If or IfNot"},
      {R"({"parameters": [{"name": "t", "type": "Trigger"}], "layers": [{"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "A", "conditions": [{"parameter": "t", "mode": "IfNot"}]}]}]})",
       "layers[0].transitions[0].conditions[0].mode", "fits a Trigger"},
      {R"({"parameters": [{"name": "f", "type": "Float"}], "layers": [{"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "A", "conditions": [{"parameter": "f"}]}]}]})",
       "layers[0].transitions[0].conditions[0].mode", "Greater, Less, Equals or NotEqual"},
      {R"({"parameters": [{"name": "f", "type": "Float"}], "layers": [{"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "A", "conditions": [{"parameter": "f", "mode": "Bigger", "threshold": 1}]}]}]})",
       "layers[0].transitions[0].conditions[0].mode", "\"Bigger\" is not one"},
      {R"({"parameters": [{"name": "f", "type": "Float"}], "layers": [{"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "A", "conditions": [{"parameter": "f", "mode": "Less"}]}]}]})",
       "layers[0].transitions[0].conditions[0].threshold", "required"},
      {R"({"parameters": [{"name": "i", "type": "Int"}], "layers": [{"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "A", "conditions": [{"parameter": "i", "mode": "Equals", "threshold": 1.5}]}]}]})",
       "layers[0].transitions[0].conditions[0].threshold", "an integer"},
      {R"({"parameters": [{"name": "b", "type": "Bool"}], "layers": [{"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "A", "conditions": [{"parameter": "b", "threshold": 1}]}]}]})",
       "layers[0].transitions[0].conditions[0].threshold", "no threshold"},
  };
  for (const Case& c : cases) {
    // A fresh list for each case keeps an error of an earlier document from satisfying a later
    // one.
    std::vector<ContentError> errors;
    auto controller = AnimatorController::FromJson(Json::parse(c.json), "animators/Bad", errors);
    EXPECT_FALSE(controller) << c.json;
    bool found = false;
    // Searches the whole list and not just its first entry, because one document can break more
    // than one rule: the misspelled hasExitTme also leaves its transition without an exit time.
    // The asset must be the name that was passed to FromJson.
    for (auto& e : errors) found = found || (e.asset == "animators/Bad" && e.key == c.key && e.expected.find(c.says) != std::string::npos);
    EXPECT_TRUE(found) << c.json << "\n  wanted " << c.key << ": " << c.says << "\n  got "
                       << (errors.empty() ? "no error" : errors[0].Message());
  }
}

// A content folder on disk, removed afterwards.
struct ContentFolder {
  // The process id separates test processes that run at the same time, and the counter separates
  // several folders made by one process, as in the loop over bad controllers below.
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("capeline-animator-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  static inline int counter = 0;
  ContentFolder() { std::filesystem::create_directories(root); }
  // Removes the whole tree when the object leaves scope, also when a failed ASSERT returns from
  // the test early.
  ~ContentFolder() { std::filesystem::remove_all(root); }
  // Creates the parent directories first, as opening a stream does not, so nested names such as
  // animators/forms/Broken.json work. The stream is a temporary that closes at the end of its
  // statement, so the text is on disk before a library loads the folder.
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = root / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
};

// No defaultState is given, so the model begins in Run, the first state. The transition has no
// duration either, so one step after the trigger is enough to arrive in the ladder state.
const char* kClimber = R"({
  "parameters": [{"name": "climbingTrigger", "type": "Trigger"}],
  "layers": [{"states": [{"name": "Run", "loop": true}, {"name": "Climbing Ladder", "length": 1}],
    "transitions": [{"from": "Run", "to": "Climbing Ladder", "conditions": [{"parameter": "climbingTrigger"}]}]}]})";

// Follows a controller from the file through the prefab to a running Animator. Broken.json is
// faulty too, but no prefab refers to it, so the load succeeds and the fault appears only in
// ValidateAll at the end.
TEST_F(ControllerTest, PrefabAnimatorLoadsItsControllerFromTheLibrary) {
  ContentFolder folder;
  folder.Write("animators/Climber.json", kClimber);
  folder.Write("animators/forms/Broken.json", R"({"layers": [{"states": [{"name": "A"}],
      "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]}]})");
  folder.Write("prefabs/Racer.json", R"({"name": "Racer", "children": [{"name": "Model", "components": [
      {"type": "Animator", "controller": "Climber", "applyRootMotion": true, "speed": 1.5}]}]})");
  Engine engine;
  ContentLibrary library;
  auto errors = library.Load(folder.root);
  ASSERT_TRUE(errors.empty()) << errors[0].Message();
  GameObject* racer = library.GetPrefab("Racer")->Instantiate();
  ASSERT_TRUE(racer);
  // The Animator sits on the child "Model" and not on the prefab's root, hence the search through
  // the children.
  Animator* a = racer->GetComponentInChildren<Animator>();
  ASSERT_TRUE(a);
  ASSERT_TRUE(a->runtimeAnimatorController());
  // The prefab says just "Climber", while the controller's name is the asset path including its
  // folder.
  EXPECT_EQ(a->runtimeAnimatorController()->name(), "animators/Climber");
  EXPECT_TRUE(a->applyRootMotion);
  EXPECT_FLOAT_EQ(a->speed, 1.5f);
  HeadlessDriver driver(engine);
  a->SetTrigger("climbingTrigger");
  driver.Step();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Climbing Ladder"));
  // A controller no prefab names is still checked by the start-up validation.
  auto all = AnimatorController::ValidateAll(library);
  // Exactly one error also means that the valid Climber controller adds none of its own.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].asset, "animators/forms/Broken");
  EXPECT_EQ(all[0].key, "layers[0].transitions[0].to");
}

// Covers a controller that does not exist and one that exists but is malformed. Both are filed
// against the prefab and its controller field, with the inner cause carried in the expected text,
// so the author of the prefab learns where the reference stands as well as what is wrong with it.
TEST_F(ControllerTest, PrefabWithABadControllerFailsTheLoad) {
  struct Case {
    const char* controller;
    const char* says;
  };
  const Case cases[] = {
      {"Missing", "content/animators/Missing.json"},
      {"Broken", "animators/Broken: layers[0].states[0].length: expected a clip length in seconds above 0"},
  };
  for (const Case& c : cases) {
    ContentFolder folder;
    folder.Write("animators/Broken.json", R"({"layers": [{"states": [{"name": "A", "length": -1}]}]})");
    // The first piece ends inside an open quote and the last one begins by closing it, so the name
    // lands between them as a JSON string.
    folder.Write("prefabs/Racer.json", std::string(R"({"components": [{"type": "Animator", "controller": ")") +
                                           c.controller + R"("}]})");
    ContentLibrary library;
    auto errors = library.Load(folder.root);
    ASSERT_EQ(errors.size(), 1u) << c.controller;
    EXPECT_EQ(errors[0].asset, "Racer");
    EXPECT_EQ(errors[0].key, "components[0].controller");
    EXPECT_NE(errors[0].expected.find(c.says), std::string::npos) << errors[0].Message();
    EXPECT_EQ(library.GetPrefab("Racer"), nullptr);  // nothing runs on half-read content
  }
}

// Animators of one controller share one reading of it, until the asset changes; a faulty asset
// is never kept, so each use reports its fault.
TEST_F(ControllerTest, LoadsShareOneReadingUntilTheAssetChanges) {
  ContentLibrary library;
  // Builds a controller whose only state is also its default, so the state's name alone tells
  // which reading a test holds.
  auto controller = [](const char* state) {
    return Json::parse(std::string(R"({"layers": [{"defaultState": ")") + state + R"(", "states": [{"name": ")" +
                       state + R"("}]}]})");
  };
  library.AddAsset("animators/Runner", controller("Run"));
  std::vector<ContentError> errors;
  auto first = AnimatorController::Load(library, "Runner", errors);
  ASSERT_NE(first, nullptr);
  // Compares pointers: the second load has to return the very same object, not an equal copy.
  EXPECT_EQ(AnimatorController::Load(library, "Runner", errors), first);

  // Adding an asset under a name already in use replaces it, and the next Load has to notice that.
  // The controller held in first must stay unchanged, since running animators may still use it.
  library.AddAsset("animators/Runner", controller("Fly"));
  auto changed = AnimatorController::Load(library, "Runner", errors);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->layers().at(0).states.at(0).name, "Fly");
  EXPECT_EQ(first->layers().at(0).states.at(0).name, "Run") << "an animator keeps what it was given";
  EXPECT_TRUE(errors.empty());

  library.AddAsset("animators/Broken", Json::parse(R"({"layers": [{"defaultState": "Nowhere", "states": []}]})"));
  for (int use = 0; use < 2; ++use) {
    // The list is new for each use, so the second round passes only if the fault is reported again
    // rather than remembered as a bare failure.
    std::vector<ContentError> faults;
    EXPECT_EQ(AnimatorController::Load(library, "Broken", faults), nullptr);
    EXPECT_FALSE(faults.empty()) << "use " << use;
  }
}

// RootMotionDelta takes normalized times that keep counting across loops, so 2.5 means the middle
// of the third cycle. A looping state adds the gain of a cycle, last key minus first, for each
// whole loop passed.
TEST_F(ControllerTest, RootMotionTrackBetweenAndAcrossLoops) {
  AnimatorController::State s;
  // The track starts at 1 and ends at 2, a gain of 1 per cycle. From 0.5 to 2.5 the offset goes
  // from 1.5 to 1.5 + 2, a delta of 2; without looping, 0.5 to 3 gives 2 - 1.5 = 0.5. From 0.9,
  // where the last key already holds at 2, to 1.3 it is 1.1 + 1 - 2 = 0.1.
  s.rootMotion = {{0.25f, {0, 1, 0}}, {0.75f, {0, 2, 0}}};
  struct Case {
    bool loop;
    double from, to;
    float y;
  };
  const Case cases[] = {
      {false, 0, 0.25, 0},       // constant before the first key
      {false, 0.25, 0.5, 0.5f},  // linear between keys
      {false, 0.5, 3, 0.5f},     // a clip that does not loop stops at the end of its track
      {true, 0.5, 2.5, 2.0f},    // two whole cycles of +1 each
      {true, 0.9, 1.3, 0.1f},    // across one loop boundary: 1 + 0.1 - 1
      {true, 1, 1, 0},
  };
  for (const Case& c : cases) {
    s.loop = c.loop;
    EXPECT_NEAR(s.RootMotionDelta(c.from, c.to).y, c.y, 1e-5f) << c.loop << " " << c.from << "-" << c.to;
  }
}

}  // namespace
