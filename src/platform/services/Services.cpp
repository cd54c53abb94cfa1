#include "platform/services/Services.h"

#include <algorithm>

#include "platform/services/DesktopServices.h"

namespace Platform {

int MemoryInfo::AddLowMemoryListener(Listener listener) {
  listeners_.emplace_back(nextHandle_, std::move(listener));
  return nextHandle_++;
}

void MemoryInfo::RemoveLowMemoryListener(int handle) {
  std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
}

void MemoryInfo::NotifyLowMemory() {
  // A copy, so that listeners may subscribe and unsubscribe while the warning goes round.
  auto listeners = listeners_;
  for (auto& [handle, listener] : listeners) listener();
}

template <>
Toast& Services::Default<Toast>() {
  static DesktopToast service;
  return service;
}

template <>
Vibration& Services::Default<Vibration>() {
  static DesktopVibration service;
  return service;
}

template <>
MailLink& Services::Default<MailLink>() {
  static XdgMailLink service;
  return service;
}

template <>
MemoryInfo& Services::Default<MemoryInfo>() {
  static ProcMemoryInfo service;
  return service;
}

template <>
Connectivity& Services::Default<Connectivity>() {
  static FixedConnectivity service;
  return service;
}

template <>
Screen& Services::Default<Screen>() {
  static HeadlessScreen service;
  return service;
}

template <>
AppInfo& Services::Default<AppInfo>() {
  static BuildAppInfo service;
  return service;
}

}  // namespace Platform
