#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace Platform {

namespace {

// Journal settings. WAL with synchronous=FULL syncs the log at every commit, so a value is on
// disk when its setter returns, even if the machine loses power right after (~141 µs a write).
// WAL with NORMAL (~33 µs) survives a crash of the game but can lose the last commits on
// power loss: the player's cash and unlocks would silently step back. The game writes a
// handful of values per player action, so durability wins over the 100 µs.
constexpr const char* setupSql =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";

// The game and the command-line tool may use one file at the same moment.
constexpr int busyTimeoutMs = 2000;

// A column without a declared type keeps what was bound: INTEGER stays INTEGER, TEXT stays TEXT.
std::optional<SqlitePreferenceStore::Value> ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 value = sqlite3_column_int64(statement, column);
      if (value < INT_MIN || value > INT_MAX) return std::nullopt;
      return static_cast<int>(value);
    }
    case SQLITE_TEXT: {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    default:
      return std::nullopt;
  }
}

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

// Leaves a cached statement ready for its next use whichever way the caller returns.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

std::string OpenError(const std::filesystem::path& path, std::string_view reason) {
  return "cannot open preference store \"" + path.string() + "\": " + std::string(reason);
}

// Appended rather than concatenated, which keeps a false -Wrestrict of GCC 12 quiet.
std::string Quoted(std::string_view key) {
  std::string text = "\"";
  text += key;
  text += '"';
  return text;
}

sqlite3* OpenConnection(const std::filesystem::path& file, std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    error = OpenError(file, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, busyTimeoutMs);
  return db;
}

// Reads the whole file through PRAGMA quick_check (pages, cells, order, NOT NULL; not the
// values' bytes) before anything writes to it. True when it is sound; false with `damage`
// saying what was found, or with `error` when the file could not be read at all (not a
// database, locked, an I/O error).
bool CheckFile(sqlite3* db, std::string& damage, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(3)", -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      auto line = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      std::string_view text = line ? line : "";
      if (text == "ok" || text.starts_with("*** ")) continue;
      if (!damage.empty()) damage += "; ";
      damage += text;
    }
  }
  sqlite3_finalize(statement);
  if ((rc & 0xff) == SQLITE_CORRUPT) {
    damage = sqlite3_errmsg(db);
    return false;
  }
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
    return false;
  }
  return damage.empty();
}

// "20250102-030405" in UTC: when a damaged store was put aside.
std::string TimeStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Renames the store and the journal files beside it to a name no file has yet; the store's
// new name, or empty with `error`.
std::filesystem::path KeepAside(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const std::string base = file.string() + ".damaged-" + TimeStamp();
  std::filesystem::path aside = base;
  for (int n = 2; std::filesystem::exists(aside, ec) || std::filesystem::exists(aside.string() + "-wal", ec); ++n)
    aside = base + "." + std::to_string(n);
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = "cannot move the damaged preference store \"" + file.string() + "\" aside: " + ec.message();
    return {};
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path journal = file.string() + suffix;
    if (!std::filesystem::exists(journal, ec)) continue;
    std::filesystem::rename(journal, aside.string() + suffix, ec);
    if (ec) {
      error = "cannot move \"" + journal.string() + "\" aside with its damaged preference store: " + ec.message();
      return {};
    }
  }
  return aside;
}

}  // namespace

void SqlitePreferenceStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& path,
                                                                   std::string& error) {
  if (path.empty()) {
    error = "cannot open preference store: no path given";
    return nullptr;
  }
  // SQLite reads a name starting with "file:" as a URI with options and ":memory:" as no file
  // at all; an absolute path is always just a file.
  std::error_code ec;
  std::filesystem::path file = std::filesystem::absolute(path, ec);
  if (ec) {
    error = OpenError(path, ec.message());
    return nullptr;
  }
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot create folder \"" + file.parent_path().string() + "\" for the preference store: " + ec.message();
    return nullptr;
  }

  sqlite3* db = OpenConnection(file, error);
  if (!db) return nullptr;
  // The check reads the file header first: this is where a file that is not a database fails.
  std::string damage;
  std::string reason;
  std::filesystem::path keptAside;
  if (!CheckFile(db, damage, reason)) {
    // Closing the last connection would copy the log into the file: it is kept as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    if (damage.empty()) {
      error = OpenError(path, reason);
      return nullptr;
    }
    keptAside = KeepAside(file, error);
    if (keptAside.empty()) return nullptr;
    Log::Warning("SqlitePreferenceStore: the preference store \"" + file.string() + "\" is damaged (" + damage +
                 "); it was kept as \"" + keptAside.string() + "\" and the game starts again on a new store");
    db = OpenConnection(file, error);
    if (!db) return nullptr;
  }
  char* message = nullptr;
  if (sqlite3_exec(db, setupSql, nullptr, nullptr, &message) != SQLITE_OK) {
    error = OpenError(path, message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }

  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(db));
  store->keptAside_ = std::move(keptAside);
  if (!store->Prepare(reason)) {
    error = OpenError(path, reason);
    return nullptr;
  }
  return store;
}

std::filesystem::path SqlitePreferenceStore::DefaultPath() {
  // The XDG rules ignore a relative or empty XDG_DATA_HOME.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (dataHome && std::filesystem::path(dataHome).is_absolute()) {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* entry = getpwuid(getuid());
      home = entry ? entry->pw_dir : nullptr;
    }
    base = std::filesystem::path(home ? home : ".") / ".local" / "share";
  }
  return base / "capeline" / "prefs.sqlite";
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db) : db_(db) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // Statements first: a connection with live statements does not close.
  select_.reset();
  upsert_.reset();
  deleteAll_.reset();
  entries_.reset();
  sqlite3_close(db_);
}

bool SqlitePreferenceStore::Prepare(std::string& error) {
  struct {
    Statement& statement;
    const char* sql;
  } const statements[] = {
      {select_, "SELECT value FROM prefs WHERE key = ?1"},
      {upsert_, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {deleteAll_, "DELETE FROM prefs"},
      {entries_, "SELECT key, value FROM prefs ORDER BY key"},
  };
  for (const auto& entry : statements) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
    entry.statement.reset(statement);
  }
  return true;
}

void SqlitePreferenceStore::FailRead(std::string_view what) {
  lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
  // A read that fails once (a lock held too long, an I/O error) tends to fail every frame.
  if (readFailureLogged_) return;
  readFailureLogged_ = true;
  Log::Error("SqlitePreferenceStore: " + lastError_);
}

void SqlitePreferenceStore::FailWrite(std::string_view what) {
  lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
  ReportWriteFailure(lastError_);
}

bool SqlitePreferenceStore::Execute(sqlite3_stmt* statement, std::string_view what) {
  ResetOnExit reset(statement);
  if (sqlite3_step(statement) != SQLITE_DONE) {
    FailWrite(what);
    return false;
  }
  lastError_.clear();
  return true;
}

bool SqlitePreferenceStore::ExecuteSql(const char* sql, std::string_view what) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    FailWrite(what);
    return false;
  }
  lastError_.clear();
  return true;
}

bool SqlitePreferenceStore::StepRow(sqlite3_stmt* statement, std::string_view what, bool& hasRow) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    FailRead(what);
    return false;
  }
  lastError_.clear();
  hasRow = rc == SQLITE_ROW;
  return true;
}

const SqlitePreferenceStore::Cached* SqlitePreferenceStore::Lookup(std::string_view key, std::string_view what) {
  if (auto it = cache_.find(key); it != cache_.end()) {
    lastError_.clear();
    return &it->second;
  }
  sqlite3_stmt* statement = select_.get();
  ResetOnExit reset(statement);
  BindText(statement, 1, key);
  bool hasRow = false;
  if (!StepRow(statement, what, hasRow)) return nullptr;  // not cached: the next read tries again
  Cached entry{hasRow, hasRow ? ColumnValue(statement, 0) : std::nullopt};
  return &cache_.insert_or_assign(std::string(key), std::move(entry)).first->second;
}

