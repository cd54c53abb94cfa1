// Reads the offline services' JSON-lines records back for assertions.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace TestSupport {

using JsonLine = nlohmann::ordered_json;

// Every line of `file`, parsed; a line that is not JSON fails the test.
inline std::vector<JsonLine> ReadJsonLines(const std::filesystem::path& file) {
  std::vector<JsonLine> lines;
  std::ifstream in(file, std::ios::binary);
  std::string text;
  while (std::getline(in, text)) {
    JsonLine line = JsonLine::parse(text, nullptr, false);
    if (line.is_discarded()) {
      ADD_FAILURE() << file << ": not JSON: " << text;
      continue;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The lines whose "call" is `call` (and whose "name" is `name`, when given).
inline std::vector<JsonLine> Calls(const std::vector<JsonLine>& lines, std::string_view call,
                                   std::string_view name = {}) {
  std::vector<JsonLine> found;
  for (const JsonLine& line : lines) {
    if (line.value("call", std::string()) != call) continue;
    if (!name.empty() && line.value("name", std::string()) != name) continue;
    found.push_back(line);
  }
  return found;
}

// The names of the lines whose call is `call`, in order.
inline std::vector<std::string> Names(const std::vector<JsonLine>& lines, std::string_view call) {
  std::vector<std::string> names;
  for (const JsonLine& line : Calls(lines, call)) names.push_back(line.value("name", std::string()));
  return names;
}

// A parameter list as (key, type, value) triples, for comparing whole lists in order.
struct Param {
  std::string key;
  std::string type;
  JsonLine value;
  bool operator==(const Param& other) const {
    return key == other.key && type == other.type && value == other.value;
  }
  friend std::ostream& operator<<(std::ostream& out, const Param& p) {
    return out << p.key << ":" << p.type << "=" << p.value.dump();
  }
};

inline std::vector<Param> Params(const JsonLine& line) {
  std::vector<Param> params;
  if (!line.contains("params")) return params;
  for (const JsonLine& entry : line["params"]) params.push_back({entry["key"], entry["type"], entry["value"]});
  return params;
}

// Entry `index` of a parameter list; fails the test (and gives an empty entry) when there is none.
inline Param ParamAt(const std::vector<Param>& params, std::size_t index) {
  if (index < params.size()) return params[index];
  ADD_FAILURE() << "no parameter " << index << " in a list of " << params.size();
  return {};
}

}  // namespace TestSupport
