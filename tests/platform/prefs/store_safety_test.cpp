// What the file store does when things go wrong: a damaged file is kept aside and never written
// over, a group of writes lands whole or not at all, a lost write is reported once, and a store
// written by the released game opens with every value.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace {

using Platform::CaptureSink;
using Platform::LogLevel;
using Platform::PreferenceGroup;
using Platform::SqlitePreferenceStore;
using TestSupport::TempDir;
using Value = SqlitePreferenceStore::Value;

// A store of the released game after three races and a name change: 54 keys, two pages.
const std::filesystem::path releaseStore = std::filesystem::path(CAPELINE_TEST_DIR) / "platform/prefs/data/store-54-keys.sqlite";

// Binary mode keeps the bytes exact, since the tests compare whole files with this. A file that
// can't be opened gives an empty string instead of an error.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the bytes are out before
// the next call opens the file. Any earlier content is dropped first.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The rows as SQLite itself lists them, without the store in between.
std::map<std::string, Value> RawRows(const std::filesystem::path& path) {
  std::map<std::string, Value> rows;
  sqlite3* db = nullptr;
  // Read-only mode also means that no file is created: a missing store fails here instead of
  // passing for an empty one.
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(db, 2000);  // the store's writer may be at work
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr), SQLITE_OK);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // Whatever isn't an integer is read as text, so a real number would come back as a string, 2.5
    // as "2.5".
    if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) rows[key] = sqlite3_column_int(statement, 1);
    else rows[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
  }
  // The statement has to be finalized first; sqlite3_close refuses to close a connection that
  // still has one open.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Goes through the store's own reading, then fails the test if that left an error. The map sorts
// by key, so the result compares with RawRows whatever order the store lists its entries in.
std::map<std::string, Value> EntriesOf(SqlitePreferenceStore& store) {
  std::map<std::string, Value> entries;
  for (auto& [key, value] : store.Entries()) entries.emplace(key, value);
  EXPECT_TRUE(store.lastError().empty()) << store.lastError();
  return entries;
}

// The failed check is recorded but doesn't stop the test, and the null pointer is still returned.
// Callers therefore need their own ASSERT_NE before using the store.
std::unique_ptr<SqlitePreferenceStore> OpenOrFail(const std::filesystem::path& path) {
  std::string error;
  auto store = SqlitePreferenceStore::Open(path, error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

// gtest builds a new fixture object for each test, so no test sees the prefs.sqlite or the kept
// files of another.
class StoreSafetyTest : public testing::Test {
 protected:
  std::filesystem::path path() const { return dir_ / "prefs.sqlite"; }
  // The damaged stores kept in the folder (without their journal files).
  std::vector<std::filesystem::path> KeptFiles() const {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::string name = entry.path().filename().string();
      // A kept store's log and index carry the same ".damaged-" part in their names. Without the
      // suffix checks one damaged store could count as three.
      if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
        kept.push_back(entry.path());
    }
    return kept;
  }
  TempDir dir_;
};

TEST_F(StoreSafetyTest, AStoreOfTheReleasedGameOpensWithEveryValueAndStaysSound) {
  // The test writes to its store, so it works on a copy; the released file is read by other tests
  // too.
  std::filesystem::copy_file(releaseStore, path());
  const std::map<std::string, Value> before = RawRows(path());
  ASSERT_EQ(before.size(), 54u);
  {
    auto store = OpenOrFail(path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->keptAside().empty());
    EXPECT_EQ(EntriesOf(*store), before);
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_EQ(store->GetInt("Cash"), 2400);
    EXPECT_EQ(store->GetString("PlayerName"), "Ann ёж");
    // There is no Flush after this. The raw read below the block relies on the store's destructor
    // having brought the write to the file.
    store->SetInt("Level", 5);
  }
  auto after = before;
  after["Level"] = 5;
  EXPECT_EQ(RawRows(path()), after);
  auto store = OpenOrFail(path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(EntriesOf(*store), after);
  EXPECT_TRUE(KeptFiles().empty());
}

// Each way of damaging the released store: it is renamed aside byte for byte, the warning names
// both files, and the game goes on with a new store that never touches the kept one.
TEST_F(StoreSafetyTest, ADamagedStoreIsKeptAsideUntouchedAndANewOneStarted) {
  const std::string good = ReadBytes(releaseStore);
  // The offsets below assume two pages of 4096 bytes. A cut at 5000 leaves 904 bytes of the second
  // page, one at 8000 loses its last 192. If the data file is ever replaced by one of another
  // size, this stops the test before the cases lose their meaning.
  ASSERT_EQ(good.size(), 8192u);
  std::string smashedPage = good;
  // Eight bytes replace eight, so the file keeps its full length and only its content can give the
  // damage away.
  smashedPage.replace(4096, 8, std::string(8, '\xff'));  // the table page's header
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut inside the table page", good.substr(0, 5000)},
      {"cut near the end", good.substr(0, 8000)},
      {"only the first page", good.substr(0, 4096)},
      {"only the header", good.substr(0, 100)},
      {"table page header overwritten", smashedPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    WriteBytes(file, c.bytes);
    WriteBytes(dir / "prefs.sqlite-wal", "");  // an empty log and its index, as a killed game leaves them
    WriteBytes(dir / "prefs.sqlite-shm", "");

    // The sink has to exist before Open, because the warning is logged while the store is being
    // opened.
    CaptureSink log;
    std::string error;
    auto store = SqlitePreferenceStore::Open(file, error);
    ASSERT_NE(store, nullptr) << error;
    // Held in a local because the kept file is read once more after the store is gone.
    const std::filesystem::path kept = store->keptAside();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.parent_path(), file.parent_path());
    EXPECT_EQ(ReadBytes(kept), c.bytes);
    for (const char* suffix : {"-wal", "-shm"})
      EXPECT_TRUE(std::filesystem::exists(kept.string() + suffix)) << "the " << suffix << " file moves with its store";
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    const std::string& line = log.lines().front().text;
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(kept.string()), std::string::npos) << line;
    EXPECT_NE(line.find("damaged"), std::string::npos) << line;

    EXPECT_TRUE(store->Entries().empty());
    // The released store holds Level 4, so getting the default 1 shows that nothing was carried
    // over from the damaged file.
    EXPECT_EQ(store->GetInt("Level", 1), 1);
    store->SetInt("Level", 2);
    EXPECT_TRUE(store->writeFailure().empty()) << store->writeFailure();
    store.reset();
    // Compared a second time, now that the new store has written a value and closed. The first
    // comparison only covers the opening.
    EXPECT_EQ(ReadBytes(kept), c.bytes);
    auto reopened = OpenOrFail(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->keptAside().empty()) << "the new store is sound";
    EXPECT_EQ(reopened->GetInt("Level"), 2);
  }
}