void SqlitePreferenceStore::Write(std::string_view key, Value value, std::string what) {
  if (groupFailed_) {
    // Part of a group that is lost already: writing the rest would commit half of it.
    lastError_ = what + ": an earlier write of its group failed";
    return;
  }
  sqlite3_stmt* statement = upsert_.get();
  BindText(statement, 1, key);
  if (const int* number = std::get_if<int>(&value)) sqlite3_bind_int(statement, 2, *number);
  else BindText(statement, 2, std::get<std::string>(value));
  // Inside a group the cache takes the value at once (this connection reads it back so too);
  // a group that rolls back empties the cache.
  if (Execute(statement, what)) {
    cache_.insert_or_assign(std::string(key), Cached{true, std::move(value)});
    return;
  }
  if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);  // whatever the file holds now
  if (groupDepth_ > 0) groupFailed_ = true;
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) {
  const Cached* entry = Lookup(key, "reading an integer");
  return entry && entry->value && std::holds_alternative<int>(*entry->value) ? std::get<int>(*entry->value)
                                                                            : defaultValue;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  const Cached* entry = Lookup(key, "reading a string");
  return entry && entry->value && std::holds_alternative<std::string>(*entry->value)
             ? std::get<std::string>(*entry->value)
             : std::string(defaultValue);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
  Write(key, value, "writing an integer under " + Quoted(key));
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  Write(key, std::string(value), "writing a string under " + Quoted(key));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) {
  const Cached* entry = Lookup(key, "looking up a key");
  return entry && entry->present;
}

void SqlitePreferenceStore::DeleteAll() {
  if (groupFailed_) {
    lastError_ = "erasing every key: an earlier write of its group failed";
    return;
  }
  if (!Execute(deleteAll_.get(), "erasing every key") && groupDepth_ > 0) groupFailed_ = true;
  // Every key is absent once the delete is committed; if it failed, the file decides again.
  cache_.clear();
}

void SqlitePreferenceStore::BeginGroup() {
  if (groupDepth_++ > 0) return;
  groupFailed_ = false;
  // IMMEDIATE takes the write lock now (waiting out another writer like any write), so the
  // group's writes cannot be refused half-way for a lock.
  if (!ExecuteSql("BEGIN IMMEDIATE", "starting a group of writes")) groupFailed_ = true;
}

void SqlitePreferenceStore::EndGroup() {
  if (groupDepth_ == 0 || --groupDepth_ > 0) return;
  bool committed = !groupFailed_ && ExecuteSql("COMMIT", "committing a group of writes");
  if (committed) return;
  std::string error = lastError_;
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  cache_.clear();  // the file holds what it held before the group
  groupFailed_ = false;
  lastError_ = error;
}

std::vector<std::pair<std::string, SqlitePreferenceStore::Value>> SqlitePreferenceStore::Entries() {
  std::vector<std::pair<std::string, Value>> entries;
  sqlite3_stmt* statement = entries_.get();
  ResetOnExit reset(statement);
  bool hasRow = false;
  std::string unreadable;
  while (StepRow(statement, "listing the keys", hasRow) && hasRow) {
    std::optional<Value> key = ColumnValue(statement, 0);
    std::optional<Value> value = ColumnValue(statement, 1);
    if (key && value && std::holds_alternative<std::string>(*key)) {
      entries.emplace_back(std::get<std::string>(std::move(*key)), std::move(*value));
    } else {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      if (!unreadable.empty()) unreadable += ", ";
      unreadable += Quoted(text ? text : "");
    }
  }
  if (!lastError_.empty()) return entries;  // the listing itself failed
  if (!unreadable.empty()) lastError_ = "rows of a kind this store does not write: " + unreadable;
  return entries;
}

}  // namespace Platform
