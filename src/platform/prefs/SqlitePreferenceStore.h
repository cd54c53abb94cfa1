// The player's preference store on disk: one SQLite file, every write committed before it
// returns, so progress survives a crash of the game or of the machine.
//
// Values keep their kind: an integer key read as a string gives the string default and the
// other way round, as MemoryPreferenceStore does. Keys and values travel only as bound
// parameters of prepared statements. The operations of PreferenceStore cannot report a
// failure (a full disk, a file locked for too long); lastError() tells what went wrong with
// the last operation, for tools that must know, and a lost write is reported once
// (PreferenceStore::writeFailure). A group of writes is one transaction.
//
// Opening checks the file (PRAGMA quick_check). A damaged store is never written over: it is
// renamed aside ("prefs.sqlite.damaged-20250102-030405", with its journal files), a warning
// names both files, and the game starts on a new, empty store in its place. What a damaged
// page still shows cannot be trusted (a missing row reads as its default: an earlier level,
// no cash), so nothing is taken over from it; the kept file is there for a person to look at.
//
// Reads go through a cache of the keys already read or written (the game reads some values
// every frame); writes go to the file first and reach the cache only once committed. The
// cache belongs to this connection: what another program writes to the same file meanwhile
// is seen once the store is opened again.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  using Value = std::variant<int, std::string>;

  // Opens the store at `path`, creating the file and its folder when missing; a damaged store
  // is kept aside and a new one started (keptAside()). Returns null and fills `error` when the
  // folder cannot be created, the file cannot be opened or checked, is not a database, or a
  // damaged file cannot be moved aside.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& path, std::string& error);
  // $XDG_DATA_HOME/capeline/prefs.sqlite, else ~/.local/share/capeline/prefs.sqlite. Open
  // creates the folder.
  static std::filesystem::path DefaultPath();

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetInt(std::string_view key, int value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteAll() override;
  void BeginGroup() override;
  void EndGroup() override;

  // Every key with its value, sorted by key (byte order). A row this store cannot read (a
  // value of another kind, written by some other program) is left out and makes lastError()
  // name its key.
  std::vector<std::pair<std::string, Value>> Entries();
  // Empty when the last operation succeeded; otherwise what went wrong.
  const std::string& lastError() const { return lastError_; }
  // Where the damaged store found at this path on opening was kept; empty when it was sound.
  const std::filesystem::path& keptAside() const { return keptAside_; }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  // A key as the file holds it: absent, or present with a value of one of our kinds (nullopt
  // for a value of another kind, written by some other program).
  struct Cached {
    bool present = false;
    std::optional<Value> value;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  explicit SqlitePreferenceStore(sqlite3* db);
  // The key's cached state, read from the file on first use; null when that read failed.
  const Cached* Lookup(std::string_view key, std::string_view what);
  void Write(std::string_view key, Value value, std::string what);
  bool Prepare(std::string& error);
  // Runs a statement that changes the file; records the outcome in lastError_. False on failure.
  bool Execute(sqlite3_stmt* statement, std::string_view what);
  // Runs one of the transaction statements.
  bool ExecuteSql(const char* sql, std::string_view what);
  // Steps a statement that returns at most one row; false (and lastError_) on failure.
  bool StepRow(sqlite3_stmt* statement, std::string_view what, bool& hasRow);
  void FailRead(std::string_view what);
  void FailWrite(std::string_view what);

  sqlite3* db_;
  Statement select_;
  Statement upsert_;
  Statement deleteAll_;
  Statement entries_;
  std::string lastError_;
  std::filesystem::path keptAside_;
  bool readFailureLogged_ = false;
  int groupDepth_ = 0;
  bool groupFailed_ = false;  // a write of the open group did not take: the whole group rolls back
  std::unordered_map<std::string, Cached, KeyHash, std::equal_to<>> cache_;
};

}  // namespace Platform