TEST_F(StoreSafetyTest, ASecondDamagedStoreIsKeptBesideTheFirst) {
  const std::string cut = ReadBytes(releaseStore).substr(0, 5000);
  WriteBytes(path(), cut);
  auto first = OpenOrFail(path());
  ASSERT_NE(first, nullptr);
  // Closes the new store before its file is overwritten with damaged bytes again.
  first.reset();
  // The extra byte makes the second file 5001 bytes against 5000, so the last check can tell which
  // of the two kept files keptAside() names.
  WriteBytes(path(), cut + "x");
  auto second = OpenOrFail(path());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(KeptFiles().size(), 2u);
  EXPECT_EQ(ReadBytes(second->keptAside()), cut + "x");
}

TEST_F(StoreSafetyTest, RowsOfAnotherKindAreNamedNotSkipped) {
  {
    auto store = OpenOrFail(path());
    ASSERT_NE(store, nullptr);
    // This write also makes sure the prefs table exists for the raw INSERT below.
    store->SetInt("Cash", 10);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
  // 2.5 is stored as a real and x'00ff' as a blob. They are put in through SQLite directly, as the
  // store's setters used here write only integers and strings.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Level', 2.5), ('Skin', x'00ff')", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  auto store = OpenOrFail(path());
  ASSERT_NE(store, nullptr);
  const std::vector<std::pair<std::string, Value>> expected = {{"Cash", 10}};
  // The good row must still be listed although two others can't be; the error text then has to
  // name both of those by key.
  EXPECT_EQ(store->Entries(), expected);
  EXPECT_NE(store->lastError().find("\"Level\""), std::string::npos) << store->lastError();
  EXPECT_NE(store->lastError().find("\"Skin\""), std::string::npos) << store->lastError();
  EXPECT_EQ(store->GetInt("Level", 1), 1) << "a bad value reads as the default, as before";
}

TEST_F(StoreSafetyTest, AGroupIsOneCommitThatReadsBackAsItGoes) {
  auto store = OpenOrFail(path());
  ASSERT_NE(store, nullptr);
  store->SetInt("Cash", 500);
  store->Flush();
  {
    PreferenceGroup purchase(*store);
    // Reads 500 and writes 200. The check below reads 200 while the group is still open, so reads
    // inside a group see its own writes.
    store->SetInt("Cash", store->GetInt("Cash") - 300);
    {
      PreferenceGroup inner(*store);
      store->SetString("Hulk", "1,2,-1,-1,-1,-1");
    }
    EXPECT_EQ(store->GetInt("Cash"), 200);
    // RawRows opens its own connection, and that sees committed rows only. The inner group has
    // already ended here, so its end must not commit.
    EXPECT_EQ(RawRows(path()).count("Hulk"), 0u) << "nothing is committed before the outer group ends";
  }
  // Waits for the group's commit to reach the file before the raw read.
  store->Flush();
  const std::map<std::string, Value> expected = {{"Cash", 200}, {"Hulk", std::string("1,2,-1,-1,-1,-1")}};
  EXPECT_EQ(RawRows(path()), expected);
  EXPECT_TRUE(store->writeFailure().empty());
}

// Runs `body` in a child process and returns its exit code (-signal when a signal ended it).
template <typename Body>
int InChild(Body body) {
  pid_t child = fork();
  // _exit skips the exit handlers and static destructors the child inherited from the test runner.
  // The body's own locals are destroyed before it, when the body returns. Only the low 8 bits of
  // the result reach the parent, so codes must stay within 0 to 255.
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST_F(StoreSafetyTest, AGameKilledInsideAGroupKeepsNoneOfIt) {
  {
    auto store = OpenOrFail(path());
    ASSERT_NE(store, nullptr);
    store->SetInt("Level", 3);
    store->SetInt("PreviousLevelIndexCompleted", 2);
  }
  int code = InChild([&] {
    std::string error;
    auto store = SqlitePreferenceStore::Open(path(), error);
    if (!store) return 2;
    PreferenceGroup result(*store);
    store->SetInt("PreviousLevelIndexCompleted", 3);
    store->SetInt("Level", 4);
    // SIGKILL can't be caught, so neither the group's destructor nor the store's gets to run. Exit
    // code 2 would mean the store didn't open, 3 that the signal didn't end the process.
    raise(SIGKILL);
    return 3;
  });
  ASSERT_EQ(code, -SIGKILL);
  const std::map<std::string, Value> expected = {{"Level", 3}, {"PreviousLevelIndexCompleted", 2}};
  EXPECT_EQ(RawRows(path()), expected);
}

// A disk that fills up: the file may not grow past what it holds now (writes get EFBIG, as on a
// full disk they get ENOSPC). Returns the child's findings as its exit code.
TEST_F(StoreSafetyTest, AWriteTheDiskRefusesIsReportedOnceAndItsGroupIsLostWhole) {
  {
    auto store = OpenOrFail(path());
    ASSERT_NE(store, nullptr);
    store->SetInt("Level", 3);
    store->SetInt("Cash", 100);
  }
  // A failed gtest check in the child would not reach the parent's results, so each finding has
  // its own exit code, counted up from 10. For example, 12 means the number of logged errors
  // wasn't exactly one.
  enum { kOk = 0, kNoStore = 10, kNotReported, kReportedTwice, kListenerTwice, kListenerOffThread, kReadsTheLostValue };
  int code = InChild([&] {
    std::string error;
    // Opened before the limit is set, so that only the later writes are refused.
    auto store = SqlitePreferenceStore::Open(path(), error);
    if (!store) return static_cast<int>(kNoStore);
    int heard = 0;
    bool onGameThread = true;
    const std::thread::id game = std::this_thread::get_id();
    store->SetWriteFailureListener([&](std::string_view) {
      ++heard;
      // Once a call has come from another thread this stays false, whatever thread later calls
      // come from.
      onGameThread = onGameThread && std::this_thread::get_id() == game;
    });
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error the store
    // can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{0, 0};
    // The limit holds for the child process only; the parent can still work with its files.
    setrlimit(RLIMIT_FSIZE, &limit);
    CaptureSink log;
    {
      PreferenceGroup result(*store);
      store->SetInt("Level", 4);
      // 65,536 characters don't fit into a single SQLite page, so the group needs new room in the
      // file and can't get by with changing rows in place.
      store->SetString("Big", std::string(64 * 1024, 'x'));
      store->SetInt("Cash", 900);
    }
    // Twenty more writes after the failure; the error count and the listener count must both stay
    // at one.
    for (int i = 0; i < 20; ++i) store->SetInt("Cash", i);
    if (store->writeFailure().empty()) return static_cast<int>(kNotReported);
    if (log.Count(LogLevel::Error) != 1) return static_cast<int>(kReportedTwice);
    if (heard != 1) return static_cast<int>(kListenerTwice);
    if (!onGameThread) return static_cast<int>(kListenerOffThread);
    // Reads must fall back to the values from before the group, 3 and 100, and not to the 4 of the
    // group or the 19 of the last loop write.
    if (store->GetInt("Level") != 3 || store->GetInt("Cash") != 100) return static_cast<int>(kReadsTheLostValue);
    return static_cast<int>(kOk);
  });
  EXPECT_EQ(code, kOk);
  const std::map<std::string, Value> expected = {{"Cash", 100}, {"Level", 3}};
  EXPECT_EQ(RawRows(path()), expected);
}

}  // namespace
