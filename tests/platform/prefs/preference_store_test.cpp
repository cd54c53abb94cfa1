// Both preference stores against the behaviour the game relies on, then what only the file
// store promises: values survive a reopen and a killed process, bad files are refused.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace {

using Platform::MemoryPreferenceStore;
using Platform::PreferenceStore;
using Platform::SqlitePreferenceStore;
using TestSupport::TempDir;

// Reports a failure with EXPECT, as a function returning a value cannot use ASSERT. The result may
// therefore be null, and a caller that goes on using it checks it first.
std::unique_ptr<SqlitePreferenceStore> OpenOrFail(const std::filesystem::path& path) {
  std::string error;
  auto store = SqlitePreferenceStore::Open(path, error);
  EXPECT_NE(store, nullptr) << error;
  // A successful open must also leave the error text empty.
  EXPECT_TRUE(store == nullptr || error.empty()) << error;
  return store;
}

// One row per store under test: the name ends up in the test's name, and make builds a fresh
// store, in the given folder if it needs one.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<PreferenceStore>(const TempDir&)> make;
};

const StoreKind storeKinds[] = {
    {"Memory", [](const TempDir&) { return std::make_unique<MemoryPreferenceStore>(); }},
    {"Sqlite", [](const TempDir& dir) -> std::unique_ptr<PreferenceStore> { return OpenOrFail(dir / "prefs.sqlite"); }},
};

class PreferenceStoreTest : public testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    store_ = GetParam().make(dir_);
    // A fatal failure in SetUp keeps the test body from running, so store() is never called on
    // null there.
    ASSERT_NE(store_, nullptr);
  }
  PreferenceStore& store() { return *store_; }

 private:
  // Declared before store_ so that it is destroyed after it: the store is closed while its folder
  // still exists.
  TempDir dir_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_P(PreferenceStoreTest, ReadsDefaultsUntilWrittenAndForgetsEverythingOnEraseAll) {
  EXPECT_EQ(store().GetInt("Cash"), 0);
  EXPECT_EQ(store().GetInt("Level", 1), 1);
  EXPECT_EQ(store().GetString("PlayerName", "你"), "你");
  EXPECT_FALSE(store().HasKey("Cash"));

  store().SetInt("Cash", 150);
  store().SetInt("Cash", 300);
  store().SetString("PlayerName", "kael");
  store().SetString("HERO_LEVEL", "");
  EXPECT_EQ(store().GetInt("Cash", 7), 300);
  EXPECT_EQ(store().GetString("PlayerName", "你"), "kael");
  EXPECT_TRUE(store().HasKey("HERO_LEVEL")) << "an empty string is a value, not a missing key";
  // The default "-1" differs from the stored empty string, so a store that treats empty as missing
  // fails here.
  EXPECT_EQ(store().GetString("HERO_LEVEL", "-1"), "");

  store().DeleteAll();
  for (const char* key : {"Cash", "PlayerName", "HERO_LEVEL"}) EXPECT_FALSE(store().HasKey(key)) << key;
  // Asks with a default other than 0, so neither the old 300 nor a leftover zero can pass.
  EXPECT_EQ(store().GetInt("Cash", 5), 5);
  EXPECT_EQ(store().GetString("PlayerName", "你"), "你");
}

TEST_P(PreferenceStoreTest, KeepsTheKindOfEachValue) {
  store().SetInt("Level", 12);
  store().SetString("Spiderman", "2,-1,-1,-1,-1,-1");
  store().SetString("Digits", "42");

  // The kind is checked on reading, and nothing is converted in either direction: 12 is not given
  // as "12", nor "42" as 42.
  EXPECT_EQ(store().GetString("Level", "none"), "none") << "an integer read as a string gives the default";
  EXPECT_EQ(store().GetInt("Spiderman", -9), -9) << "a string read as an integer gives the default";
  EXPECT_EQ(store().GetInt("Digits", -9), -9) << "a string of digits stays a string";
  EXPECT_TRUE(store().HasKey("Level"));

  store().SetString("Level", "twelve");
  EXPECT_EQ(store().GetInt("Level", -1), -1) << "a write of the other kind replaces the value";
  EXPECT_EQ(store().GetString("Level"), "twelve");
}

TEST_P(PreferenceStoreTest, StoresTheWholeIntRange) {
  // The default of 99 in the read is not among these values, so a lost write cannot pass for a
  // stored one.
  for (int value : {INT_MIN, -1, 0, 1, INT_MAX}) {
    store().SetInt("v", value);
    EXPECT_EQ(store().GetInt("v", 99), value);
  }
}

