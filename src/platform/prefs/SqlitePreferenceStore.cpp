#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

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

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    error = OpenError(path, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, busyTimeoutMs);
  // The first statement reads the file header: this is where a file that is not a database fails.
  char* message = nullptr;
  if (sqlite3_exec(db, setupSql, nullptr, nullptr, &message) != SQLITE_OK) {
    error = OpenError(path, message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }

  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(db));
  std::string reason;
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

void SqlitePreferenceStore::Fail(std::string_view what) {
  lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
  std::fprintf(stderr, "SqlitePreferenceStore: %s\n", lastError_.c_str());
}

void SqlitePreferenceStore::Execute(sqlite3_stmt* statement, std::string_view what) {
  ResetOnExit reset(statement);
  if (sqlite3_step(statement) != SQLITE_DONE) {
    Fail(what);
    return;
  }
  lastError_.clear();
}

bool SqlitePreferenceStore::StepRow(sqlite3_stmt* statement, std::string_view what, bool& hasRow) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Fail(what);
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

void SqlitePreferenceStore::Write(std::string_view key, Value value, std::string_view what) {
  sqlite3_stmt* statement = upsert_.get();
  BindText(statement, 1, key);
  if (const int* number = std::get_if<int>(&value)) sqlite3_bind_int(statement, 2, *number);
  else BindText(statement, 2, std::get<std::string>(value));
  Execute(statement, what);
  if (lastError_.empty()) cache_.insert_or_assign(std::string(key), Cached{true, std::move(value)});
  else if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);  // whatever the file holds now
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

void SqlitePreferenceStore::SetInt(std::string_view key, int value) { Write(key, value, "writing an integer"); }

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  Write(key, std::string(value), "writing a string");
}

bool SqlitePreferenceStore::HasKey(std::string_view key) {
  const Cached* entry = Lookup(key, "looking up a key");
  return entry && entry->present;
}

void SqlitePreferenceStore::DeleteAll() {
  Execute(deleteAll_.get(), "erasing every key");
  // Every key is absent once the delete is committed; if it failed, the file decides again.
  cache_.clear();
}

std::vector<std::pair<std::string, SqlitePreferenceStore::Value>> SqlitePreferenceStore::Entries() {
  std::vector<std::pair<std::string, Value>> entries;
  sqlite3_stmt* statement = entries_.get();
  ResetOnExit reset(statement);
  bool hasRow = false;
  while (StepRow(statement, "listing the keys", hasRow) && hasRow) {
    std::optional<Value> key = ColumnValue(statement, 0);
    std::optional<Value> value = ColumnValue(statement, 1);
    if (key && value && std::holds_alternative<std::string>(*key)) {
      entries.emplace_back(std::get<std::string>(std::move(*key)), std::move(*value));
    }
  }
  return entries;
}

}  // namespace Platform
