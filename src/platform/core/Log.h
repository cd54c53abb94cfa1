// Engine log. Three levels:
//   Info    - normal progress lines ("EventsTracker: ..."); written to the sink, never fatal.
//   Warning - something was missing or malformed and a fallback was taken.
//   Error   - a rule could not be followed; the game goes on. Soak runs treat it as a failure.
// By default lines go to stderr; tests install a CaptureSink and read the lines back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

using Sink = std::function<void(const LogLine&)>;
// Replaces the sink; returns the previous one. An empty sink restores stderr output.
Sink SetSink(Sink sink);
// Lines below this level are not written to stderr (sinks still receive every line).
void SetStderrLevel(LogLevel level);
std::size_t errorCount();
}  // namespace Log

// Collects every log line while it lives; restores the previous sink on destruction.
class CaptureSink {
 public:
  CaptureSink();
  ~CaptureSink();
  CaptureSink(const CaptureSink&) = delete;
  CaptureSink& operator=(const CaptureSink&) = delete;
  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  std::size_t Count(std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
};

}  // namespace Platform
