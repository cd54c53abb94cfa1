// `capeline ads`: a headless advertising session on the offline services, with low-memory
// warnings raised on the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/EventJournal.h"
#include "support/JsonLines.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using TestSupport::ProgramResult;

class AdsCommandTest : public testing::Test {
 protected:
  // Puts the subcommand and the store ahead of the test's own options: {"--seconds", "8"} runs as
  // "ads --prefs <dir>/run/prefs.sqlite --seconds 8".
  ProgramResult Ads(std::vector<std::string> args) {
    args.insert(args.begin(), {"ads", "--prefs", store()});
    return TestSupport::RunProgram(CAPELINE_BINARY, args,
                                   {{"HOME", (dir_ / "home").string()}, {"XDG_DATA_HOME", (dir_ / "data").string()}});
  }
  std::string store() const { return (dir_ / "run" / "prefs.sqlite").string(); }
  // Reads a service's journal from "run", the store's own folder, so these tests rely on the
  // command writing its journals beside the store it was given.
  std::vector<TestSupport::JsonLine> Lines(std::string_view service) const {
    return TestSupport::ReadJsonLines(Sim::EventJournal::PathFor(dir_ / "run", service));
  }

  // Must stay declared before dir_, whose initialiser reads the path from it.
  TestSupport::TempDir dirHolder_;
  std::filesystem::path dir_ = dirHolder_.path();
};

TEST_F(AdsCommandTest, ARunStartsTheNetworksAndRaisedWarningsReachTheGuard) {
  // All five times, 4 to 7, fall inside the 8 seconds, so each warning has its turn before the
  // session ends; a time past the end would upset the counts of 5 below.
  ProgramResult result = Ads({"--seconds", "8", "--low-memory-at", "4", "--low-memory-at", "5", "--low-memory-at", "6",
                              "--low-memory-at", "6.5", "--low-memory-at", "7"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("first network started: yes"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("low-memory warnings: 5"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("second network started: no (or blocked)"), std::string::npos) << result.out;
  int reports = 0;
  // The program's own count is checked against the journal too. A line without a "name" reads as
  // an empty string and is passed over.
  for (const auto& line : Lines("game-analytics"))
    if (line.value("name", std::string()) == "LowMemoryDetected") ++reports;
  EXPECT_EQ(reports, 5);
  EXPECT_EQ(TestSupport::Calls(Lines("web"), "get").size(), 2u) << "the offline location look-ups";
}

TEST_F(AdsCommandTest, OutOfRangeAndNotANumberTimesAreRefused) {
  // The bad value stands last in each list, so args.back() names it on failure. -3 lies below the
  // range, and nan, which compares false with every bound, is tried on both options.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--seconds", "1", "--low-memory-at", "-3"},
           {"--seconds", "nan"},
           {"--seconds", "1", "--low-memory-at", "nan"}}) {
    ProgramResult result = Ads(args);
    EXPECT_NE(result.exitCode, 0) << args.back();
    EXPECT_NE(result.err.find("is not a number from 0 to 3600"), std::string::npos) << result.err;
  }
}

}  // namespace
