/*
 * Owns the tree of objects and drives it frame by frame, along with routines, scheduled calls and
 * scenes. Frame advances the clock, then runs Starts, fixed steps, Update, routines, scheduled
 * calls and LateUpdate, and ends with queued destruction and a requested scene change. Callbacks
 * may create, stop or destroy things in the middle of a walk, so removals are mostly marked or
 * queued, lists are read by index, and entries refer to their targets through Ref, which is tested
 * before use.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Platform {

namespace {
// The engine the free functions act on: the one constructed last, until its destructor puts the
// previous one back.
Engine* current = nullptr;
// Tolerance for "at or after" on accumulated frame times (1/60 does not sum exactly).
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// Entries sit behind unique_ptr because the coroutine's promise points at `state`, which must keep
// its address when routines_ grows.
struct Engine::RoutineEntry {
  RoutineState state;
  Ref<Behaviour> owner;
  std::string name;
  // A stopped routine is not resumed again; its frame is destroyed at a later clean-up if it
  // cannot go at once.
  bool stopped = false;
  bool running = false;
};

struct Engine::InvokeEntry {
  Ref<Behaviour> owner;
  std::string operation;
  // Game time at which the call falls due; a repeating entry moves it on each time it fires.
  double at;
  float repeat;
  bool cancelled = false;
};

struct Engine::DelayedDestroy {
  Ref<GameObject> object;
  double at;
};

// Owns routines that must outlive their starter; survives scene loads.
class GlobalRoutineRunner final : public Behaviour {
 public:
  std::string_view TypeName() const override { return "GlobalRoutineRunner"; }
};

// Engines nest like a stack, so they must be destroyed in the reverse order of their construction.
Engine::Engine() : previous_(current) { current = this; }

std::size_t Engine::NextSystemSlot() {
  // One counter serves all engines in the process, so no number is handed out twice.
  static std::size_t next = 0;
  return next++;
}

Engine::~Engine() {
  // Frames of routines capture their owners: end them before the objects go.
  for (auto& r : routines_)
    if (r->state.root) r->state.root.destroy();
  routines_.clear();
  invokes_.clear();
  // Deletion still calls OnDisable, OnDestroy and the systems, which is why systems_ and `current`
  // are let go only afterwards. Testing roots_ anew each time also catches root objects that those
  // callbacks create.
  while (!roots_.empty()) {
    auto last = std::move(roots_.back());
    roots_.pop_back();
    DeleteObject(std::move(last));
  }
  systems_.clear();
  foundSystems_.clear();
  current = previous_;
}

Engine& Engine::Current() {
  assert(current && "no engine exists: construct a Platform::Engine first");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

// --- objects ---------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = object.get();
  // Ownership goes to the parent's children_ or to roots_; the returned pointer owns nothing. A
  // child copies the parent's active state directly, so components attached later wake at once
  // only under an active parent.
  if (parent) {
    GameObject& p = parent->gameObject();
    raw->parent_ = &p;
    raw->activeInHierarchy_ = p.activeInHierarchy();
    p.children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  return raw;
}

std::unique_ptr<GameObject> Engine::DetachOwned(GameObject& object) {
  // The object must still be linked to its parent, since parent_ selects the list to search.
  // Erasing keeps the order of the siblings.
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &object) {
      auto owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  assert(false && "object not found in its parent's children");
  return nullptr;
}

void Engine::Destroy(GameObject& object, float delay) {
  // The object is not marked yet, so an immediate Destroy can still overtake this one. At time 2
  // with a delay of 0.5 the entry falls due at 2.5.
  if (delay > 0) {
    delayedDestroys_.push_back({&object, time_.time + delay});
    return;
  }
  if (object.destroyRequested_) return;
  // Marking the whole subtree makes a later Destroy of a descendant a no-op, as it goes with its
  // ancestor anyway.
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    g.destroyRequested_ = true;
    for (auto& c : g.children_) mark(*c);
  };
  mark(object);
  destroyQueue_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  assert(dynamic_cast<Transform*>(&component) == nullptr && "a Transform cannot be destroyed: destroy its GameObject");
  // Queuing the same component twice does no harm: the second Ref is empty by the time it is
  // reached.
  componentDestroyQueue_.push_back(&component);
}

// Skips the queue, so OnDisable and OnDestroy run before this returns and pointers into the tree
// dangle afterwards.
void Engine::DestroyImmediate(GameObject& object) { DeleteObject(DetachOwned(object)); }

void Engine::DeleteObject(std::unique_ptr<GameObject> object) {
  GameObject& g = *object;
  // Children go first, then this object's components see OnDisable and OnDestroy.
  while (!g.children_.empty()) {
    auto child = std::move(g.children_.back());
    g.children_.pop_back();
    DeleteObject(std::move(child));
  }
  // The size is read on every round because callbacks may add components.
  for (std::size_t i = 0; i < g.components_.size(); ++i) {
    Component& c = *g.components_[i];
    if (c.enabledCalled_) {
      // Cleared before the callback, so that a SetEnabled(false) inside OnDisable does not deliver
      // it twice.
      c.enabledCalled_ = false;
      c.OnDisable();
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
      StopRoutines(*b);
      CancelInvokes(*b);
    }
    // A component that never woke gets no OnDestroy.
    if (c.awoken_) c.OnDestroy();
  }
  // Systems hear of the object while it and its components still exist; the memory goes with the
  // reset below.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnObjectDestroyed(g);
  object.reset();
  deadRefs_ = true;
}

void Engine::ProcessDestroyed() {
  for (std::size_t i = 0; i < delayedDestroys_.size();) {
    // Due entries only move into destroyQueue_ here and are deleted further down in the same call.
    if (time_.time + kTimeEpsilon >= delayedDestroys_[i].at) {
      if (GameObject* g = delayedDestroys_[i].object.Get()) Destroy(*g);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  while (!componentDestroyQueue_.empty()) {
    // Taking the queue into a local lets callbacks queue more components without disturbing the
    // walk; the outer loop then handles those as well.
    auto queue = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : queue) {
      Component* c = ref.Get();
      if (!c) continue;
      GameObject& owner = c->gameObject();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        StopRoutines(*b);
        CancelInvokes(*b);
      }
      if (c->awoken_) c->OnDestroy();
      auto& list = owner.components_;
      // Erasing the owning pointer deletes the component, so `c` must not be used after this.
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
      deadRefs_ = true;
    }
  }
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue) {
      GameObject* g = ref.Get();
      if (!g) continue;
      // Deleting one object may already have removed others in the queue, such as a child queued
      // before its parent; the Ref test above skips those.
      DeleteObject(DetachOwned(*g));
    }
  }
  if (!deadRefs_) return;  // most frames delete nothing: the lists need no sweep
  deadRefs_ = false;
  for (auto* list : {&behaviours_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
    std::erase_if(*list, [](const Ref<Behaviour>& b) { return !b; });
  std::erase_if(keptAcrossLoads_, [](const Ref<GameObject>& g) { return !g; });
}

GameObject* Engine::Find(std::string_view name) const {
  // Depth first, with a parent tested before its children and siblings in order. An inactive
  // object hides its whole subtree.
  std::function<GameObject*(GameObject&)> find = [&](GameObject& g) -> GameObject* {
    if (!g.activeInHierarchy()) return nullptr;
    if (g.name() == name) return &g;
    for (auto& c : g.children_)
      if (auto* f = find(*c)) return f;
    return nullptr;
  };
  for (auto& r : roots_)
    if (auto* f = find(*r)) return f;
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    if (g.CompareTag(tag)) out.push_back(&g);
    for (auto& c : g.children_) walk(*c);
  };
  for (auto& r : roots_) walk(*r);
  return out;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  // Builds the full list just to take its first entry, so the cost is that of a walk over all
  // active objects.
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// --- lifecycle -------------------------------------------------------------------------

void Engine::OnComponentAttached(Component& c) {
  if (c.owner_->activeInHierarchy()) OnActivated(c);
}

void Engine::OnActivated(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!c.awoken_) {
    // Set before Awake, so a nested activation from inside Awake does not wake the component a
    // second time.
    c.awoken_ = true;
    if (b) {
      behaviours_.push_back(b);
      const std::uint8_t calls = b->behaviourCalls();
      // Behaviours join the pass lists once, on waking, so each pass calls them in the order they
      // woke. Disabled ones stay listed and are skipped by RunPass.
      if (calls & kCallsFixedUpdate) fixedUpdaters_.push_back(b);
      if (calls & kCallsUpdate) updaters_.push_back(b);
      if (calls & kCallsLateUpdate) lateUpdaters_.push_back(b);
    }
    c.Awake();
    // Awake may have deactivated the object or disabled the component.
    if (!c.owner_->activeInHierarchy()) return;
  }
  if (c.enabled_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
    // Switching off and on before Start queues a behaviour twice; RunPendingStarts ignores the
    // second entry through started_.
    if (b && !b->started_) pendingStart_.push_back(b);
  }
}

void Engine::OnDeactivated(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

void Engine::RunPendingStarts() {
  // Repeats until the queue is empty, so behaviours that become active during a Start also get
  // theirs now.
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Behaviour* b = ref.Get();
      // One that is inactive now is dropped from the queue, and OnActivated queues it again when
      // it is next enabled.
      if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
      b->started_ = true;
      b->Start();
    }
  }
}

template <void (Behaviour::*Call)()>
void Engine::RunPass(const std::vector<Ref<Behaviour>>& takers) {
  // Behaviours added during the pass wait for the next one (they still need Start). The list
  // may grow meanwhile, so it is read by index.
  const std::size_t n = takers.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Tested right before each call, because an earlier behaviour in the same pass may have
    // destroyed or disabled this one.
    Behaviour* b = takers[i].Get();
    if (b && b->started_ && b->isActiveAndEnabled()) (b->*Call)();
  }
}

// --- frame loop ------------------------------------------------------------------------

void Engine::Frame(double unscaledDelta, double realDelta) {
  inFrame_ = true;
  TimeState& t = time_;
  ++t.frameCount;  // frames begun: a wait that began before this frame may resume in it
  // A long hitch is cut to the maximum for game and unscaled time, whereas realtime takes the full
  // realDelta.
  double dt = std::min(unscaledDelta, static_cast<double>(Time::kMaximumDeltaTime));
  t.unscaledDeltaTime = static_cast<float>(dt);
  t.unscaledTime += dt;
  t.realtime += realDelta;
  t.deltaTime = static_cast<float>(dt * t.timeScale);
  t.time += t.deltaTime;

  RunPendingStarts();

  t.accumulator += t.deltaTime;
  int steps = 0;
  // Fixed steps consume scaled time and the remainder carries over. With a step of 0.02 and an
  // empty accumulator, a delta of 0.05 runs two steps and leaves 0.01.
  while (t.accumulator + kTimeEpsilon >= t.fixedDeltaTime && steps < t.maxStepsPerFrame) {
    t.accumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    ++t.fixedStepCount;
    ++steps;
    t.inFixedStep = true;
    RunPass<&Behaviour::FixedUpdate>(fixedUpdaters_);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(t.fixedDeltaTime);
    ResumeRoutines(true);
    t.inFixedStep = false;
  }
  // With a step of 0.02 and a limit of 5, a backlog of 0.2 runs five steps and the remaining 0.1
  // is discarded, so the backlog cannot keep growing.
  if (steps == t.maxStepsPerFrame && t.accumulator > t.fixedDeltaTime) t.accumulator = 0;  // too far behind: drop

  RunPendingStarts();
  RunPass<&Behaviour::Update>(updaters_);
  // Routines resume after every Update and before LateUpdate, so LateUpdate sees what they changed
  // in this frame.
  ResumeRoutines(false);
  RunInvokes();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate(t.deltaTime, t.unscaledDeltaTime);
  RunPass<&Behaviour::LateUpdate>(lateUpdaters_);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();

  ProcessDestroyed();
  inFrame_ = false;
  if (pendingScene_ >= 0) {
    // The request is cleared and inFrame_ is already off, so a LoadScene made by the scene's
    // builder takes effect at once.
    int index = pendingScene_;
    pendingScene_ = -1;
    DoLoadScene(index);
  }
}

// --- routines --------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Behaviour& owner, std::string name, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + owner.name() + "' is inactive");
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->state.id = nextRoutineId_++;
  entry->owner = &owner;
  entry->name = std::move(name);
  // From here the entry owns the frame: `root` is what gets destroyed in the end, `current` what
  // gets resumed.
  Routine::Handle h = routine.Release();
  h.promise().state = &entry->state;
  entry->state.root = h;
  entry->state.current = h;
  RoutineEntry& e = *entry;
  routines_.push_back(std::move(entry));
  RoutineHandle handle{e.state.id};
  // Keeps a nested ResumeRoutines from resuming the frame while it executes, and StopRoutines from
  // destroying it.
  e.running = true;
  ++resumeDepth_;
  h.resume();  // runs up to its first wait, as starting a routine does
  --resumeDepth_;
  e.running = false;
  // A routine that finishes without waiting yields an empty handle; its entry stays until the next
  // clean-up.
  return e.state.finished ? RoutineHandle{} : handle;
}

void Engine::StopRoutine(RoutineHandle handle) {
  // Only marks the entry, so a routine may stop itself and the list keeps its order.
  for (auto& r : routines_)
    if (r->state.id == handle.id) r->stopped = true;
}

void Engine::StopRoutines(const Behaviour& owner, std::string_view name) {
  // An empty name matches every routine of the owner.
  for (auto& r : routines_)
    if (r->owner.Get() == &owner && (name.empty() || r->name == name)) r->stopped = true;
  // A behaviour going away must not leave frames that point at it. While a routine runs
  // the list must keep its order, so the frames then go at the next clean-up instead.
  if (name.empty() && resumeDepth_ == 0) {
    std::erase_if(routines_, [&](std::unique_ptr<RoutineEntry>& r) {
      // A coroutine may not be destroyed while it executes, so a running one is just marked and
      // left for ResumeRoutines.
      if (r->owner.Get() != &owner || r->running) return false;
      if (r->state.root) r->state.root.destroy();
      return true;
    });
  }
}

bool Engine::RoutineRunning(RoutineHandle handle) const {
  for (auto& r : routines_)
    if (r->state.id == handle.id) return !r->stopped && !r->state.finished;
  return false;
}

void Engine::ResumeRoutines(bool fixedStep) {
  // Routines started during this walk lie beyond n and are not resumed by it.
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& r = *routines_[i];
    if (r.stopped || r.state.finished || r.running) continue;
    if (!r.owner) { r.stopped = true; continue; }
    RoutineWait& w = r.state.wait;
    bool due = false;
    if (fixedStep) {
      // A wait recorded in step 7 is due from step 8 on.
      due = w.kind == RoutineWait::Kind::FixedStep && w.fixedStep < time_.fixedStepCount;
    } else {
      if (w.frame >= time_.frameCount) continue;  // never resume in the frame the wait began
      switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: due = true; break;
        case RoutineWait::Kind::Seconds: due = time_.time + kTimeEpsilon >= w.until; break;
        case RoutineWait::Kind::RealSeconds: due = time_.realtime + kTimeEpsilon >= w.until; break;
        case RoutineWait::Kind::Until: due = !w.predicate || w.predicate(); break;
        case RoutineWait::Kind::FixedStep: break;
      }
    }
    if (!due) continue;
    r.running = true;
    // Reset before resuming, since the frame stores its next wait in the same place.
    w.kind = RoutineWait::Kind::None;
    std::coroutine_handle<> h = r.state.current;
    ++resumeDepth_;
    h.resume();
    --resumeDepth_;
    // `r` may have moved if the vector grew: look it up again by position.
    routines_[i]->running = false;
  }
  // An outer walk still addresses routines_ by index, so only the outermost call may erase
  // entries.
  if (resumeDepth_ > 0) return;
  std::erase_if(routines_, [](std::unique_ptr<RoutineEntry>& r) {
    if (r->running || !(r->stopped || r->state.finished)) return false;
    if (r->state.root) r->state.root.destroy();
    return true;
  });
}

RoutineHandle Engine::RunGlobal(Routine routine) {
  // Made on first use, and again if the runner object has been destroyed.
  if (!globalRunner_) {
    GameObject* g = CreateObject("GlobalRoutineRunner");
    g->AddComponent<GlobalRoutineRunner>();
    DontDestroyOnLoad(*g);
    globalRunner_ = g;
  }
  return StartRoutine(*globalRunner_->GetComponent<GlobalRoutineRunner>(), {}, std::move(routine));
}

void Engine::StopGlobal(RoutineHandle handle) { StopRoutine(handle); }

// --- scheduled calls -------------------------------------------------------------------

void Engine::ScheduleInvoke(Behaviour& owner, std::string_view operation, float delay, float repeat) {
  // The operation must be registered before it is scheduled; otherwise the request is logged and
  // dropped.
  if (!owner.HasCall(operation)) {
    Log::Error(std::string(owner.TypeName()) + ": Invoke of unknown operation \"" + std::string(operation) + "\"");
    return;
  }
  // A negative delay counts as 0. A call scheduled from Update with no delay still runs in the
  // same frame, as RunInvokes comes later.
  invokes_.push_back({&owner, std::string(operation), time_.time + std::max(0.0f, delay), repeat});
}

void Engine::CancelInvokes(const Behaviour& owner, std::string_view operation) {
  // Only marks entries, because RunInvokes may be walking the list at this moment.
  for (auto& e : invokes_)
    if (e.owner.Get() == &owner && (operation.empty() || e.operation == operation)) e.cancelled = true;
}

bool Engine::HasInvoke(const Behaviour& owner, std::string_view operation) const {
  for (auto& e : invokes_)
    if (!e.cancelled && e.owner.Get() == &owner && (operation.empty() || e.operation == operation)) return true;
  return false;
}

void Engine::RunInvokes() {
  // Calls scheduled by the operations below wait for the next frame, even with no delay.
  std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || time_.time + kTimeEpsilon < invokes_[i].at) continue;
    Behaviour* owner = invokes_[i].owner.Get();
    if (!owner) { invokes_[i].cancelled = true; continue; }
    // Copied, because the call may grow invokes_ and move the entry.
    std::string op = invokes_[i].operation;
    // The next time counts from the due time, not from now, so lateness does not add up: due at
    // 1.0 with a repeat of 0.5 and run at 1.02, it is next due at 1.5. An entry fires at most once
    // a frame.
    if (invokes_[i].repeat > 0) invokes_[i].at += invokes_[i].repeat;
    else invokes_[i].cancelled = true;
    owner->Call(op);  // may schedule or cancel further calls
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled || !e.owner; });
}

// --- scenes ----------------------------------------------------------------------------

void Engine::RegisterScene(int index, std::string name, SceneBuilder builder) {
  // Registering an index again replaces its scene.
  scenes_[index] = {std::move(name), std::move(builder)};
}

void Engine::LoadScene(int index) {
  // Within a frame the load waits until the end, since it deletes objects the passes may still be
  // using. Of several requests the last one wins.
  if (inFrame_) pendingScene_ = index;
  else DoLoadScene(index);
}

const std::string& Engine::activeSceneName() const {
  static const std::string none;
  auto it = scenes_.find(activeScene_);
  return it == scenes_.end() ? none : it->second.name;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // Scene loads test roots only, so the whole tree containing the object is kept.
  GameObject& root = object.transform().root().gameObject();
  if (!IsKeptAcrossLoads(root)) keptAcrossLoads_.push_back(&root);
}

bool Engine::IsKeptAcrossLoads(const GameObject& object) const {
  for (auto& k : keptAcrossLoads_)
    if (k.Get() == &object) return true;
  return false;
}

void Engine::DoLoadScene(int index) {
  auto it = scenes_.find(index);
  // Checked before anything is deleted, so an unknown index leaves the present scene as it is.
  if (it == scenes_.end()) {
    Log::Error("Scene with build index " + std::to_string(index) + " is not registered");
    return;
  }
  // Walks backwards so that erasing an entry does not shift those still to be visited.
  for (std::size_t i = roots_.size(); i-- > 0;) {
    if (IsKeptAcrossLoads(*roots_[i])) continue;
    auto owned = std::move(roots_[i]);
    roots_.erase(roots_.begin() + static_cast<long>(i));
    DeleteObject(std::move(owned));
  }
  // Finishes queued destruction and sweeps the lists before the builder adds new objects.
  ProcessDestroyed();
  activeScene_ = index;
  time_.sceneLoadTime = time_.time;
  it->second.builder(*this);
}

// --- application -----------------------------------------------------------------------

void Engine::SetApplicationPaused(bool paused) {
  // Unlike RunPass, this also reaches behaviours added during the walk and does not require that
  // Start has run.
  for (std::size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i].Get(); b && (b->behaviourCalls() & kCallsApplicationPause) && b->isActiveAndEnabled())
      b->OnApplicationPause(paused);
}

void Engine::Quit() {
  // Sets the flag and notifies behaviours, but deletes nothing.
  quitRequested_ = true;
  for (std::size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i].Get(); b && (b->behaviourCalls() & kCallsApplicationQuit) && b->isActiveAndEnabled())
      b->OnApplicationQuit();
}

// --- free functions and drivers --------------------------------------------------------

void Destroy(GameObject* object, float delay) {
  if (object) Engine::Current().Destroy(*object, delay);
}
void Destroy(Component* component) {
  if (component) Engine::Current().Destroy(*component);
}
void DontDestroyOnLoad(GameObject* object) {
  if (object) Engine::Current().DontDestroyOnLoad(*object);
}

void HeadlessDriver::RunSeconds(double unscaledSeconds) {
  // Rounds to the nearest whole number of frames: 1 second at 0.3 per frame is 3.33, so 3 frames
  // run.
  long frames = static_cast<long>(unscaledSeconds / frame_ + 0.5);
  RunFrames(frames);
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  double elapsed = 0;
  while (!done()) {
    // The condition is tested before the time limit, so it gets a last look after the final step;
    // with a limit of 0 it is tested once and no frame runs.
    if (elapsed >= maxSeconds) return false;
    Step();
    elapsed += frame_;
  }
  return true;
}

namespace {
double WallSeconds() {
  // The steady clock does not jump when the system time is set; only differences between its
  // readings mean anything.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RealtimeDriver::RealtimeDriver(Engine& engine) : engine_(engine), last_(WallSeconds()) {}

void RealtimeDriver::Tick() {
  double now = WallSeconds();
  // The first tick measures from the driver's construction, so any setup in between counts towards
  // it.
  double dt = now - last_;
  last_ = now;
  engine_.Frame(dt, dt);
}

}  // namespace Platform
