// What the game asks of the device outside the engine: short messages, vibration, a mail link,
// memory figures and the low-memory warning, network reachability, the screen, the
// application's version and today's date.
//
// Each service is a small abstract class. Services::Get<T>() reaches the one in use and is
// never empty: until something else is set it is the desktop default of DesktopServices.h.
// Tests and front-ends put their own with Services::Set<T>(&mine) and restore the default
// with Services::Set<T>(nullptr). Everything here is called on the main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/services/ListenerList.h"

namespace Platform {

// Toast: a short line of text shown over the game that goes away by itself, for a couple of
// seconds, or a few more with longDuration.
class Toast {
 public:
  virtual ~Toast() = default;
  virtual void Show(std::string_view text, bool longDuration = false) = 0;
};

// Vibration: one vibration of the device at its default strength. A running vibration is not
// cut short by the next one.
class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate(int milliseconds) = 0;
};

// MailLink: opens the player's mail program on a new message to `address`. False when the
// address is not a plain e-mail address or nothing could be started.
class MailLink {
 public:
  virtual ~MailLink() = default;
  virtual bool Open(std::string_view address, std::string_view subject, std::string_view body) = 0;
};

// MemoryInfo: the device's memory and this process's share of it, in mebibytes (0 when
// unknown), and the system's low-memory warning. The host calls NotifyLowMemory() when the
// warning comes; every listener then runs, in the order added. A listener may add or remove
// listeners while it runs; the change applies from the next warning.
class MemoryInfo {
 public:
  using Listener = std::function<void()>;

  virtual ~MemoryInfo() = default;
  virtual int totalMegabytes() = 0;
  virtual int usedMegabytes() = 0;

  // Returns a handle for RemoveLowMemoryListener.
  int AddLowMemoryListener(Listener listener) { return lowMemoryListeners_.Add(std::move(listener)); }
  void RemoveLowMemoryListener(int handle) { lowMemoryListeners_.Remove(handle); }
  void NotifyLowMemory() { lowMemoryListeners_.Notify(); }

 private:
  ListenerList lowMemoryListeners_;
};

// Connectivity: whether the internet can be reached now, as the system sees it.
class Connectivity {
 public:
  virtual ~Connectivity() = default;
  virtual bool IsInternetReachable() = 0;
};

// Screen: the display in pixels and dots per inch, its refresh rate in hertz, and the two
// settings the game makes: keeping the screen awake and the frame rate it aims for.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual int width() = 0;
  virtual int height() = 0;
  virtual int dpi() = 0;
  virtual int refreshRate() = 0;
  // True keeps the screen from ever dimming or sleeping; false gives it back to the system.
  virtual void SetSleepTimeout(bool neverSleep) = 0;
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
};

// AppInfo: the version of the application as players see it ("0.1.0").
class AppInfo {
 public:
  virtual ~AppInfo() = default;
  virtual std::string version() = 0;
};

// Calendar: today's date on the device's local calendar. Through a service so that a headless
// run can fix the date and stay reproducible.
struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  bool operator==(const CalendarDate&) const = default;
};

class Calendar {
 public:
  virtual ~Calendar() = default;
  virtual CalendarDate Today() = 0;
};

class Services {
 public:
  // The service of kind Service (one of the classes above) in use.
  template <class Service>
  static Service& Get() {
    Service* service = Slot<Service>();
    return service ? *service : Default<Service>();
  }
  // Makes `service` current (not owned; it must outlive its use). Null restores the default.
  template <class Service>
  static void Set(Service* service) {
    Slot<Service>() = service;
  }

 private:
  template <class Service>
  static Service*& Slot() {
    static Service* current = nullptr;
    return current;
  }
  template <class Service>
  static Service& Default();
};

template <>
Toast& Services::Default<Toast>();
template <>
Vibration& Services::Default<Vibration>();
template <>
MailLink& Services::Default<MailLink>();
template <>
MemoryInfo& Services::Default<MemoryInfo>();
template <>
Connectivity& Services::Default<Connectivity>();
template <>
Screen& Services::Default<Screen>();
template <>
AppInfo& Services::Default<AppInfo>();
template <>
Calendar& Services::Default<Calendar>();

}  // namespace Platform
