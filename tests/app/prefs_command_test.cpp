// `capeline prefs` run as the player would run it, on a store in a temporary folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using Platform::SqlitePreferenceStore;
using TestSupport::ProgramResult;

class PrefsCommandTest : public testing::Test {
 protected:
  // Runs `capeline prefs ARGS`; HOME and XDG_DATA_HOME point into the test's folder, so the
  // player's own store is never touched.
  ProgramResult Prefs(std::vector<std::string> args) {
    args.insert(args.begin(), "prefs");
    return TestSupport::RunProgram(CAPELINE_BINARY, args,
                                   {{"HOME", (dir_ / "home").string()}, {"XDG_DATA_HOME", (dir_ / "data").string()}});
  }
  std::string store() const { return (dir_ / "prefs.sqlite").string(); }

  TestSupport::TempDir dir_;
};

// The file's exact bytes, with no line-end conversion. A file that cannot be opened reads as an
// empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PrefsCommandTest, SetGetListAndEraseAll) {
  // A value is stored as an integer when its whole text is a decimal number that fits an int, and
  // as text otherwise: 2147483647 is a number, while 2147483648, one more, and "12abc" are text.
  // The second write to Cash replaces the first, so 300 is what remains.
  const std::vector<std::vector<std::string>> writes = {
      {"set", "Cash", "150"},
      {"set", "PlayerName", "kael \"the fast\"\n你"},
      {"set", "PlayerCountryIndex", "-1"},
      {"set", "Code", "007", "--string"},
      {"set", "Max", "2147483647"},
      {"set", "TooBig", "2147483648"},
      {"set", "Mixed", "12abc"},
      {"--prefs", store(), "set", "Cash", "300"},  // the option before the subcommand works too
  };
  // Each list is copied because the store option is appended to it; the last one already names the
  // store.
  for (std::vector<std::string> args : writes) {
    if (args[0] != "--prefs") args.insert(args.end(), {"--prefs", store()});
    ProgramResult run = Prefs(args);
    EXPECT_EQ(run.exitCode, 0) << args[1] << ": " << run.err;
    EXPECT_EQ(run.err, "") << args[1];
  }

  ProgramResult list = Prefs({"list", "--prefs", store()});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  // Keys come out in order whatever the order of writing. Quotes mark the stored type, so TooBig
  // shows as text and Max as a number, and escapes keep a value with a line break on one line.
  EXPECT_EQ(list.out,
            "Cash = 300\n"
            "Code = \"007\"\n"
            "Max = 2147483647\n"
            "Mixed = \"12abc\"\n"
            "PlayerCountryIndex = -1\n"
            "PlayerName = \"kael \\\"the fast\\\"\\n你\"\n"
            "TooBig = \"2147483648\"\n");

  ProgramResult get = Prefs({"get", "Cash", "--prefs", store()});
  EXPECT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.out, "300\n");
  // Unlike list, get prints text bare, without quotes.
  EXPECT_EQ(Prefs({"get", "Code", "--prefs", store()}).out, "007\n");

  {
    // Opens the store directly to check the stored types without the command's formatting. The
    // default of 5 would show if the integer were missing. The block closes this connection before
    // the next command runs.
    std::string error;
    auto direct = SqlitePreferenceStore::Open(store(), error);
    ASSERT_NE(direct, nullptr) << error;
    EXPECT_EQ(direct->GetInt("PlayerCountryIndex", 5), -1) << "a decimal integer is stored as an integer";
    EXPECT_EQ(direct->GetString("Code"), "007") << "--string keeps the text";
    EXPECT_EQ(direct->GetString("PlayerName"), "kael \"the fast\"\n你");
  }

  ProgramResult erase = Prefs({"erase-all", "--prefs", store()});
  EXPECT_EQ(erase.exitCode, 0) << erase.err;
  EXPECT_EQ(Prefs({"list", "--prefs", store()}).out, "");
  EXPECT_NE(Prefs({"get", "Cash", "--prefs", store()}).exitCode, 0);
}

