// Animator: plays an AnimatorController on its GameObject (no skeleton: the state machine,
// its timing, events, root-motion offset and IK goals are the whole animation).
//
// Once per frame, after the scheduled calls (AnimatorSystem, AfterUpdate) and on scaled
// time times `speed`, each layer in order:
//   1. the pending OnStateEnter of a state made current outside an update (default state)
//   2. time advances: normalized time += dt * state speed * speed parameter / clip length
//      (it keeps counting past 1; a looping clip's whole part is its loop count)
//   3. root motion (layer 0, when applyRootMotion): the Transform's local position moves by
//      the step of the current state's offset track (blended with the next state's while a
//      cross-fade runs); game code reads the offset and may reset it
//   4. animation events passed in this step, in clip order, once per loop, however long
//      the frame: each calls its operation by name on every component of this object
//   5. one transition: a running cross-fade completes (Exit source, Enter destination), or,
//      with none running, the first transition that holds (Any State ones first, then the
//      current state's in authored order) consumes its triggers and starts; with duration 0
//      it switches at once
//   6. OnStateUpdate of the current state (not in the update that entered it)
// then every layer (or current state) with IK on gets an OnAnimatorIK(layer) call on each
// enabled behaviour of this object; IK weights start every update at 0.
//
// During a cross-fade the current state stays the source until it completes
// (GetCurrentAnimatorStateInfo), IsInTransition is true and GetNextAnimatorStateInfo is the
// destination; transitions are not evaluated while one runs.
// Parameters set on an unknown name (or of the wrong type) log one warning per name and do
// nothing. Switching the Animator off and on restarts it in the default state with its
// parameter values kept; Rebind and a new controller reset parameters too. Deterministic:
// only the frame time moves it.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// A snapshot of one state on one layer (empty, with IsName false, when there is none).
struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  int shortNameHash = 0;
  int fullPathHash = 0;  // of "<layer name>.<state name>"
  int tagHash = 0;
  float normalizedTime = 0;
  float length = 0;           // clip length in seconds
  float speed = 0;            // the state's authored speed
  float speedMultiplier = 1;  // its speed parameter's value, 1 without one
  bool loop = false;

  // True for the short name ("Climbing Ladder") or the full path ("Base Layer.Climbing Ladder").
  bool IsName(std::string_view stateName) const {
    return !name.empty() && (stateName == name || AnimatorStringToHash(stateName) == fullPathHash);
  }
  bool IsTag(std::string_view stateTag) const { return !name.empty() && stateTag == tag; }
};

// One inverse-kinematics goal as the last IK pass left it (data for renderers and tests).
struct AnimatorIKGoal {
  Vector3 position;
  Quaternion rotation;
  float positionWeight = 0;
  float rotationWeight = 0;
};

class Animator final : public Component {
 public:
  static constexpr int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  // Playback rate of every layer (0 freezes the animator; below 0 counts as 0).
  float speed = 1;
  // Lets the current state's root-motion track move this object's local position.
  bool applyRootMotion = false;

  ~Animator() override;
  std::string_view TypeName() const override { return "Animator"; }
  // Authored fields: "controller" (a controller name under content/animators/, loaded from
  // the prefab's library), "applyRootMotion", "speed".
  void Reflect(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // The controller being played (null until one is set). Setting one (even the same)
  // starts over: parameters at their defaults, every layer in its default state, fresh
  // handlers, no warnings remembered.
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
  void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
  void Rebind();

  // A parameter by name, or by id (StringToHash of its name).
  struct Parameter {
    Parameter(std::string_view name) : id(StringToHash(name)), name(name) {}
    Parameter(const char* name) : Parameter(std::string_view(name)) {}
    Parameter(const std::string& name) : Parameter(std::string_view(name)) {}
    Parameter(int id) : id(id) {}
    int id;
    std::string_view name;  // empty when given by id
  };
  // Parameter values. GetBool also reads whether a trigger is set.
  void SetBool(Parameter p, bool value) { Set(p, ParamKind::Bool, &Value::b, value); }
  bool GetBool(Parameter p) const { return Get(p, ParamKind::Bool, &Value::b, true); }
  void SetFloat(Parameter p, float value) { Set(p, ParamKind::Float, &Value::f, value); }
  float GetFloat(Parameter p) const { return Get(p, ParamKind::Float, &Value::f); }
  void SetInteger(Parameter p, int value) { Set(p, ParamKind::Int, &Value::i, value); }
  int GetInteger(Parameter p) const { return Get(p, ParamKind::Int, &Value::i); }
  // A trigger stays set until a transition that tests it fires (or ResetTrigger).
  void SetTrigger(Parameter p) { Set(p, ParamKind::Trigger, &Value::b, true); }
  void ResetTrigger(Parameter p) { Set(p, ParamKind::Trigger, &Value::b, false); }

  int layerCount() const { return static_cast<int>(layers_.size()); }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // Makes the state current at once (Exit of the old one, Enter of the new one, even when it
  // is the same state), dropping a running cross-fade. On a switched-off Animator the state
  // is kept for when it is switched on, and its Enter comes with that first update.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  // Starts a cross-fade of `duration` seconds to the state (0: as Play), replacing one
  // that runs; the destination starts at `normalizedTime`.
  void CrossFade(std::string_view stateName, float duration, int layer = 0, float normalizedTime = 0);

  // Inverse-kinematics goals, set from OnAnimatorIK. Weights are clamped to 0..1.
  void SetIKPosition(AvatarIKGoal goal, Vector3 position);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return ik_[Goal(goal)].position; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return ik_[Goal(goal)].rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[Goal(goal)].positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return ik_[Goal(goal)].rotationWeight; }
  const AnimatorIKGoal& ikGoal(AvatarIKGoal goal) const { return ik_[Goal(goal)]; }