// Keys come from outside (level data, remote values): each must name exactly itself.
TEST_P(PreferenceStoreTest, TakesAnyKeyTextLiterally) {
  // Covers text beyond ASCII, quotes, pieces of SQL, the wildcards of LIKE, the empty key, white
  // space, and two keys that differ only in case.
  const std::vector<std::string> keys = {
      "你", "ключ", "🦸‍♀️ hero", "it's", "\"quoted\"", "'); DELETE FROM prefs; --", "\" OR 1=1 --",
      "a%", "a_c", "%", "", " spaced ", "tab\there", "line\nbreak", "back\\slash", "UPPER", "upper"};
  // All keys are written before one is read, so two keys treated as equal would show. If case were
  // ignored, "upper" at index 16 would overwrite "UPPER" at 15, which would then read "value 16".
  for (std::size_t i = 0; i < keys.size(); ++i) store().SetString(keys[i], "value " + std::to_string(i) + " ✓ '\"");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store().GetString(keys[i]), "value " + std::to_string(i) + " ✓ '\"") << keys[i];
  }
  // As patterns, the stored "a%" and "a_c" would both match "abc", and "a%" would match "ac" as
  // well.
  EXPECT_FALSE(store().HasKey("abc")) << "wildcards in stored keys match nothing else";
  EXPECT_FALSE(store().HasKey("ac"));
  EXPECT_FALSE(store().HasKey("Upper"));
  EXPECT_FALSE(store().HasKey("prefs"));

  store().SetString("x", "'); DROP TABLE prefs; --");
  EXPECT_EQ(store().GetString("x"), "'); DROP TABLE prefs; --");
  EXPECT_EQ(store().GetString("你"), "value 0 ✓ '\"") << "the table is still there";
}

