// The commands on shipped content that does not load: each exits 1 naming the file and the
// field before any race starts, rather than racing on what it could read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class BrokenContentCommand : public testing::Test {
 protected:
  // Each test breaks a copy of its own, so the shipped content stays whole. The copy is recursive
  // because some of the files changed below lie in subfolders such as prefabs/level.
  void SetUp() override { fs::copy(CAPELINE_CONTENT_DIR, content_, fs::copy_options::recursive); }

  // Sets one field of a content file. The file is read to its end and closed before it is opened
  // again for truncation, and the new text is flushed when the statement ends, so a following Run
  // sees it. A pointer to an object key that does not exist adds the key.
  void Change(const std::string& file, const std::string& pointer, Json value) {
    Json j = Json::parse(std::ifstream(content_ / file));
    j[Json::json_pointer(pointer)] = std::move(value);
    std::ofstream(content_ / file, std::ios::trunc) << j.dump();
  }
  TestSupport::ProgramResult Run(std::vector<std::string> args) {
    return TestSupport::RunProgram(CAPELINE_BINARY, args,
                                   {{"CAPELINE_CONTENT", content_.string()},
                                    {"HOME", (dir_ / "home").string()},
                                    {"XDG_DATA_HOME", (dir_ / "data").string()}});
  }

  TestSupport::TempDir dir_;
  // Built from dir_, so it has to be declared after it.
  fs::path content_ = dir_ / "content";
};

TEST_F(BrokenContentCommand, RaceAndValidateExitOneNamingTheFileAndFieldBeforeAnyRace) {
  struct Case {
    const char* file;
    // The place as a JSON pointer, where the message has its own notation:
    // "/components/0/levelsData" is reported as "components[0].levelsData".
    const char* pointer;
    Json value;
    const char* says;  // after the file's path
  };
  const Case cases[] = {
      // Once only "GameManager: expected the hero and shop data", a timed-out race and exit 0.
      {"heroes.json", "/superHeroes/0/superHeroStats/0/platformBasedSpeeds", "none",
       ": superHeroes[0].superHeroStats[0].platformBasedSpeeds: expected an array"},
      {"shop.json", "/superHeroesShops", 3, ": superHeroesShops: expected an array"},
      // Once "levels 1 to 18446744073709551615".
      {"prefabs/level/LevelMaker.json", "/components/0/levelsData", Json::array(), ": components[0].levelsData: expected a list"},
      {"ui/layout.json", "/coinSpawnCount", -1, ": coinSpawnCount: expected a number from 1 to 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Kept so that the end of the loop can put the file back. Each case then has a single broken
    // file, and an error left from an earlier case cannot be the one reported.
    Json original = Json::parse(std::ifstream(content_ / c.file));
    Change(c.file, c.pointer, c.value);
    std::string expected = (content_ / c.file).string() + c.says;
    // Both commands get arguments that are valid in themselves, which leaves the content as the
    // reason to fail.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"race", "--fresh", "--seed", "1", "--level", "1", "--player", "best"},
          std::vector<std::string>{"validate", "--list", "main", "--level", "1"}}) {
      TestSupport::ProgramResult r = Run(args);
      EXPECT_EQ(r.exitCode, 1) << args[0] << "\n" << r.err;
      EXPECT_NE(r.err.find(expected), std::string::npos) << args[0] << "\n" << r.err;
      // The exit code alone would not show that the command stopped early, so the output is also
      // searched for the words that a race or a validation prints.
      EXPECT_EQ(r.out.find("result"), std::string::npos) << args[0] << ": a race ran\n" << r.out;
      EXPECT_EQ(r.out.find("| level |"), std::string::npos) << args[0] << ": a level was validated\n" << r.out;
    }
    // Restores the same data, though not the same bytes, as dump() drops the original layout.
    std::ofstream(content_ / c.file, std::ios::trunc) << original.dump();
  }
}

}  // namespace
