// English names of regions by their two-letter code ("PT" -> "Portugal"), read from the
// iso-codes table that the system ships.
//
// A missing or garbled table is not fatal: every look-up then answers empty, and the problem
// is reported once, when the table is read.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Platform {

class RegionNames {
 public:
  using WarningSink = std::function<void(std::string_view)>;

  static constexpr const char* systemTablePath = "/usr/share/iso-codes/json/iso_3166-1.json";

  // Reads the table at `path`. A problem with it goes to `warn` (stderr when empty).
  explicit RegionNames(const std::filesystem::path& path, const WarningSink& warn = {});

  // The English name for a two-letter code in any letter case; empty when the code is unknown.
  std::string EnglishName(std::string_view code) const;
  std::size_t size() const { return names_.size(); }

  // The system's table, read once at first use.
  static const RegionNames& System();

 private:
  std::map<std::string, std::string, std::less<>> names_;  // upper-case code -> name
};

}  // namespace Platform
