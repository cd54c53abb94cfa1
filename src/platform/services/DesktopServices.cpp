/*
 * Records toast and vibration requests, reads memory and date figures from the system, and turns a
 * mail request into a child process. A mail request runs from XdgMailLink::Open through MailtoUrl,
 * which checks the address and encodes the text, to the spawner. A refused address therefore ends
 * the chain before any process is started. The readers report a failure through default values,
 * not exceptions.
 */
#include "platform/services/DesktopServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <ctime>
#include <fstream>

extern char** environ;

namespace Platform {

namespace {

// The cast matters for bytes above 0x7F: passing a negative char to isalnum is undefined
// behaviour.
bool IsAsciiAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Walks the name label by label: "mail.example.com" gives three labels, while "localhost" gives
// one and is refused by the final count.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  int labels = 0;
  std::string_view rest = host;
  while (true) {
    std::size_t dot = rest.find('.');
    std::string_view label = rest.substr(0, dot);
    // The empty-label test also catches leading, doubled and trailing dots: "example.com." leaves
    // "" after its last dot. It must come first, because front() and back() need a character.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
      if (!IsAsciiAlnum(c) && c != '-') return false;
    }
    ++labels;
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return labels >= 2;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else if (c == '\r' || c == '\n') {
      // Mail line breaks are CR LF, whichever form the text used.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      encoded += "%0D%0A";
    } else {
      // Unsigned, so that the shift yields an index from 0 to 15. "&" (0x26) becomes "%26" and
      // cannot end the subject early; a UTF-8 "é" becomes "%C3%A9", byte by byte.
      auto byte = static_cast<unsigned char>(c);
      encoded += '%';
      encoded += hex[byte >> 4];
      encoded += hex[byte & 0xF];
    }
  }
  return encoded;
}

// Reads "Name:   1234 kB" from a /proc file and gives mebibytes; 0 when absent.
int ProcKilobytesAsMegabytes(const std::filesystem::path& path, std::string_view name) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // The colon must follow directly, so a name does not match a longer one that starts with it.
    // The size test makes line[name.size()] a valid read.
    if (line.size() <= name.size() || line.compare(0, name.size(), name) != 0 || line[name.size()] != ':') continue;
    std::size_t start = line.find_first_not_of(" \t", name.size() + 1);
    if (start == std::string::npos) return 0;
    long long kilobytes = 0;
    // from_chars stops at the first non-digit, which leaves the " kB" suffix unread.
    auto [end, error] = std::from_chars(line.data() + start, line.data() + line.size(), kilobytes);
    if (error != std::errc() || kilobytes < 0) return 0;
    // Clamped while still a long long, before the narrowing to int. 16384000 kB gives 16000.
    return static_cast<int>(std::min<long long>(kilobytes / 1024, INT_MAX));
  }
  return 0;
}

}  // namespace

void DesktopToast::Show(std::string_view text, bool longDuration) {
  ++count_;
  lastText_ = std::string(text);
  lastLong_ = longDuration;
  // Runs after the fields are stored, so an observer that reads them sees this request. Calling an
  // empty std::function would throw, hence the test.
  if (observer_) observer_(text, longDuration);
}

void DesktopVibration::Vibrate(int milliseconds) {
  ++count_;
  lastMilliseconds_ = milliseconds;
  if (observer_) observer_(milliseconds);
}

bool IsPlainEmailAddress(std::string_view address) {
  std::size_t at = address.find('@');
  if (at == std::string_view::npos || address.size() > 254) return false;
  std::string_view local = address.substr(0, at);
  if (local.empty() || local.size() > 64 || local.front() == '-' || local.front() == '.' || local.back() == '.' ||
      local.find("..") != std::string_view::npos) {
    return false;
  }
  for (char c : local) {
    if (!IsAsciiAlnum(c) && c != '.' && c != '_' && c != '+' && c != '-') return false;
  }
  // The split was at the first "@", so a second one falls into the host part and is refused there.
  return IsHostName(address.substr(at + 1));
}

std::optional<std::string> MailtoUrl(std::string_view address, std::string_view subject, std::string_view body) {
  if (!IsPlainEmailAddress(address)) return std::nullopt;
  return "mailto:" + std::string(address) + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // Children started earlier are collected here, so that none lingers as a zombie for long.
  static std::vector<pid_t> running;
  // With WNOHANG, waitpid gives 0 while the child still runs. A collected child gives its pid and
  // an error gives -1; both leave the list.
  std::erase_if(running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });

  std::vector<char*> arguments;
  // The pointers borrow the strings of argv, which must stay unchanged until the spawn call
  // returns.
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t pid = 0;
  // Success means that a process was started; its exit status is not looked at.
  if (posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) return false;
  running.push_back(pid);
  return true;
}

bool XdgMailLink::Open(std::string_view address, std::string_view subject, std::string_view body) {
  std::optional<std::string> url = MailtoUrl(address, subject, body);
  return url && spawner_({"xdg-open", *url});
}

int ProcMemoryInfo::totalMegabytes() { return ProcKilobytesAsMegabytes(meminfo_, "MemTotal"); }

int ProcMemoryInfo::usedMegabytes() { return ProcKilobytesAsMegabytes(processStatus_, "VmRSS"); }

CalendarDate SystemCalendar::Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 become year 2025, month 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string BuildAppInfo::version() { return CAPELINE_VERSION; }

}  // namespace Platform
