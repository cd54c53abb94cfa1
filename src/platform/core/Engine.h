// The engine: one scene of GameObjects, the frame loop, routines, scheduled calls and the
// systems (physics, tweens, animation, visibility) that plug into the loop.
//
// Frame order (Engine::Frame):
//   1. time advances (scaled by timeScale, capped at Time::kMaximumDeltaTime)
//   2. pending Start calls
//   3. fixed steps while the accumulated time allows: FixedUpdate of every behaviour, then
//      each system's FixedStep (physics, then its contact callbacks), then routines waiting
//      for the fixed step
//   4. pending Start calls (objects created during the steps)
//   5. Update
//   6. routines resume (game-time waits, real-time waits, next-frame waits, conditions)
//   7. scheduled calls (Invoke) and each system's AfterUpdate (tweens, animators)
//   8. LateUpdate, then each system's EndOfFrame (visibility)
//   9. destruction of everything Destroy was called on, then a requested scene load
//
// Exactly one engine is current at a time (the last one constructed); the static
// accessors (Time, Random, Find...) read it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace Platform {

// A part of the engine that runs at fixed points of the frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FixedStep(float /*fixedDeltaTime*/) {}
  virtual void AfterUpdate(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
  virtual void EndOfFrame() {}
  // Called just before a GameObject is deleted (its components are still there).
  virtual void OnObjectDestroyed(GameObject& /*object*/) {}
  // Called when the first component with a visibility hook is attached to `object`.
  virtual void OnHearsVisibility(GameObject& /*object*/) {}
};

struct TimeState {
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtime = 0;
  double sceneLoadTime = 0;
  double accumulator = 0;
  long frameCount = 0;
  long fixedStepCount = 0;
  bool inFixedStep = false;
  int maxStepsPerFrame = 8;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Runs one frame of `unscaledDelta` seconds; real time advances by `realDelta`.
  void Frame(double unscaledDelta, double realDelta);
  TimeState& time() { return time_; }

  // Systems are owned by the engine and called in the order they were added. A system
  // may be added from inside another system's hook (get-or-add on first use).
  template <class T> T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  // The first match is remembered per type: systems are only ever appended, so it stays
  // the first (physics queries look theirs up on every call).
  template <class T> T* GetSystem() const {
    const std::size_t slot = SystemSlot<T>();
    if (slot < foundSystems_.size() && foundSystems_[slot]) return static_cast<T*>(foundSystems_[slot]);
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (slot >= foundSystems_.size()) foundSystems_.resize(slot + 1, nullptr);
        foundSystems_[slot] = t;
        return t;
      }
    return nullptr;
  }

  // Scenes are built by registered builders; LoadScene takes effect at the end of the
  // frame (or at once when no frame is running): every object not kept across loads is
  // destroyed and the builder of `index` runs.
  using SceneBuilder = std::function<void(Engine&)>;
  void RegisterScene(int index, std::string name, SceneBuilder builder);
  void LoadScene(int index);
  int activeSceneIndex() const { return activeScene_; }
  const std::string& activeSceneName() const;
  void DontDestroyOnLoad(GameObject& object);
  bool IsKeptAcrossLoads(const GameObject& object) const;

  // Objects.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component);
  // Removes an object at once, with its OnDisable and OnDestroy calls. Never from inside
  // its own callbacks; game code uses Destroy.
  void DestroyImmediate(GameObject& object);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_)
      for (auto* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }

  // Application events, delivered to every active behaviour.
  void SetApplicationPaused(bool paused);
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // Runs `routine` on an object that survives scene loads (for routines that must outlive
  // whoever started them).
  RoutineHandle RunGlobal(Routine routine);
  void StopGlobal(RoutineHandle handle);

  // --- used by GameObject, Behaviour and the routine awaiters -------------------------
  void OnComponentAttached(Component& c);
  void OnActivated(Component& c);
  void OnDeactivated(Component& c);
  RoutineHandle StartRoutine(Behaviour& owner, std::string name, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutines(const Behaviour& owner, std::string_view name = {});
  bool RoutineRunning(RoutineHandle handle) const;
  void ScheduleInvoke(Behaviour& owner, std::string_view operation, float delay, float repeat);
  void CancelInvokes(const Behaviour& owner, std::string_view operation = {});
  bool HasInvoke(const Behaviour& owner, std::string_view operation = {}) const;
  bool inFrame() const { return inFrame_; }

 private:
  friend class Transform;
  friend class GameObject;
  void AdoptRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }
  static std::size_t NextSystemSlot();
  template <class T> static std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
  }
  struct RoutineEntry;
  struct InvokeEntry;
  struct DelayedDestroy;
  void RunPendingStarts();
  template <void (Behaviour::*Call)()> static void RunPass(const std::vector<Ref<Behaviour>>& takers);
  void ResumeRoutines(bool fixedStep);
  void RunInvokes();
  void ProcessDestroyed();
  void DoLoadScene(int index);
  void DeleteObject(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> DetachOwned(GameObject& object);

  TimeState time_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  mutable std::vector<void*> foundSystems_;  // by SystemSlot: what GetSystem found first
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Ref<Behaviour>> behaviours_;   // every behaviour that ever woke, in order
  // Of those, the ones whose class overrides each frame pass's call, in the same order.
  std::vector<Ref<Behaviour>> fixedUpdaters_;
  std::vector<Ref<Behaviour>> updaters_;
  std::vector<Ref<Behaviour>> lateUpdaters_;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<InvokeEntry> invokes_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<GameObject>> keptAcrossLoads_;
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::map<int, SceneEntry> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool deadRefs_ = false;  // something was deleted since the lists of handles were last swept
  std::uint64_t nextRoutineId_ = 1;
  int resumeDepth_ = 0;  // routines currently running (nested starts count)
  Ref<GameObject> globalRunner_;
  Engine* previous_ = nullptr;
};

// Free functions in the engine's style, acting on the current engine.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
template <class T> T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}

// Runs frames of a fixed length as fast as possible; real time is simulated, advancing by
// the frame length whatever the time scale, so a run is deterministic.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(Engine& engine, double frameRate = 60.0) : engine_(engine), frame_(1.0 / frameRate) {}
  void Step() { engine_.Frame(frame_, frame_); }
  void RunFrames(long n) { for (long i = 0; i < n; ++i) Step(); }
  void RunSeconds(double unscaledSeconds);
  // Steps until `done` holds or `maxSeconds` of unscaled time pass; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);
  double frameLength() const { return frame_; }

 private:
  Engine& engine_;
  double frame_;
};

// Runs frames from the wall clock (for a window).
class RealtimeDriver {
 public:
  explicit RealtimeDriver(Engine& engine);
  void Tick();  // one frame of however long passed since the previous tick

 private:
  Engine& engine_;
  double last_;
};

}  // namespace Platform
