// Animator controllers: the state machines that Animators play, authored as JSON assets.
//
// A controller lives in content/animators/<name>.json (asset "animators/<name>"); an
// Animator's "controller" field names it as <name>. The whole format:
//
//   { "parameters": [
//       { "name": "isGrounded", "type": "Bool", "default": true },     Bool default false
//       { "name": "speedMultiplier", "type": "Float", "default": 1 },  Float default 0
//       { "name": "IdleIndex", "type": "Int", "default": 0 },          Int default 0
//       { "name": "climbingTrigger", "type": "Trigger" } ],            no default
//     "layers": [ {
//       "name": "Base Layer",            optional ("Base Layer", then "Layer 1", ...)
//       "ik": false,                     inverse-kinematics pass in every state of the layer
//       "defaultState": "Run",           optional; the first state when absent
//       "states": [ {
//         "name": "Climbing Ladder",     required, unique in the layer, not "Any State"
//         "tag": "Ladder",               optional
//         "length": 1.2,                 clip length in seconds, above 0 (default 1)
//         "speed": 1,                    playback rate, 0 or more (default 1)
//         "speedParameter": "speedMultiplier",   optional Float parameter multiplying speed
//         "loop": true,                  default false: the clip holds its last frame
//         "ik": false,                   inverse-kinematics pass while this state is current
//         "events": [ { "time": 0.6, "operation": "FootStep", "argument": 1 } ],
//             time: seconds into the clip (0 to length); the operation is called by name
//             on every component of the Animator's object that has it; argument optional:
//             true/false, an integer, a number or a text
//         "rootMotion": [ { "normalizedTime": 0, "offset": [0, 0, 0] },
//                         { "normalizedTime": 1, "offset": [0, 1.5, 0] } ],
//             the animated local offset of the model, linear between keys (normalized
//             times from 0 to 1, not decreasing); constant before the first and after the
//             last key; a looping state adds one whole cycle per loop
//         "handlers": [ { "type": "LadderClimb", "someField": 2 } ] } ],
//             registered state-handler types, each with its own authored fields
//       "transitions": [ {
//         "from": "Run",                 a state of this layer, or "Any State"
//         "to": "Climbing Ladder",       a state of this layer
//         "conditions": [
//           { "parameter": "climbingTrigger" },                   Trigger: mode "If" (default)
//           { "parameter": "isGrounded", "mode": "IfNot" },       Bool: "If" (default) or "IfNot"
//           { "parameter": "speedMultiplier", "mode": "Greater", "threshold": 1.5 } ],
//                                         Float/Int: "Greater", "Less", "Equals", "NotEqual"
//         "hasExitTime": false,          default false
//         "exitTime": 0.9,               normalized time of the source state (default 1)
//         "duration": 0.25,              cross-fade in seconds (default 0: at once)
//         "canTransitionToSelf": false } ] } ] }   for "Any State": may restart the current state
//
// Every object rejects keys it does not know (a handler entry's other keys are its fields).
// A transition needs a condition or an exit time. Exit time: below 1 on a looping state it
// is met in the update in which the state passes that point of any loop; otherwise once the
// normalized time has reached it.
// Loading checks everything (unknown states, parameters and handler types, wrong kinds,
// ranges) and reports each fault with the asset, the key path and what was expected.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/JsonNode.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class ContentLibrary;

// Ids of parameter and state names (32-bit FNV-1a): stable across runs and builds, so game
// code can keep them as constants.
constexpr int AnimatorStringToHash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

class AnimatorController {
 public:
  static constexpr std::string_view kAnyState = "Any State";
  static constexpr std::string_view kAssetFolder = "animators/";

  struct Parameter {
    std::string name;
    int id = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
  };
  struct Condition {
    int parameter = -1;  // index into parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    double threshold = 0;
  };
  struct Transition {
    int destination = -1;  // state index in the layer
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool canTransitionToSelf = false;
  };
  struct Event {
    float time = 0;            // seconds into the clip
    double normalizedTime = 0;  // time / length
    std::string operation;
    CallArg argument;
  };
  struct RootMotionKey {
    float normalizedTime = 0;
    Vector3 offset;
  };
  struct HandlerSpec {
    std::string type;
    std::shared_ptr<const Json> fields;  // the handler's JSON object, read by its Reflect
  };
  struct State {
    std::string name;
    std::string tag;
    int nameHash = 0;
    int fullPathHash = 0;  // of "<layer name>.<state name>"
    int tagHash = 0;
    float length = 1;
    float speed = 1;
    int speedParameter = -1;  // Float parameter index, or -1
    bool loop = false;
    bool ik = false;
    std::vector<Event> events;  // ordered by time
    std::vector<RootMotionKey> rootMotion;
    std::vector<HandlerSpec> handlers;
    std::vector<Transition> transitions;

    // Movement of the root-motion track while the normalized time goes from `from` to
    // `to` (to >= from), whole loops included.
    Vector3 RootMotionDelta(double from, double to) const;
    // The track's offset at a normalized time within one cycle (clamped to 0..1).
    Vector3 RootOffsetAt(double normalizedTime) const;
  };
  struct Layer {
    std::string name;
    bool ik = false;
    int defaultState = 0;
    std::vector<State> states;
    std::vector<Transition> anyStateTransitions;
  };

  // Reads a controller from JSON; null (with every fault in `errors`) when it is malformed.
  // `library` is passed on to the handlers' field readers.
  static std::shared_ptr<const AnimatorController> FromJson(const Json& json, std::string assetName,
                                                           std::vector<ContentError>& errors,
                                                           ContentLibrary* library = nullptr);
  // Reads content/animators/<controllerName>.json from a loaded library.
  static std::shared_ptr<const AnimatorController> Load(const ContentLibrary& library, std::string_view controllerName,
                                                       std::vector<ContentError>& errors);
  // Checks every controller under the library's animators folder (for start-up validation
  // of controllers that no prefab names, such as those swapped in at run time).
  static std::vector<ContentError> ValidateAll(const ContentLibrary& library);

  const std::string& name() const { return name_; }
  // The library it was loaded from (handlers' fields may name its assets), or null.
  ContentLibrary* library() const { return library_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }
  // Index of the parameter with this id, or -1.
  int FindParameter(int id) const;
  // Index of the named state in a layer, or -1.
  int FindState(int layer, std::string_view stateName) const;

 private:
  friend class AnimatorControllerParser;
  std::string name_;
  ContentLibrary* library_ = nullptr;
  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
};

}  // namespace Platform
