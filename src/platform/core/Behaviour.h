// Behaviours: components that take part in the frame loop.
//
// Order of calls: Awake when created (or when its object first becomes active), OnEnable
// when it becomes active and enabled, Start before its first FixedUpdate or Update, then
// each frame FixedUpdate (per physics step), Update, LateUpdate. OnDisable and OnDestroy on
// the way out. Contact callbacks arrive after each physics step; visibility callbacks when
// a renderer of the object enters or leaves a camera's view.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Platform {

class Collider;
struct Collision;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}

  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Inverse-kinematics pass of an Animator on this object (set its goals from here).
  virtual void OnAnimatorIK(int /*layer*/) {}

  // Routines. Starting runs the routine at once up to its first wait. Routines stop when
  // this behaviour's object is deactivated or destroyed (not when only it is disabled).
  RoutineHandle StartCoroutine(Routine routine);
  RoutineHandle StartCoroutine(std::string name, Routine routine);
  // Starts the routine registered under `name` (see RegisterRoutine).
  RoutineHandle StartCoroutine(std::string_view name);
  void RegisterRoutine(std::string name, std::function<Routine()> factory);
  void StopCoroutine(RoutineHandle handle);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();
  bool IsRunning(RoutineHandle handle) const;

  // Calls scheduled by name in scaled game time (the operation must be registered with
  // RegisterCall). A repeat rate above 0 calls it again every `repeatRate` seconds.
  void Invoke(std::string_view operation, float delay);
  void InvokeRepeating(std::string_view operation, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;
  bool IsInvoking() const;

  bool started() const { return started_; }

 private:
  friend class Engine;
  struct RoutineFactory {
    std::string name;
    std::function<Routine()> make;
  };
  std::vector<RoutineFactory> routineFactories_;
  bool started_ = false;
};

}  // namespace Platform
