// The services of Services.h on a Linux desktop, run with or without a window. They are the
// defaults of Services::Get<T>().
//
// A desktop has no toast or vibration motor, so those two keep what they were last asked and
// pass each request to an optional observer, which is where the game's log or a front-end
// picks them up. The mail link hands a mailto: address to xdg-open. Memory comes from /proc,
// the date from the system clock.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Services.h"

namespace Platform {

class DesktopToast final : public Toast {
 public:
  using Observer = std::function<void(std::string_view text, bool longDuration)>;

  void Show(std::string_view text, bool longDuration = false) override;
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  int count() const { return count_; }
  const std::string& lastText() const { return lastText_; }
  bool lastLong() const { return lastLong_; }

 private:
  Observer observer_;
  int count_ = 0;
  std::string lastText_;
  bool lastLong_ = false;
};

class DesktopVibration final : public Vibration {
 public:
  using Observer = std::function<void(int milliseconds)>;

  void Vibrate(int milliseconds) override;
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  int count() const { return count_; }
  int lastMilliseconds() const { return lastMilliseconds_; }

 private:
  Observer observer_;
  int count_ = 0;
  int lastMilliseconds_ = 0;
};

// True for a plain address such as "support@example.com": letters, digits and ". _ + -" before
// the "@" (not starting with "-" or "."), then a host name with at least one dot. Anything
// else (blanks, quotes, ";", line breaks, "%", a second "@") is refused.
bool IsPlainEmailAddress(std::string_view address);
// "mailto:address?subject=...&body=..." with subject and body percent-encoded (line breaks as
// %0D%0A); nothing when the address is not plain.
std::optional<std::string> MailtoUrl(std::string_view address, std::string_view subject, std::string_view body);
// Starts argv[0] (looked up in PATH) with the given arguments, without a shell, and does not
// wait for it. False when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

class XdgMailLink final : public MailLink {
 public:
  using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

  explicit XdgMailLink(Spawner spawner = SpawnDetached) : spawner_(std::move(spawner)) {}
  // Runs `xdg-open <mailto URL>`.
  bool Open(std::string_view address, std::string_view subject, std::string_view body) override;

 private:
  Spawner spawner_;
};

// Device memory from MemTotal of /proc/meminfo, this process's from VmRSS of /proc/self/status.
class ProcMemoryInfo final : public MemoryInfo {
 public:
  explicit ProcMemoryInfo(std::filesystem::path meminfo = "/proc/meminfo",
                          std::filesystem::path processStatus = "/proc/self/status")
      : meminfo_(std::move(meminfo)), processStatus_(std::move(processStatus)) {}
  int totalMegabytes() override;
  int usedMegabytes() override;

 private:
  std::filesystem::path meminfo_;
  std::filesystem::path processStatus_;
};

// Reachable unless told otherwise: a desktop run does not probe the network.
class FixedConnectivity final : public Connectivity {
 public:
  explicit FixedConnectivity(bool reachable = true) : reachable_(reachable) {}
  bool IsInternetReachable() override { return reachable_; }
  void SetReachable(bool reachable) { reachable_ = reachable; }

 private:
  bool reachable_;
};

// A phone-shaped screen, portrait 1080 x 1920 at 420 dpi and 60 Hz unless told otherwise; it
// keeps the settings the game makes.
class HeadlessScreen final : public Screen {
 public:
  HeadlessScreen(int width = 1080, int height = 1920, int dpi = 420, int refreshRate = 60)
      : width_(width), height_(height), dpi_(dpi), refreshRate_(refreshRate) {}
  int width() override { return width_; }
  int height() override { return height_; }
  int dpi() override { return dpi_; }
  int refreshRate() override { return refreshRate_; }
  void SetSleepTimeout(bool neverSleep) override { neverSleep_ = neverSleep; }
  void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }

  bool neverSleep() const { return neverSleep_; }
  // 0 until the game sets one.
  int targetFrameRate() const { return targetFrameRate_; }

 private:
  int width_;
  int height_;
  int dpi_;
  int refreshRate_;
  bool neverSleep_ = false;
  int targetFrameRate_ = 0;
};

// The local date from the system clock.
class SystemCalendar final : public Calendar {
 public:
  CalendarDate Today() override;
};

// Always the date it was given (tests and reproducible headless runs).
class FixedCalendar final : public Calendar {
 public:
  explicit FixedCalendar(CalendarDate date) : date_(date) {}
  CalendarDate Today() override { return date_; }

 private:
  CalendarDate date_;
};

// The version this build was made with.
class BuildAppInfo final : public AppInfo {
 public:
  std::string version() override;
};

}  // namespace Platform