// Turns the row's name into the suffix, so a failure reads as Memory or Sqlite instead of an
// index. GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(BothStores, PreferenceStoreTest, testing::ValuesIn(storeKinds),
                         [](const testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

// --- file store only ---

class SqlitePreferenceStoreTest : public testing::Test {
 protected:
  std::filesystem::path path() const { return dir_ / "prefs.sqlite"; }
  // Forks a game that opens the store and runs `writes`, which reports on the file descriptor it
  // is given; the child ends there. Returns the child (or -1) and the reports' read end.
  pid_t ForkWriter(int& reports, const std::function<void(SqlitePreferenceStore&, int)>& writes) const {
    int ends[2];
    // On this path reports is left untouched, so the caller must check the returned child before
    // reading from it.
    if (pipe(ends) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
      close(ends[0]);
      std::string error;
      auto store = SqlitePreferenceStore::Open(path(), error);
      // The child leaves through _exit, so it runs neither the test program's exit handlers nor
      // the rest of the tests. The codes tell the cases apart: 2 for a failed open, 3 and 4 from
      // the writers, 5 when the writes ran out.
      if (!store) _exit(2);
      writes(*store, ends[1]);
      _exit(5);
    }
    // The parent must drop its own copy of the write end. Otherwise read would never see the end
    // of the stream after the child is dead, and the loops that drain it would hang.
    close(ends[1]);
    reports = ends[0];
    return child;
  }
  TempDir dir_;
};

TEST_F(SqlitePreferenceStoreTest, ValuesAndKindsSurviveReopen) {
  {
    // The inner scope closes this store before the second one opens, so the values below come from
    // the file.
    auto store = OpenOrFail(path());
    ASSERT_NE(store, nullptr);
    store->SetInt("Cash", -40);
    store->SetString("PlayerName", "ёжик 你");
    store->SetString("Count", "7");
    store->SetInt("Gone", 1);
    store->SetInt("Gone", 2);
  }
  auto store = OpenOrFail(path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Cash"), -40);
  EXPECT_EQ(store->GetString("PlayerName"), "ёжик 你");
  EXPECT_EQ(store->GetInt("Count", -1), -1);
  EXPECT_EQ(store->GetString("Count"), "7");
  EXPECT_EQ(store->GetInt("Gone"), 2);
}

TEST_F(SqlitePreferenceStoreTest, EraseAllPersists) {
  {
    auto store = OpenOrFail(path());
    ASSERT_NE(store, nullptr);
    store->SetInt("Cash", 10000);
    store->SetString("HERO_LEVEL", "-1,-1");
    store->DeleteAll();
    // Asking for the error waits for the erase to reach the file, so a failure there is seen
    // before the store closes.
    EXPECT_TRUE(store->lastError().empty()) << store->lastError();
  }
  auto store = OpenOrFail(path());
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_FALSE(store->HasKey("Cash"));
  store->SetInt("Cash", 1);
  EXPECT_EQ(store->GetInt("Cash"), 1) << "the store still takes writes after erasing";
}

TEST_F(SqlitePreferenceStoreTest, EntriesAreSortedByKeyWithTheirKinds) {
  auto store = OpenOrFail(path());
  ASSERT_NE(store, nullptr);
  store->SetString("b", "2");
  store->SetInt("a", 1);
  store->SetInt("C", 3);
  using Value = SqlitePreferenceStore::Value;
  // The order is by bytes, not alphabetical: "C" is 67 and "a" is 97, so the capital comes first.
  const std::vector<std::pair<std::string, Value>> expected = {{"C", 3}, {"a", 1}, {"b", std::string("2")}};
  EXPECT_EQ(store->Entries(), expected);
}

// Reads come from memory, so a write the file refused must not show once it is known lost.
TEST_F(SqlitePreferenceStoreTest, AWriteTheFileRefusedIsNeverRead) {
  auto store = OpenOrFail(path());
  ASSERT_NE(store, nullptr);
  store->SetInt("Cash", 100);
  store->SetString("PlayerName", "Ann");
  ASSERT_EQ(store->GetInt("Cash"), 100);
  ASSERT_FALSE(store->HasKey("Skin"));
  // Puts the starting values in the file before the lock is taken; they are what the reads must
  // fall back to.
  store->Flush();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the write lock
  store->SetInt("Cash", 5000);  // each waits out the busy timeout
  // Waits for the write to give up. The next write is the erase, checked separately because it too
  // must be undone in memory.
  EXPECT_FALSE(store->lastError().empty());
  store->DeleteAll();
  EXPECT_FALSE(store->lastError().empty());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // 5000 was refused, and so was the erase, so the value is back to the 100 that the file holds.
  // Name and missing key are checked as well, since an erase touches every entry.
  EXPECT_EQ(store->GetInt("Cash"), 100);
  EXPECT_EQ(store->GetString("PlayerName"), "Ann");
  EXPECT_FALSE(store->HasKey("Skin"));
  store->SetInt("Cash", 7);
  // A later write that succeeds clears the earlier error.
  EXPECT_TRUE(store->lastError().empty()) << store->lastError();
  EXPECT_EQ(store->GetInt("Cash"), 7);
  // A second store reads the file afresh, which shows that 7 was written and not merely
  // remembered.
  EXPECT_EQ(OpenOrFail(path())->GetInt("Cash"), 7);
}

// The burst's i-th key and string value ("k7", "v7"); appended rather than concatenated,
// which keeps a false -Wrestrict of GCC 12 quiet.
std::string Numbered(char prefix, int i) {
  std::string text(1, prefix);
  text += std::to_string(i);
  return text;
}

// A killed game must not lose a write that had reached the file (lastError() waits for it),
// nor leave a store that fails to open.
TEST_F(SqlitePreferenceStoreTest, EveryCommittedWriteSurvivesSigkillMidBurst) {
  int reports = -1;
  pid_t child = ForkWriter(reports, [](SqlitePreferenceStore& store, int report) {
    for (int i = 0; i < 1'000'000; ++i) {
      // Even numbers are stored as integers and odd ones as strings, so both kinds of write are
      // under way when the kill comes.
      if (i % 2 == 0) {
        store.SetInt(Numbered('k', i), i);
      } else {
        store.SetString(Numbered('k', i), Numbered('v', i));
      }
      // Must come before the report: it waits for the write to reach the file, so each number sent
      // stands for a committed value.
      if (!store.lastError().empty()) _exit(3);
      if (write(report, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
  });
  ASSERT_GE(child, 0);

  std::vector<int> returned;
  std::string pending;
  // Reads one chunk and cuts whole ints from the front of pending. A read may end in the middle of
  // a number; with 4-byte ints, 10 bytes give two numbers and leave 2 bytes for the next call.
  // Returns false at the end of the stream or on an error.
  auto readReports = [&] {
    char buffer[4096];
    ssize_t n = read(reports, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(n));
    while (pending.size() >= sizeof(int)) {
      int i;
      std::memcpy(&i, pending.data(), sizeof i);
      returned.push_back(i);
      pending.erase(0, sizeof i);
    }
    return true;
  };
  // Lets the burst get well under way before the kill; it stops early if the child ends by itself,
  // which the status check then reports.
  while (returned.size() < 300 && readReports()) {
  }
  kill(child, SIGKILL);
  // Collects the reports still in the pipe. They were sent after their commits, so those values
  // must survive too.
  while (readReports()) {
  }
  close(reports);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer stopped on its own (exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
  ASSERT_GE(returned.size(), 300u);

  auto store = OpenOrFail(path());
  ASSERT_NE(store, nullptr);
  // Checks only reported numbers. The write in progress at the kill may or may not be in the file,
  // and either is allowed.
  for (int i : returned) {
    if (i % 2 == 0) {
      ASSERT_EQ(store->GetInt(Numbered('k', i), -1), i) << i;
    } else {
      ASSERT_EQ(store->GetString(Numbered('k', i)), Numbered('v', i)) << i;
    }
  }
}

// The writer is held up by another program's lock: the game reads its own write at once, the
// file gets it once the lock is gone.
TEST_F(SqlitePreferenceStoreTest, AWriteReadsBackAtOnceAndReachesTheFileOnFlush) {
  auto store = OpenOrFail(path());
  ASSERT_NE(store, nullptr);
  store->SetInt("Cash", 100);
  store->Flush();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
  // Takes the write lock from a second connection, so nothing the store writes from here on can be
  // committed until the rollback.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("Cash", 250);
  store->DeleteAll();
  store->SetString("PlayerName", "Ann");
  // The erase came after the 250, so the key is already gone for the game although the file still
  // has it.
  EXPECT_EQ(store->GetInt("Cash", -1), -1);
  EXPECT_EQ(store->GetString("PlayerName"), "Ann");
  // Opening and reading also have to work while another connection holds the write lock.
  EXPECT_EQ(OpenOrFail(path())->GetInt("Cash"), 100) << "nothing was committed under the lock";
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // With the lock gone this waits for the queued writes, which must arrive in order: 250, the
  // erase, then the name. That is why the reopened file lacks Cash but has PlayerName.
  store->Flush();
  EXPECT_TRUE(store->writeFailure().empty()) << store->writeFailure();
  auto reopened = OpenOrFail(path());
  ASSERT_NE(reopened, nullptr);
  EXPECT_FALSE(reopened->HasKey("Cash"));
  EXPECT_EQ(reopened->GetString("PlayerName"), "Ann");
}

// Killed with writes still on their way, the file holds the game's writes in the order made, up
// to some point: a later write never without an earlier one, a group never in part.
TEST_F(SqlitePreferenceStoreTest, AGameKilledWithWritesOnTheirWayKeepsThemInOrder) {
  int reports = -1;
  pid_t child = ForkWriter(reports, [](SqlitePreferenceStore& store, int report) {
    for (int i = 1; i < 1'000'000; ++i) {
      store.SetInt("Step", i);
      {
        // Its scope ties A and B together, while Step stays outside as a write of its own. This
        // gives the checks below both a single write and a group to compare.
        Platform::PreferenceGroup both(store);
        store.SetInt("A", i);
        store.SetString("B", std::to_string(i));
      }
      if (i % 50 == 0) {
        // Only every fiftieth round is flushed and reported, so between reports there are writes
        // still on their way when the kill arrives.
        store.Flush();
        if (write(report, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
      }
    }
  });
  ASSERT_GE(child, 0);
  int flushed = 0;
  // Keeps the last number reported and stops at 500, the tenth report. If the child dies sooner
  // the read comes up short, flushed stays below 500, and the assertions after the wait catch it.
  for (int i = 0; flushed < 500 && read(reports, &i, sizeof i) == static_cast<ssize_t>(sizeof i);) flushed = i;
  kill(child, SIGKILL);
  // Closed only after the kill; a child writing to a pipe without a reader would be ended by
  // SIGPIPE instead.
  close(reports);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";
  ASSERT_GE(flushed, 500);

  auto store = OpenOrFail(path());
  ASSERT_NE(store, nullptr);
  const int step = store->GetInt("Step");
  const int a = store->GetInt("A");
  EXPECT_GE(a, flushed) << "a flushed write was lost";
  EXPECT_EQ(store->GetString("B"), std::to_string(a)) << "a group was split";
  // Step is written just before its group, so it may be ahead by one round at most: Step 731 with
  // A 730 is a kill between the two, while Step 730 with A 731 would be a later write without an
  // earlier one.
  EXPECT_TRUE(step == a || step == a + 1) << "Step " << step << " with A " << a;
}

TEST_F(SqlitePreferenceStoreTest, RefusesFilesThatAreNotADatabaseAndLeavesThemAlone) {
  const std::string text = "Cash = 100\nthis is a note, not a database\n";
  {
    std::ofstream(path()) << text;
  }
  std::string error;
  EXPECT_EQ(SqlitePreferenceStore::Open(path(), error), nullptr);
  EXPECT_NE(error.find("not a database"), std::string::npos) << error;
  EXPECT_NE(error.find(path().string()), std::string::npos) << "the message names the file: " << error;

  std::ifstream in(path());
  // Compares the whole content, so even a header added by the failed open would be noticed.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  EXPECT_FALSE(std::filesystem::exists(path().string() + "-wal"));
}

TEST_F(SqlitePreferenceStoreTest, ReportsPathsThatCannotHoldAStore) {
  std::filesystem::create_directory(dir_ / "folder");
  { std::ofstream(dir_ / "plain-file") << "x"; }
  struct Case {
    std::filesystem::path path;
    const char* expected;
  } const cases[] = {
      {dir_ / "folder", "cannot open preference store"},
      {dir_ / "plain-file" / "prefs.sqlite", "cannot create folder"},
      {"", "no path given"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(SqlitePreferenceStore::Open(c.path, error), nullptr) << c.path;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.path << ": " << error;
  }
}

TEST_F(SqlitePreferenceStoreTest, CreatesMissingFolders) {
  auto store = OpenOrFail(dir_ / "a" / "b" / "prefs.sqlite");
  ASSERT_NE(store, nullptr);
  store->SetInt("Level", 3);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "a" / "b" / "prefs.sqlite"));
}

// Names that SQLite would read as a URI or as an in-memory database are plain files here.
TEST_F(SqlitePreferenceStoreTest, TakesRelativeNamesAsPlainFiles) {
  struct WorkInFolder {
    // Initialised before the constructor body changes the folder, so it holds the place to return
    // to. The working folder belongs to the whole process, and later tests would otherwise run in
    // this one.
    std::filesystem::path previous = std::filesystem::current_path();
    explicit WorkInFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
    ~WorkInFolder() { std::filesystem::current_path(previous); }
  } workIn(dir_.path());
  for (const char* name : {"file:probe.sqlite?mode=memory", ":memory:"}) {
    {
      auto store = OpenOrFail(name);
      ASSERT_NE(store, nullptr) << name;
      store->SetInt("Level", 9);
    }
    // Looks for the literal name in the folder. An in-memory database would take the write as
    // well, but leave no file.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / name)) << name;
    auto reopened = OpenOrFail(name);
    ASSERT_NE(reopened, nullptr) << name;
    EXPECT_EQ(reopened->GetInt("Level"), 9) << name;
  }
}

// Restores one environment variable when the test ends.
class ScopedEnv {
 public:
  // A null value means that the variable is to be unset for the scope, which differs from setting
  // it to an empty string.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copies the text, because the pointer from getenv may no longer be valid once the variable is
    // changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty optional means the variable did not exist, so it is removed again rather than left
    // as an empty string.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after another scope had set it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Keeps the pointer and not the text, so the name must outlive this object; the string literals
  // used below do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SqlitePreferenceStoreDefaultPath, FollowsXdgDataHomeElseHome) {
  ScopedEnv home("HOME", "/home/racer");
  {
    // Ends with its block, so the absolute path is gone before the loop sets its own values.
    ScopedEnv data("XDG_DATA_HOME", "/data/racer");
    EXPECT_EQ(SqlitePreferenceStore::DefaultPath(), "/data/racer/capeline/prefs.sqlite");
  }
  // Unset, empty and relative values must all fall back to HOME. The cast gives the null the same
  // type as the literals, which the list needs to deduce its element type.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    ScopedEnv data("XDG_DATA_HOME", ignored);
    EXPECT_EQ(SqlitePreferenceStore::DefaultPath(), "/home/racer/.local/share/capeline/prefs.sqlite")
        << (ignored ? ignored : "unset");
  }
}

}  // namespace
