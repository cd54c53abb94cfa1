// AddOns::Debugger: the game's logging facade. This is the device build, where only Log and
// PrintInEditor write anything (to the engine log); the other levels are kept silent.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/Analytics.h"

namespace AddOns {

class Debugger {
 public:
  Debugger() = delete;

  // Silent in the device build.
  static void LogWarning(std::string_view) {}
  static void LogInfo(std::string_view) {}
  static void LogStatus(std::string_view) {}
  static void LogProminently(std::string_view) {}
  static void LogError(std::string_view) {}
  static void LogEvent(std::string_view) {}
  static void LogEvent(std::string_view, const Platform::EventParameters&) {}

  static void Log(std::string_view message);
  // "<color=#" + colorCode + ">" + message + "</color>" to the engine log.
  static void PrintInEditor(std::string_view message, std::string_view colorCode);
  // As KV_Extensions::DictionaryToString.
  static std::string DictionaryToString(const Platform::EventParameters& dictionary);
};

}  // namespace AddOns
