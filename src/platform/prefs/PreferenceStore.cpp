/*
 * Holds the pointer to the store in use and records the first lost write.
 */
#include "platform/prefs/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace Platform {

namespace {
PreferenceStore* current = nullptr;
}

PreferenceStore& PreferenceStore::Current() {
  // Built on the first call and kept from then on, so its values survive a switch to another store
  // and back.
  static MemoryPreferenceStore fallback;
  return current ? *current : fallback;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) { current = store; }

void PreferenceStore::ReportWriteFailure(std::string_view message) {
  if (!writeFailure_.empty()) return;
  writeFailure_ = "progress is not being saved: " + std::string(message);
  Log::Error("PreferenceStore: " + writeFailure_);
  if (failureListener_) failureListener_(writeFailure_);
}

}  // namespace Platform
