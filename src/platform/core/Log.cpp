/*
 * Sends each log line to the installed sink, or to stderr when there is none. The sink, the stderr
 * level and the error count are shared by the whole process. CaptureSink installs itself and puts
 * the earlier sink back when destroyed, so nested captures must end in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <string>

namespace Platform {

namespace {
Log::Sink sink;
LogLevel stderrLevel = LogLevel::Info;
std::size_t errors = 0;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
  // Counted before routing, so errors that a sink takes or the stderr level hides still count.
  if (level == LogLevel::Error) ++errors;
  if (sink) {
    sink(LogLine{level, std::string(text)});
    return;
  }
  // A string_view need not end in a null, so its length bounds the print.
  if (level >= stderrLevel) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
Sink SetSink(Sink s) {
  Sink old = std::move(sink);
  sink = std::move(s);
  return old;
}
void SetStderrLevel(LogLevel level) { stderrLevel = level; }
std::size_t errorCount() { return errors; }
}  // namespace Log

CaptureSink::CaptureSink() {
  previous_ = Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

CaptureSink::~CaptureSink() { Log::SetSink(std::move(previous_)); }

bool CaptureSink::Contains(std::string_view text) const { return Count(text) > 0; }

std::size_t CaptureSink::Count(std::string_view text) const {
  // Counts lines, not occurrences; an empty text matches every line.
  std::size_t n = 0;
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

std::size_t CaptureSink::Count(LogLevel level) const {
  std::size_t n = 0;
  for (auto& l : lines_)
    if (l.level == level) ++n;
  return n;
}

}  // namespace Platform
