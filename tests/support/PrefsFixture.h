// A fresh in-memory preference store made current for one test, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"

namespace Tests {

struct PrefsFixture : ::testing::Test {
  PrefsFixture() { Platform::PreferenceStore::SetCurrent(&store); }
  ~PrefsFixture() override { Platform::PreferenceStore::SetCurrent(nullptr); }

  Platform::MemoryPreferenceStore store;
  Platform::CaptureSink log;
};

}  // namespace Tests