  // This Animator's state handlers (valid until the controller is replaced or rebound).
  template <class T> T* GetBehaviour() const {
    for (auto& layer : handlers_)
      for (auto& state : layer)
        for (auto& h : state)
          if (auto* t = dynamic_cast<T*>(h.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (auto& layer : handlers_)
      for (auto& state : layer)
        for (auto& h : state)
          if (auto* t = dynamic_cast<T*>(h.get())) out.push_back(t);
    return out;
  }

  // Advances by `deltaTime` seconds of game time (the AnimatorSystem calls it every frame).
  void Update(float deltaTime);

 private:
  using Handlers = std::vector<std::vector<std::vector<std::unique_ptr<AnimatorStateHandler>>>>;  // [layer][state]
  using HandlerCall = void (AnimatorStateHandler::*)(Animator&, const AnimatorStateInfo&, int);
  struct LayerState {
    int current = 0;
    double time = 0;          // normalized time of the current state
    double previousTime = 0;  // at the start of this update (for exit times)
    bool entered = false;     // OnStateEnter delivered for the current state
    std::uint64_t enteredAt = 0;
    std::uint64_t generation = 0;  // moves on every change of state
    int next = -1;                 // cross-fade destination, or -1
    double nextTime = 0;
    float fadeElapsed = 0;
    float fadeDuration = 0;
  };
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };

  static std::size_t Goal(AvatarIKGoal goal) { return static_cast<std::size_t>(goal) & 3u; }
  AnimatorStateInfo Info(int layer, int state, double time) const;
  float EffectiveSpeed(const AnimatorController::State& state) const;

  void ResetLayers();
  void BuildHandlers();
  void UpdateLayer(int layer, float dt);
  void SwitchState(int layer, int state, double time);
  void EnterCurrent(int layer);
  void CallHandlers(int layer, int state, HandlerCall call, const AnimatorStateInfo& info);
  void FireEvents(int layer, const AnimatorController::State& state, double from, double to);
  void RunIKPass();
  const AnimatorController::Transition* FindTransition(int layer) const;
  bool Holds(const AnimatorController::Transition& t, const AnimatorController::State& source, const LayerState& s) const;
  // The Animator has not been switched off nor given a new controller since `epoch`.
  bool Running(std::uint64_t epoch) const;
  // Closes a call out to game code (handlers, events, IK); frees replaced handlers after it.
  void EndCallback();

  using ParamKind = AnimatorControllerParameterType;
  // Index of the parameter for an access of `kind` (or a trigger, with `orTrigger`), or -1
  // after a warning (once per name).
  int FindParameter(Parameter p, ParamKind kind, bool orTrigger = false) const;
  template <class T>
  void Set(Parameter p, ParamKind kind, T Value::*field, T value) {
    if (int i = FindParameter(p, kind); i >= 0) values_[static_cast<std::size_t>(i)].*field = value;
  }
  template <class T>
  T Get(Parameter p, ParamKind kind, T Value::*field, bool orTrigger = false) const {
    int i = FindParameter(p, kind, orTrigger);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].*field : T{};
  }
  void WarnOnce(const std::string& key, const std::string& text) const;
  // The layer index when it exists; -1 after a warning naming `what`.
  int CheckLayer(int layer, std::string_view what) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::string controllerName_;
  std::vector<Value> values_;
  std::vector<LayerState> layers_;
  Handlers handlers_;
  std::vector<Handlers> retiredHandlers_;  // replaced while one of them was running
  std::array<AnimatorIKGoal, 4> ik_{};
  std::uint64_t updates_ = 0;
  std::uint64_t epoch_ = 0;  // moves whenever the controller is (re)set: layer data is rebuilt
  int callbackDepth_ = 0;
  bool registered_ = false;
  bool restartOnEnable_ = false;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace Platform
