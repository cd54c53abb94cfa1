/*
 * Runs an animator controller's state machine on one GameObject: a clock per layer, cross-fades,
 * events, root motion and IK callbacks, with no skeleton involved. Update advances the layers in
 * order through UpdateLayer, which moves time, fires events and then completes or starts one
 * transition; RunIKPass follows once all the layers are done. Handlers, event receivers and IK
 * callbacks are game code that may switch state, replace the controller or disable the component
 * in the middle of an update. Two counters catch this: epoch_ moves when the controller is set and
 * a layer's generation when its state is redirected, so code that calls out compares them before
 * it goes on. Parameter values are shared by all layers.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimatorSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Platform {

using ParamType = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;
using State = AnimatorController::State;
using Transition = AnimatorController::Transition;

namespace {

// A frame that passes more loops of a clip than this fires the events of the last ones
// only: a guard against absurd speeds, far beyond what content does.
constexpr double kMaxEventLoopsPerUpdate = 64;

const char* KindName(ParamType type) {
  switch (type) {
    case ParamType::Float: return "Float";
    case ParamType::Int: return "Int";
    case ParamType::Bool: return "Bool";
    case ParamType::Trigger: return "Trigger";
  }
  return "";
}

}  // namespace

Animator::~Animator() = default;

// --- content and lifecycle -------------------------------------------------------------

void Animator::Reflect(FieldReader& fields) {
  // The name is stored even when loading fails, but a controller is installed only when Load
  // returns one. With an empty name the plain fields are still read and the current controller is
  // left alone.
  fields("controller", controllerName_)("applyRootMotion", applyRootMotion)("speed", speed);
  if (controllerName_.empty()) return;
  if (!fields.library()) {
    fields.Fail(fields.KeyPath("controller"), "a controller in a content library (this asset has no library)");
    return;
  }
  std::vector<ContentError> errors;
  auto controller = AnimatorController::Load(*fields.library(), controllerName_, errors);
  // Each load error is reported against the "controller" key, so the reader's caller sees which
  // field of the asset led to it.
  for (auto& e : errors) fields.Fail(fields.KeyPath("controller"), "a sound animator controller (" + e.Message() + ")");
  if (controller) SetRuntimeAnimatorController(std::move(controller));
}

// Registers with the system on the first enable only; registered_ stays set, so switching off and
// on does not add a second entry. The restart is skipped when Play, CrossFade or a new controller
// cleared restartOnEnable_ while the Animator was off, which keeps the state they chose.
void Animator::OnEnable() {
  if (!registered_) {
    AnimatorSystem::Of(Engine::Current()).Add(*this);
    registered_ = true;
  }
  if (restartOnEnable_) {
    restartOnEnable_ = false;
    ResetLayers();
  }
}

// With entered cleared, a later SwitchState sends no OnStateExit for the abandoned state, and the
// first update after enabling delivers OnStateEnter again.
void Animator::OnDisable() {
  // The current states are abandoned without OnStateExit; enabling again starts over.
  for (auto& s : layers_) s.entered = false;
  restartOnEnable_ = true;
}

// Rebuilds everything derived from the controller. The handlers are moved aside rather than
// destroyed when a callback is on the stack, and EndCallback frees them later. The layers are
// cleared, so their generations start again from the same number; epoch_ is therefore what tells
// running code that its layer data is gone. A null controller leaves no layers and no parameters.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  if (callbackDepth_ > 0) retiredHandlers_.push_back(std::move(handlers_));  // one of them may be running
  handlers_.clear();
  controller_ = std::move(controller);
  ++epoch_;
  values_.clear();
  layers_.clear();
  warned_.clear();
  ik_ = {};
  restartOnEnable_ = false;
  if (!controller_) return;
  for (auto& p : controller_->parameters()) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  layers_.resize(controller_->layers().size());
  ResetLayers();
  BuildHandlers();
}

// The parameter is taken by value, so the setter holds its own reference while it overwrites
// controller_ with the same controller.
void Animator::Rebind() { SetRuntimeAnimatorController(controller_); }

// Returns each layer to its default state with no cross-fade and OnStateEnter still owed. The
// generation is carried over and raised rather than zeroed, so a caller that remembered the old
// number notices the reset.
void Animator::ResetLayers() {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    std::uint64_t generation = layers_[i].generation + 1;
    layers_[i] = LayerState{};
    layers_[i].current = controller_->layers()[i].defaultState;
    layers_[i].generation = generation;
  }
}

// Fills handlers_ as a table with the same layer and state indices as the controller, so
// CallHandlers can index it directly. An unregistered type is logged and left out, while a handler
// whose fields had errors is logged but kept.
void Animator::BuildHandlers() {
  auto& layers = controller_->layers();
  handlers_.resize(layers.size());
  for (std::size_t li = 0; li < layers.size(); ++li) {
    auto& states = layers[li].states;
    handlers_[li].resize(states.size());
    for (std::size_t si = 0; si < states.size(); ++si)
      for (auto& handlerSpec : states[si].handlers) {
        auto handler = AnimatorStateHandlerRegistry::Instance().Create(handlerSpec.type);
        if (!handler) {
          Log::Error("Animator on \"" + name() + "\": state handler type \"" + handlerSpec.type + "\" is not registered");
          continue;
        }
        std::vector<ContentError> errors;
        FieldReader reader(*handlerSpec.fields, controller_->name(), controller_->library(), &errors);
        handler->Reflect(reader);
        for (auto& e : errors) Log::Error("Animator on \"" + name() + "\": " + e.Message());
        // These are set after Reflect, so a handler cannot rely on its state name, tag or layer
        // while it reads its fields.
        handler->stateName_ = states[si].name;
        handler->stateTag_ = states[si].tag;
        handler->layer_ = static_cast<int>(li);
        handlers_[li][si].push_back(std::move(handler));
      }
  }
}

// --- parameters ------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
  // The key decides what counts as a repeat, not the text. Setting a controller empties the set,
  // after which the same problem is logged once more.
  if (warned_.insert(key).second) Log::Warning("Animator on \"" + name() + "\": " + text);
}

// Looks up by id first, then compares the name when one was given, because two names can hash to
// the same id. The type must match exactly, except that orTrigger lets GetBool read a trigger;
// SetBool on a trigger is refused with a warning.
int Animator::FindParameter(Parameter p, ParamType kind, bool orTrigger) const {
  int index = controller_ ? controller_->FindParameter(p.id) : -1;
  // Another name with the same id is still unknown.
  if (index >= 0 && !p.name.empty() && controller_->parameters()[static_cast<std::size_t>(index)].name != p.name)
    index = -1;
  if (index < 0) {
    std::string label = p.name.empty() ? std::string("id ").append(std::to_string(p.id))
                                       : std::string("\"").append(p.name).append("\"");
    WarnOnce("unknown " + label, "parameter " + label + " does not exist");
    return -1;
  }
  auto& param = controller_->parameters()[static_cast<std::size_t>(index)];
  if (param.type != kind && !(orTrigger && param.type == ParamType::Trigger)) {
    WarnOnce(std::string("type ") + KindName(kind) + " " + param.name,
             "parameter \"" + param.name + "\" is a " + KindName(param.type) + ", not a " + KindName(kind));
    return -1;
  }
  return index;
}

// --- state queries and control ---------------------------------------------------------

AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
  // Both indices must already be valid. The reported speedMultiplier is the raw parameter value,
  // so it can be negative even though EffectiveSpeed then plays at 0.
  const State& st = controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  AnimatorStateInfo info;
  info.name = st.name;
  info.tag = st.tag;
  info.shortNameHash = st.nameHash;
  info.fullPathHash = st.fullPathHash;
  info.tagHash = st.tagHash;
  info.normalizedTime = static_cast<float>(time);
  info.length = st.length;
  info.speed = st.speed;
  info.speedMultiplier = st.speedParameter >= 0 ? values_[static_cast<std::size_t>(st.speedParameter)].f : 1.0f;
  info.loop = st.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  auto& s = layers_[static_cast<std::size_t>(layer)];
  return Info(layer, s.current, s.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  // IsInTransition also checks the layer range, so a bad index yields an empty info here.
  if (!IsInTransition(layer)) return {};
  auto& s = layers_[static_cast<std::size_t>(layer)];
  return Info(layer, s.next, s.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

int Animator::CheckLayer(int layer, std::string_view what) const {
  if (!controller_) {
    WarnOnce("no controller", std::string(what) + ": no controller is set");
    return -1;
  }
  if (layer < 0 || layer >= layerCount()) {
    // The key holds only the layer number, so Play and CrossFade on the same bad layer give one
    // warning between them.
    WarnOnce("layer " + std::to_string(layer), std::string(what) + ": layer " + std::to_string(layer) + " does not exist");
    return -1;
  }
  return layer;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (CheckLayer(layer, "Play") < 0) return;
  int state = controller_->FindState(layer, stateName);
  if (state < 0) {
    WarnOnce("state " + std::to_string(layer) + " " + std::string(stateName),
             "state \"" + std::string(stateName) + "\" does not exist in layer " + std::to_string(layer));
    return;
  }
  // Cancels the restart that OnDisable asked for; otherwise the next OnEnable would put the layer
  // back in its default state.
  restartOnEnable_ = false;
  SwitchState(layer, state, std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime) {
  // Written as a negated test so that a NaN duration also goes to Play. A fade started below
  // therefore has a duration above 0, which UpdateLayer divides by.
  if (!(duration > 0)) return Play(stateName, layer, normalizedTime);
  if (CheckLayer(layer, "CrossFade") < 0) return;
  int state = controller_->FindState(layer, stateName);
  if (state < 0) {
    WarnOnce("state " + std::to_string(layer) + " " + std::string(stateName),
             "state \"" + std::string(stateName) + "\" does not exist in layer " + std::to_string(layer));
    return;
  }
  restartOnEnable_ = false;
  LayerState& s = layers_[static_cast<std::size_t>(layer)];
  s.next = state;
  s.nextTime = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
  s.fadeElapsed = 0;
  s.fadeDuration = duration;
  // The current state has not changed yet, but the bump ends any round of handlers or events
  // running on this layer, and UpdateLayer then leaves the new fade alone until the next update.
  ++s.generation;
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) { ik_[Goal(goal)].position = position; }
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) { ik_[Goal(goal)].rotation = rotation; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  // A NaN or infinite weight becomes 0, so the goal has no influence instead of an undefined one.
  ik_[Goal(goal)].positionWeight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  ik_[Goal(goal)].rotationWeight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
}

// --- the update ------------------------------------------------------------------------

bool Animator::Running(std::uint64_t epoch) const { return epoch == epoch_ && isActiveAndEnabled(); }

// Callbacks can nest, for example when a handler calls Play and that enters another state.
// Replaced handlers are freed only when the outermost call has returned, since any of the outer
// ones may belong to them.
void Animator::EndCallback() {
  if (--callbackDepth_ == 0) retiredHandlers_.clear();
}

// A state speed of 2 with a parameter at 0.5 gives 1; with the parameter at -1 the state stands
// still. A non-finite product also counts as 0.
float Animator::EffectiveSpeed(const State& state) const {
  float multiplier = state.speedParameter >= 0 ? values_[static_cast<std::size_t>(state.speedParameter)].f : 1.0f;
  float s = state.speed * multiplier;
  return std::isfinite(s) ? std::max(0.0f, s) : 0.0f;  // playback never runs backwards
}

void Animator::Update(float deltaTime) {
  if (!controller_ || !isActiveAndEnabled()) return;
  // UpdateLayer and FireEvents hold references to states, transitions and events inside the
  // controller, and this reference keeps them alive until the update ends.
  std::shared_ptr<const AnimatorController> keep = controller_;  // callbacks may replace it
  std::uint64_t epoch = epoch_;
  ++updates_;
  float dt = deltaTime * speed;
  // A negative or non-finite step becomes 0. The layers still run, so conditions are tested and
  // OnStateUpdate is called while time stands still.
  dt = std::isfinite(dt) ? std::max(0.0f, dt) : 0.0f;
  for (int layer = 0; layer < layerCount(); ++layer) {
    UpdateLayer(layer, dt);
    // After a controller change or a switch-off the remaining layers and the IK pass are skipped;
    // a new controller first advances in the next update.
    if (!Running(epoch)) return;
  }
  RunIKPass();
}

void Animator::UpdateLayer(int li, float dt) {
  std::uint64_t epoch = epoch_;
  auto index = static_cast<std::size_t>(li);
  if (!layers_[index].entered) {
    EnterCurrent(li);
    if (!Running(epoch)) return;
  }
  // Read after EnterCurrent, so a state change made by OnStateEnter is taken as this update's
  // starting point and does not abort it.
  std::uint64_t generation = layers_[index].generation;
  // Running is tested first because a replaced controller may have fewer layers, and then the
  // index would no longer be valid.
  auto changed = [&] { return !Running(epoch) || layers_[index].generation != generation; };

  const AnimatorController::Layer& layer = controller_->layers()[index];
  LayerState* s = &layers_[index];
  const State& current = layer.states[static_cast<std::size_t>(s->current)];
  double from = s->time;
  // Time is counted in clip lengths: 0.5 seconds at speed 1 on a 2 second clip adds 0.25.
  double to = from + static_cast<double>(dt) * EffectiveSpeed(current) / current.length;
  s->previousTime = from;
  s->time = to;
  const State* next = nullptr;
  double nextFrom = 0, nextTo = 0;
  float weight = 0;
  if (s->next >= 0) {
    next = &layer.states[static_cast<std::size_t>(s->next)];
    nextFrom = s->nextTime;
    nextTo = nextFrom + static_cast<double>(dt) * EffectiveSpeed(*next) / next->length;
    s->nextTime = nextTo;
    s->fadeElapsed += dt;
    // The weight is the destination's share: 0.1 seconds into a 0.4 second fade gives 0.25, so
    // root motion takes 0.75 of the source's step and 0.25 of the destination's.
    weight = Mathf::Clamp01(s->fadeElapsed / s->fadeDuration);
  }

  // Runs before the events, so their receivers already see the moved position.
  if (li == 0 && applyRootMotion) {
    Vector3 delta = current.RootMotionDelta(from, to) * (1 - weight);
    if (next) delta += next->RootMotionDelta(nextFrom, nextTo) * weight;
    if (delta != Vector3{}) transform().SetLocalPosition(transform().localPosition() + delta);
  }

  FireEvents(li, current, from, to);
  if (changed()) return;
  if (next) {
    FireEvents(li, *next, nextFrom, nextTo);
    if (changed()) return;
  }

  s = &layers_[index];
  if (s->next >= 0) {
    // The destination has been advancing during the fade, so it becomes current at the time it has
    // reached instead of starting again.
    if (s->fadeElapsed >= s->fadeDuration) return SwitchState(li, s->next, s->nextTime);
  } else if (const Transition* t = FindTransition(li)) {
    // Every trigger the transition tests is cleared before any handler runs, so a trigger set
    // again from OnStateExit or OnStateEnter survives. As values are shared, later layers in this
    // update no longer see the trigger.
    for (auto& c : t->conditions)
      if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == ParamType::Trigger)
        values_[static_cast<std::size_t>(c.parameter)].b = false;
    if (t->duration <= 0) return SwitchState(li, t->destination, 0);
    // The fade only begins here: its clock and the destination's first move in the next update,
    // and the source still gets OnStateUpdate below.
    s->next = t->destination;
    s->nextTime = 0;
    s->fadeElapsed = 0;
    s->fadeDuration = t->duration;
  }

  // The state info copies names: built only for a state that has handlers.
  if (s->entered && s->enteredAt != updates_ &&
      !handlers_[index][static_cast<std::size_t>(s->current)].empty())
    CallHandlers(li, s->current, &AnimatorStateHandler::OnStateUpdate, Info(li, s->current, s->time));
}

// The new state is installed before OnStateExit is called, so an exit handler that queries the
// layer already finds the destination there. If that handler switches state itself, the generation
// no longer matches and this switch stops, leaving the handler's choice in place.
void Animator::SwitchState(int li, int state, double time) {
  LayerState& s = layers_[static_cast<std::size_t>(li)];
  bool exiting = s.entered;
  // Taken before the layer is overwritten, because OnStateExit must report the time the old state
  // had reached.
  AnimatorStateInfo old = exiting ? Info(li, s.current, s.time) : AnimatorStateInfo{};
  int oldState = s.current;
  std::uint64_t generation = s.generation + 1;
  // Also sets next to -1, which drops a running cross-fade.
  s = LayerState{};
  s.current = state;
  s.time = s.previousTime = time;
  s.generation = generation;
  std::uint64_t epoch = epoch_;
  if (exiting) {
    CallHandlers(li, oldState, &AnimatorStateHandler::OnStateExit, old);
    if (!Running(epoch) || layers_[static_cast<std::size_t>(li)].generation != generation) return;
  }
  if (isActiveAndEnabled()) EnterCurrent(li);  // otherwise at the next update
}

void Animator::EnterCurrent(int li) {
  LayerState& s = layers_[static_cast<std::size_t>(li)];
  // Set before the handlers run, so that a Play call from OnStateEnter finds the state entered and
  // sends its OnStateExit.
  s.entered = true;
  // UpdateLayer compares this with updates_ to hold back OnStateUpdate in the update that entered
  // the state. A state entered between updates gets it in the next one, as the counter has moved
  // on by then.
  s.enteredAt = updates_;
  CallHandlers(li, s.current, &AnimatorStateHandler::OnStateEnter, Info(li, s.current, s.time));
}

// The epoch is compared before the layer or the handler list is touched again, since a replaced
// controller leaves both stale. The remaining handlers of the round are then not called.
void Animator::CallHandlers(int li, int state, HandlerCall call, const AnimatorStateInfo& info) {
  std::uint64_t epoch = epoch_;
  std::uint64_t generation = layers_[static_cast<std::size_t>(li)].generation;
  auto& list = handlers_[static_cast<std::size_t>(li)][static_cast<std::size_t>(state)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    AnimatorStateHandler* handler = list[i].get();
    ++callbackDepth_;
    (handler->*call)(*this, info, li);
    EndCallback();
    // A handler that replaced the controller or moved the state ends this round of calls.
    if (epoch != epoch_ || layers_[static_cast<std::size_t>(li)].generation != generation) return;
  }
}

// The half-open span makes consecutive updates meet without a gap or a repeat. On a looping state
// going from 0.9 to 2.1, an event at 0.5 is tried at 0.5, 1.5 and 2.5 and fires only at 1.5; one
// exactly at the end of the span waits for the next update. A state that does not loop tries loop
// 0 alone, so its events do not repeat as time runs past 1.
void Animator::FireEvents(int li, const State& state, double from, double to) {
  if (state.events.empty() || !(to > from)) return;
  std::uint64_t epoch = epoch_;
  std::uint64_t generation = layers_[static_cast<std::size_t>(li)].generation;
  // Each event fires at (loop + its normalized time) when that moment is in [from, to).
  double lastLoop = state.loop ? std::floor(to) : 0;
  // A step from 0 to 100.5 starts at loop 36 instead of 0.
  double firstLoop = state.loop ? std::max(std::floor(from), lastLoop - kMaxEventLoopsPerUpdate) : 0;
  for (double loop = firstLoop; loop <= lastLoop; ++loop)
    for (auto& e : state.events) {
      double at = loop + e.normalizedTime;
      if (at < from || at >= to) continue;
      ++callbackDepth_;
      bool received = gameObject().SendMessage(e.operation, e.argument);
      EndCallback();
      if (!received)
        WarnOnce("event " + e.operation,
                 "animation event \"" + e.operation + "\" of state \"" + state.name + "\" has no receiver");
      // Events left over from a state that is no longer playing as it was are dropped.
      if (!Running(epoch) || layers_[static_cast<std::size_t>(li)].generation != generation) return;
    }
}

// Returns the first match, so authored order is priority. The result points into the controller.
// An Any State transition to the current state is skipped unless it allows that; otherwise one
// whose condition stays true would restart the state in every update.
const Transition* Animator::FindTransition(int li) const {
  const AnimatorController::Layer& layer = controller_->layers()[static_cast<std::size_t>(li)];
  const LayerState& s = layers_[static_cast<std::size_t>(li)];
  const State& current = layer.states[static_cast<std::size_t>(s.current)];
  for (auto& t : layer.anyStateTransitions) {
    if (t.destination == s.current && !t.canTransitionToSelf) continue;
    if (Holds(t, current, s)) return &t;
  }
  for (auto& t : current.transitions)
    if (Holds(t, current, s)) return &t;
  return nullptr;
}

// The exit time and all conditions must hold together; a transition with neither holds at once.
// For Any State transitions the exit time is measured on the current state.
bool Animator::Holds(const Transition& t, const State& source, const LayerState& s) const {
  if (t.hasExitTime) {
    // On a looping state with exit time 0.75, a step from 0.7 to 0.8 passes the point, as the
    // floor goes from -1 to 0. A step from 1.0 to 1.5 stays at 0 and fails, so the next chance is
    // 1.75. An exit time of 1 or more, or a state that does not loop, holds from that time
    // onwards.
    double exit = t.exitTime;
    // Below 1 on a looping state: the point of any loop passed in this update (p, n].
    bool reached = source.loop && exit < 1 ? s.time >= exit && std::floor(s.time - exit) > std::floor(s.previousTime - exit)
                                           : s.time >= exit;
    if (!reached) return false;
  }
  for (auto& c : t.conditions) {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    bool isFloat = controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == ParamType::Float;
    // Floats compare in single precision, as they were set.
    double x = isFloat ? static_cast<double>(v.f) : static_cast<double>(v.i);
    // The authored 0.1 and a parameter set to 0.1f differ in double precision; narrowing the
    // threshold first lets Equals match them.
    double threshold = isFloat ? static_cast<double>(static_cast<float>(c.threshold)) : c.threshold;
    bool holds = false;
    switch (c.mode) {
      case Mode::If: holds = v.b; break;
      case Mode::IfNot: holds = !v.b; break;
      case Mode::Greater: holds = x > threshold; break;
      case Mode::Less: holds = x < threshold; break;
      case Mode::Equals: holds = x == threshold; break;
      case Mode::NotEqual: holds = x != threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::RunIKPass() {
  // Only the weights are reset. Positions and rotations keep their last values, but a goal has
  // influence only if a callback sets its weight again in this update.
  for (auto& goal : ik_) goal.positionWeight = goal.rotationWeight = 0;
  std::uint64_t epoch = epoch_;
  for (int li = 0; li < layerCount(); ++li) {
    const AnimatorController::Layer& layer = controller_->layers()[static_cast<std::size_t>(li)];
    // During a cross-fade the source state's flag decides, because it is still the current one.
    if (!layer.ik && !layer.states[static_cast<std::size_t>(layers_[static_cast<std::size_t>(li)].current)].ik) continue;
    // By index: a behaviour may add components while it runs.
    for (std::size_t i = 0; i < gameObject().components().size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(gameObject().components()[i].get());
      if (!b || !b->isActiveAndEnabled()) continue;
      ++callbackDepth_;
      b->OnAnimatorIK(li);
      EndCallback();
      // Checked after each behaviour, since its callback may have replaced the controller that
      // layer refers to.
      if (!Running(epoch)) return;
    }
  }
}

}  // namespace Platform
