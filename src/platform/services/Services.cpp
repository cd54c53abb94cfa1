/*
 * Supplies the object that Services::Get<T>() falls back to while none is set. Each is a
 * function-local static, built on first use, so its state survives a Set to another service and
 * back.
 */
#include "platform/services/Services.h"

#include "platform/services/DesktopServices.h"

namespace Platform {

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

// Low-memory listeners belong to the service object, so those added here do not move to a
// replacement.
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

template <>
Calendar& Services::Default<Calendar>() {
  static SystemCalendar service;
  return service;
}

}  // namespace Platform
