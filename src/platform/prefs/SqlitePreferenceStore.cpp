#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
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

// Journal settings, run by the writer on its connection. In WAL mode a commit appends to the
// log; with synchronous=FULL the writer also syncs the log at each commit, so a committed write
// survives a power loss as well as a kill. Every sync (commits, checkpoints, restarting the log)
// falls on the writer thread, and writes made meanwhile share the next commit, so the game's
// thread never waits for the disk.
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

// Renames the store and the journal files beside it (the log and its index travel with it:
// without them the file is not what the game last wrote) to a name none of them has yet; the
// store's new name, or empty with `error`.
std::filesystem::path KeepAside(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const std::string base = file.string() + ".damaged-" + TimeStamp();
  std::filesystem::path aside = base;
  auto taken = [&ec](const std::filesystem::path& name) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      if (std::filesystem::exists(name.string() + suffix, ec)) return true;
    return false;
  };
  for (int n = 2; taken(aside); ++n) aside = base + "." + std::to_string(n);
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

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
    error = sqlite3_errmsg(db);
  return Statement(statement);
}

}  // namespace

struct SqlitePreferenceStore::Writer {
  sqlite3* db = nullptr;
  Statement upsert;
  Statement select;
  Statement eraseAll;
  std::string setupError;  // why the file cannot take writes; every batch is lost with it