TEST_F(PrefsCommandTest, BadInputFailsClearlyAndChangesNothing) {
  // One good value is stored first, so that the checks at the end have something that a failed
  // command could have changed.
  ASSERT_EQ(Prefs({"set", "Cash", "150", "--prefs", store()}).exitCode, 0);
  const std::string before = ReadFile(store());
  // Serves twice below: as a store that is not a database, and as a parent "folder" that cannot be
  // created because a file has its name.
  const std::filesystem::path note = dir_ / "note.txt";
  std::ofstream(note) << "not a database\n";
  std::filesystem::create_directory(dir_ / "folder");

  struct Case {
    std::vector<std::string> args;
    const char* message;
  } const cases[] = {
      {{"set", "Cash", "1", "--prefs", note.string()}, "file is not a database"},
      {{"list", "--prefs", note.string()}, "file is not a database"},
      {{"erase-all", "--prefs", note.string()}, "file is not a database"},
      {{"set", "Cash", "1", "--prefs", (dir_ / "folder").string()}, "cannot open preference store"},
      {{"set", "Cash", "1", "--prefs", (note / "prefs.sqlite").string()}, "cannot create folder"},
      {{"set", "Cash", "--prefs", store()}, "VALUE is required"},
      {{"get", "--prefs", store()}, "KEY is required"},
      {{"get", "Level", "--prefs", store()}, "no value under \"Level\""},
      {{"--prefs", store()}, "subcommand is required"},
      {{"rename", "--prefs", store()}, "subcommand is required"},
      {{"set", "Cash", "1", "2", "--prefs", store()}, "2"},
  };
  // A refusal has three parts: a nonzero exit code, its reason on the error stream, and nothing on
  // standard output that a script could take for a result.
  for (const Case& c : cases) {
    ProgramResult run = Prefs(c.args);
    std::string name = c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_NE(run.exitCode, 0) << name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << name << ": " << run.err;
    EXPECT_EQ(run.out, "") << name;
  }
  EXPECT_EQ(ReadFile(note), "not a database\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "folder"));
  // Compares bytes, which would also catch a rewrite that left the same rows.
  EXPECT_EQ(ReadFile(store()), before);
  EXPECT_EQ(Prefs({"list", "--prefs", store()}).out, "Cash = 150\n");
}

// A store of the released game cut inside its table page used to list as empty, exit 0.
TEST_F(PrefsCommandTest, ADamagedStoreFailsEveryCommandAndIsKeptAside) {
  const std::string released = ReadFile(std::filesystem::path(CAPELINE_TEST_DIR) / "platform/prefs/data/store-54-keys.sqlite");
  // Each command needs a freshly damaged store, since the run before it has moved the last one
  // aside. The arguments grow with the command: "list", "get Level", "set Level 9".
  for (const char* command : {"list", "get", "set"}) {
    SCOPED_TRACE(command);
    std::ofstream(store(), std::ios::binary | std::ios::trunc) << released.substr(0, 5000);
    std::vector<std::string> args = {command};
    if (std::string(command) != "list") args.push_back("Level");
    if (std::string(command) == "set") args.push_back("9");
    args.insert(args.end(), {"--prefs", store()});
    ProgramResult run = Prefs(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("is damaged"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("capeline prefs: the store was damaged; it is kept as "), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  int kept = 0;
  // The three runs must leave three separate files, each still holding the damaged bytes, so a
  // later one may not overwrite an earlier one. SQLite's "-wal" and "-shm" companions are not
  // stores and are not counted.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      ++kept;
      EXPECT_EQ(ReadFile(entry.path()), released.substr(0, 5000));
    }
  }
  EXPECT_EQ(kept, 3);
}

// Without --prefs the store is capeline/prefs.sqlite under XDG_DATA_HOME. On a missing store, list
// and erase-all succeed as on an empty one, while get fails for want of the key.
TEST_F(PrefsCommandTest, UsesTheDefaultStoreAndReadsCreateNothing) {
  const std::filesystem::path defaultStore = dir_ / "data" / "capeline" / "prefs.sqlite";
  EXPECT_EQ(Prefs({"list"}).exitCode, 0);
  EXPECT_EQ(Prefs({"erase-all"}).exitCode, 0);
  EXPECT_NE(Prefs({"get", "Cash"}).exitCode, 0);
  // Has to come before the set below, which creates the folders and the store.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data")) << "reading a missing store creates nothing";

  ASSERT_EQ(Prefs({"set", "Level", "4"}).exitCode, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(defaultStore));
  EXPECT_EQ(Prefs({"get", "Level"}).out, "4\n");
}

}  // namespace
