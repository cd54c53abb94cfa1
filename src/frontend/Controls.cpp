/*
 * Turns one control into the text the help shows, and tells which commands act on the game itself.
 * Describe sends each SDL name through KeyName or PadName, and a name neither knows comes back
 * unchanged.
 */
#include "frontend/Controls.h"

#include <map>

namespace Frontend {

namespace {

std::string PadName(const std::string& sdlName) {
  static const std::map<std::string, std::string> kNames = {
      {"a", "A"},       {"b", "B"},           {"x", "X"},           {"y", "Y"},
      {"start", "Start"}, {"back", "Back"}, {"guide", "Guide"},   {"leftshoulder", "LB"}, {"rightshoulder", "RB"},
      {"dpup", "D-pad up"}, {"dpdown", "D-pad down"}, {"dpleft", "D-pad left"}, {"dpright", "D-pad right"},
  };
  auto it = kNames.find(sdlName);
  return it != kNames.end() ? it->second : sdlName;
}

std::string KeyName(const std::string& sdlName) {
  if (sdlName == "Return") return "Enter";
  if (sdlName == "Escape") return "Esc";
  // The whole string is compared, so a chord needs a line of its own.
  if (sdlName == "Alt+Return") return "Alt+Enter";
  return sdlName;
}

}  // namespace

bool ChangesTheGame(const Control& control) {
  switch (control.command) {
    case Command::Press:
    case Command::Activate:
    case Command::Pause:
    case Command::Run: return true;
    // A new command counts as view-only until it is listed above.
    default: return false;
  }
}

std::string Describe(const Control& control) {
  std::string out;
  for (const std::string& key : control.keys) out += (out.empty() ? "" : ", ") + KeyName(key);
  std::string pads;
  for (const std::string& pad : control.pads) pads += (pads.empty() ? "" : ", ") + PadName(pad);
  // Keys "Return", "S" with pad "a" give "Enter, S / pad A"; without keys it is "pad A".
  if (!pads.empty()) out += (out.empty() ? "pad " : " / pad ") + pads;
  return out;
}

}  // namespace Frontend
