// A behaviour that records every callback it receives, for lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace Tests {

// Appends each overridden callback's name to a list the caller supplies, so probes sharing one
// list reveal their relative order.
class Probe : public Platform::Behaviour {
 public:
  explicit Probe(std::vector<std::string>* log = nullptr, std::string label = {}) : log_(log), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { ++fixedUpdates; Note("FixedUpdate"); }
  void Update() override { ++updates; Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  int fixedUpdates = 0;
  int updates = 0;

 private:
  // Label "A" turns Awake into "A.Awake"; an empty label leaves "Awake". With a null list only the
  // update counters change.
  void Note(const char* what) {
    if (log_) log_->push_back(label_.empty() ? std::string(what) : label_ + "." + what);
  }
  // Not owned; it must outlive the probe, because OnDestroy still writes to it.
  std::vector<std::string>* log_;
  std::string label_;
};

}  // namespace Tests