  explicit Writer(sqlite3* connection) : db(connection) {}
  ~Writer() {
    // Statements first: a connection with live statements does not close. The last connection
    // to close checkpoints the log into the file, on this thread.
    upsert.reset();
    select.reset();
    eraseAll.reset();
    sqlite3_close(db);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Every row of the table (none before it exists) into `rows`; the keys that are not text
  // into `unreadableKeys`. False with `error` when the file cannot be read.
  static bool ReadRows(sqlite3* db, Rows& rows, std::vector<std::string>& unreadableKeys, std::string& error) {
    Statement exists = Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", error);
    if (!exists) return false;
    int rc = sqlite3_step(exists.get());
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) {
      error = sqlite3_errmsg(db);
      return false;
    }
    Statement all = Prepare(db, "SELECT key, value FROM prefs", error);
    if (!all) return false;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
      std::optional<Value> key = ColumnValue(all.get(), 0);
      if (key && std::holds_alternative<std::string>(*key)) {
        rows.insert_or_assign(std::get<std::string>(std::move(*key)), Cached{true, ColumnValue(all.get(), 1)});
      } else {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0));
        unreadableKeys.emplace_back(text ? text : "");
      }
    }
    if (rc != SQLITE_DONE) {
      error = sqlite3_errmsg(db);
      return false;
    }
    return true;
  }

  void Setup() {
    char* message = nullptr;
    if (sqlite3_exec(db, setupSql, nullptr, nullptr, &message) != SQLITE_OK) {
      setupError = std::string("preparing the file: ") + (message ? message : sqlite3_errmsg(db));
      sqlite3_free(message);
      return;
    }
    std::string error;
    upsert = Prepare(
        db, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        error);
    select = Prepare(db, "SELECT value FROM prefs WHERE key = ?1", error);
    eraseAll = Prepare(db, "DELETE FROM prefs", error);
    if (!error.empty()) setupError = "preparing the file: " + error;
  }

  // Commits the batch as one transaction; what went wrong, or nothing. A batch that fails
  // leaves the file as it was.
  std::optional<std::string> Commit(const Batch& batch) {
    if (!setupError.empty()) return setupError;
    std::optional<std::string> failure;
    auto fail = [this, &failure](std::string_view what) { failure = std::string(what) + ": " + sqlite3_errmsg(db); };
    // IMMEDIATE takes the write lock first (waiting out another writer like any write), so a
    // group's writes cannot be refused half-way for a lock.
    const bool several = batch.values.size() + (batch.eraseAll ? 1 : 0) > 1;
    if (several && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      fail("starting a group of writes");
    if (!failure && batch.eraseAll) {
      ResetOnExit reset(eraseAll.get());
      if (sqlite3_step(eraseAll.get()) != SQLITE_DONE) fail("erasing every key");
    }
    for (const auto& [key, value] : batch.values) {
      if (failure) break;
      sqlite3_stmt* statement = upsert.get();
      ResetOnExit reset(statement);
      BindText(statement, 1, key);
      if (const int* number = std::get_if<int>(&value)) sqlite3_bind_int(statement, 2, *number);
      else BindText(statement, 2, std::get<std::string>(value));
      if (sqlite3_step(statement) == SQLITE_DONE) continue;
      fail((std::holds_alternative<int>(value) ? "writing an integer under " : "writing a string under ") +
           Quoted(key));
    }
    if (several && !failure && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
      fail("committing a group of writes");
    if (failure && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
  }

  // What the file holds, after the batch was lost, for the keys it touched: every row when it
  // erased them all. A key that cannot be read now is left out (it keeps the value in memory).
  Loss Lost(const Batch& batch, std::string message) {
    Loss loss{batch.number, std::move(message), batch.eraseAll, {}};
    if (!setupError.empty()) return loss;
    if (batch.eraseAll) {
      Rows rows;
      std::vector<std::string> unreadableKeys;
      std::string error;
      ReadRows(db, rows, unreadableKeys, error);
      for (auto& row : rows) loss.fileHolds.emplace_back(row.first, std::move(row.second));
      return loss;
    }
    for (const auto& entry : batch.values) {
      const std::string& key = entry.first;
      sqlite3_stmt* statement = select.get();
      ResetOnExit reset(statement);
      BindText(statement, 1, key);
      int rc = sqlite3_step(statement);
      if (rc == SQLITE_ROW) loss.fileHolds.emplace_back(key, Cached{true, ColumnValue(statement, 0)});
      else if (rc == SQLITE_DONE) loss.fileHolds.emplace_back(key, Cached{});
    }
    return loss;
  }
};

void SqlitePreferenceStore::Batch::Take(Batch&& next) {
  number = next.number;
  if (next.eraseAll) {
    eraseAll = true;
    values.clear();
  }
  if (values.empty()) {
    values = std::move(next.values);
    return;
  }
  for (auto& [key, value] : next.values) values.insert_or_assign(key, std::move(value));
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
  auto writer = std::make_unique<Writer>(db);
  // A file the game may read but not write would lose every write of the session.
  if (sqlite3_db_readonly(db, "main") == 1) {
    error = OpenError(path, "the file cannot be written");
    return nullptr;
  }
  Rows rows;
  std::vector<std::string> unreadableKeys;
  if (!Writer::ReadRows(db, rows, unreadableKeys, reason)) {
    error = OpenError(path, reason);
    return nullptr;
  }
  std::unique_ptr<SqlitePreferenceStore> store(
      new SqlitePreferenceStore(std::move(writer), std::move(rows), std::move(unreadableKeys)));
  store->keptAside_ = std::move(keptAside);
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

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Writer> writer, Rows rows,
                                             std::vector<std::string> unreadableKeys)
    : unreadableKeys_(std::move(unreadableKeys)), writer_(std::move(writer)) {
  entries_.reserve(rows.size());
  for (auto& [key, state] : rows) entries_.emplace(key, Entry{std::move(state), 0});
  writerThread_ = std::thread([this] { WriterLoop(); });
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  writerThread_.join();
  // Whoever listened (a window) is gone by now; the error line still tells.
  SetWriteFailureListener(nullptr);
  TakeLosses();
}

// Commits whatever has been written since its last commit, as one transaction: writes made
// while it commits wait and go together, so a game that writes faster than the disk takes them
// never queues more than one value per key. A group is never split, as it arrives whole.
void SqlitePreferenceStore::WriterLoop() {
  writer_->Setup();
  for (;;) {
    Batch batch;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !pending_.empty(); });
      if (pending_.empty()) break;  // closing, and every write is committed
      std::swap(batch, pending_);
    }
    std::optional<std::string> failure = writer_->Commit(batch);
    std::optional<Loss> loss;
    if (failure) loss = writer_->Lost(batch, *failure);
    {
      std::lock_guard lock(mutex_);
      finished_ = batch.number;
      lastOutcome_ = failure.value_or("");
      if (loss) {
        losses_.push_back(std::move(*loss));
        lossWaiting_.store(true, std::memory_order_release);
      }
    }
    done_.notify_all();
  }
  writer_.reset();
}

