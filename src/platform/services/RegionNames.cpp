/*
 * Loads a JSON list of regions into a map in the constructor and answers look-ups from that map
 * alone. Loading and look-up both pass codes through IsTwoLetterCode and Upper, so stored and
 * queried keys have the same form. Each early return of the constructor comes after a report and
 * leaves the map empty.
 */
#include "platform/services/RegionNames.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <fstream>

namespace Platform {

namespace {

bool IsTwoLetterCode(std::string_view code) {
  return code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
         std::isalpha(static_cast<unsigned char>(code[1]));
}

std::string Upper(std::string_view code) {
  std::string upper(code);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

RegionNames::RegionNames(const std::filesystem::path& path, const WarningSink& warn) {
  auto report = [&](std::string_view reason) {
    std::string line = "RegionNames: no region names from \"" + path.string() + "\": " + std::string(reason);
    if (warn) {
      warn(line);
    } else {
      std::fprintf(stderr, "%s\n", line.c_str());
    }
  };
  std::ifstream in(path);
  if (!in) {
    report("cannot open the file");
    return;
  }
  // With exceptions off, a syntax error gives a discarded value, which the next test picks up.
  nlohmann::json table = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (table.is_discarded()) {
    report("not valid JSON");
    return;
  }
  // A root that is not an object is mapped to end(), so one test below covers both a wrong root
  // and a missing key.
  auto entries = table.is_object() ? table.find("3166-1") : table.end();
  if (entries == table.end() || !entries->is_array()) {
    report("no \"3166-1\" list");
    return;
  }
  // Entries without a usable code or name are skipped; the rest of the table still serves.
  for (const nlohmann::json& entry : *entries) {
    if (!entry.is_object()) continue;
    auto code = entry.find("alpha_2");
    auto name = entry.find("name");
    if (code == entry.end() || name == entry.end() || !code->is_string() || !name->is_string()) continue;
    const auto& codeText = code->get_ref<const std::string&>();
    const auto& nameText = name->get_ref<const std::string&>();
    // emplace keeps the first name when a code occurs twice, also when the two differ only in
    // letter case.
    if (IsTwoLetterCode(codeText) && !nameText.empty()) names_.emplace(Upper(codeText), nameText);
  }
  if (names_.empty()) report("no entry with an \"alpha_2\" code and a \"name\"");
}

std::string RegionNames::EnglishName(std::string_view code) const {
  if (!IsTwoLetterCode(code)) return {};
  auto it = names_.find(Upper(code));
  return it == names_.end() ? std::string() : it->second;
}

const RegionNames& RegionNames::System() {
  // Built on the first call and kept until exit, so a table that failed to load is not tried
  // again.
  static const RegionNames table(systemTablePath);
  return table;
}

}  // namespace Platform
