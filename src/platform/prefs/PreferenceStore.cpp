/*
 * One shared pointer selects the store; while it is null, callers get a single in-memory store
 * built on first use.
 */
#include "platform/prefs/PreferenceStore.h"

#include "platform/prefs/MemoryPreferenceStore.h"

namespace Platform {

namespace {
PreferenceStore* current = nullptr;
}

PreferenceStore& PreferenceStore::Current() {
  static MemoryPreferenceStore fallback;
  return current ? *current : fallback;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) { current = store; }

}  // namespace Platform