void SqlitePreferenceStore::Submit(Batch batch) {
  lastSubmitted_ = batch.number;
  {
    std::lock_guard lock(mutex_);
    pending_.Take(std::move(batch));
  }
  wake_.notify_one();
}

void SqlitePreferenceStore::Flush() {
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_ >= lastSubmitted_; });
  }
  TakeLosses();
}

void SqlitePreferenceStore::TakeLosses() {
  if (!lossWaiting_.load(std::memory_order_acquire)) return;
  std::vector<Loss> losses;
  {
    std::lock_guard lock(mutex_);
    losses.swap(losses_);
    lossWaiting_.store(false, std::memory_order_relaxed);
  }
  for (const Loss& loss : losses) {
    Forget(loss);
    ReportWriteFailure(loss.message);
  }
}

// The lost batch's keys read what the file holds, unless a later write has set them again.
void SqlitePreferenceStore::Forget(const Loss& loss) {
  if (loss.wholeTable) {
    for (auto& [key, entry] : entries_)
      if (entry.batch <= loss.number) entry = Entry{Cached{}, loss.number};
  }
  for (const auto& [key, state] : loss.fileHolds) {
    auto it = entries_.find(key);
    if (it == entries_.end()) entries_.emplace(key, Entry{state, loss.number});
    else if (it->second.batch <= loss.number) it->second = Entry{state, loss.number};
  }
}

const SqlitePreferenceStore::Cached* SqlitePreferenceStore::Lookup(std::string_view key) {
  TakeLosses();
  lastWasWrite_ = false;
  lastError_.clear();
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second.state;
}

void SqlitePreferenceStore::Write(std::optional<std::string_view> key, Value value) {
  TakeLosses();
  lastWasWrite_ = true;
  // A group's writes share its number; the group is one batch once it ends.
  const std::uint64_t number = groupDepth_ > 0 ? lastBatch_ : ++lastBatch_;
  Batch batch{number, !key, {}};
  if (key) {
    entries_.insert_or_assign(std::string(*key), Entry{Cached{true, value}, number});
    batch.values.emplace(*key, std::move(value));
  } else {
    for (auto& [name, entry] : entries_) entry = Entry{Cached{}, number};
    unreadableKeys_.clear();
  }
  if (groupDepth_ > 0) group_.Take(std::move(batch));
  else Submit(std::move(batch));
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) {
  const Cached* entry = Lookup(key);
  return entry && entry->value && std::holds_alternative<int>(*entry->value) ? std::get<int>(*entry->value)
                                                                            : defaultValue;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  const Cached* entry = Lookup(key);
  return entry && entry->value && std::holds_alternative<std::string>(*entry->value)
             ? std::get<std::string>(*entry->value)
             : std::string(defaultValue);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) { Write(key, value); }

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

bool SqlitePreferenceStore::HasKey(std::string_view key) {
  const Cached* entry = Lookup(key);
  return entry && entry->present;
}

void SqlitePreferenceStore::DeleteAll() { Write(std::nullopt, 0); }

void SqlitePreferenceStore::BeginGroup() {
  if (groupDepth_++ == 0) ++lastBatch_;
}

void SqlitePreferenceStore::EndGroup() {
  if (groupDepth_ == 0 || --groupDepth_ > 0) return;
  if (!group_.empty()) Submit(std::exchange(group_, Batch{}));
}

const std::string& SqlitePreferenceStore::lastError() {
  if (lastWasWrite_) {
    Flush();
    std::lock_guard lock(mutex_);
    lastError_ = lastOutcome_;
  }
  return lastError_;
}

std::vector<std::pair<std::string, SqlitePreferenceStore::Value>> SqlitePreferenceStore::Entries() {
  TakeLosses();
  lastWasWrite_ = false;
  std::vector<std::pair<std::string, Value>> entries;
  std::vector<std::string> unreadable = unreadableKeys_;
  for (const auto& [key, entry] : entries_) {
    if (!entry.state.present) continue;
    if (entry.state.value) entries.emplace_back(key, *entry.state.value);
    else unreadable.push_back(key);
  }
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::sort(unreadable.begin(), unreadable.end());
  lastError_.clear();
  for (const std::string& key : unreadable) {
    lastError_ += lastError_.empty() ? "rows of a kind this store does not write: " : ", ";
    lastError_ += Quoted(key);
  }
  return entries;
}

}  // namespace Platform
