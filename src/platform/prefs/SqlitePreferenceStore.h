// The player's preference store on disk: one SQLite file, written by a thread of its own so
// that the game never waits for the disk.
//
// Opening reads every row into memory; getters answer from there, and a setter changes the
// value in memory at once and hands the write to the writer thread, which commits it. The
// writer commits everything made since its last commit in one transaction, so writes reach the
// file in the order made and a group (which it gets whole) is never split. The file is in WAL
// mode with synchronous=FULL: a commit is durable against a crash, a kill or a power loss as
// soon as the writer has made it. Its sync, the checkpoints and every other sync happen on the
// writer thread. (Checkpoints
// alone on another thread would not do: the first commit after a full checkpoint restarts the
// log and syncs its header on the committing thread.) Flush() waits until every write made so
// far has been committed or has failed.
//
// Values keep their kind: an integer key read as a string gives the string default and the
// other way round, as MemoryPreferenceStore does. Keys and values travel only as bound
// parameters of prepared statements. A write the file refuses (a full disk, a file locked for
// too long) is reported on the game's thread, at the store's next use or flush
// (PreferenceStore::writeFailure), and is never read back: the keys of the lost write or group
// read again what the file holds.
//
// Opening checks the file (PRAGMA quick_check). A damaged store is never written over: it is
// renamed aside ("prefs.sqlite.damaged-20250102-030405", with its -wal and -shm files), a
// warning names both files, and the game starts on a new, empty store in its place. What a
// damaged page still shows cannot be trusted (a missing row reads as its default: an earlier
// level, no cash), so nothing is taken over from it; the kept file is there for a person to
// look at.
//
// What another program writes to the same file while the store is open is seen once the store
// is opened again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace Platform {

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  using Value = std::variant<int, std::string>;

  // Opens the store at `path`, creating the file and its folder when missing; a damaged store
  // is kept aside and a new one started (keptAside()). Returns null and fills `error` when the
  // folder cannot be created, the file cannot be opened, read or written, is not a database,
  // or a damaged file cannot be moved aside.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& path, std::string& error);
  // $XDG_DATA_HOME/capeline/prefs.sqlite, else ~/.local/share/capeline/prefs.sqlite. Open
  // creates the folder.
  static std::filesystem::path DefaultPath();

  // Flushes, reports what was lost, and closes the file.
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
  void Flush() override;

  // Every key with its value, sorted by key (byte order). A row this store cannot read (a
  // value or key of another kind, written by some other program) is left out and makes
  // lastError() name its key.
  std::vector<std::pair<std::string, Value>> Entries();
  // Empty when the last operation succeeded; otherwise what went wrong. After a write it
  // flushes first, so it tells whether that write reached the file.
  const std::string& lastError();
  // Where the damaged store found at this path on opening was kept; empty when it was sound.
  const std::filesystem::path& keptAside() const { return keptAside_; }

 private:
  // A key as the store holds it: absent, or present with a value of one of our kinds (nullopt
  // for a value of another kind, written by some other program).
  struct Cached {
    bool present = false;
    std::optional<Value> value;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Rows = std::unordered_map<std::string, Cached, KeyHash, std::equal_to<>>;

  // Writes on their way to the file, committed as one transaction: erase every key first or
  // not, then set these values. Numbered by the last write it holds.
  struct Batch {
    std::uint64_t number = 0;
    bool eraseAll = false;
    std::map<std::string, Value, std::less<>> values;
    bool empty() const { return !eraseAll && values.empty(); }
    // Adds the later writes of `next`, as committing both in turn would leave the file.
    void Take(Batch&& next);
  };
  // A batch the file refused, with what the file holds instead for the keys it touched (every
  // key, when it erased them all).
  struct Loss {
    std::uint64_t number = 0;
    std::string message;
    bool wholeTable = false;
    std::vector<std::pair<std::string, Cached>> fileHolds;
  };
  // The key's state in memory, and the batch that last set it.
  struct Entry {
    Cached state;
    std::uint64_t batch = 0;
  };

  // The writer thread's connection and statements (all its SQLite work but the opening).
  struct Writer;

  SqlitePreferenceStore(std::unique_ptr<Writer> writer, Rows rows, std::vector<std::string> unreadableKeys);
  const Cached* Lookup(std::string_view key);
  void Write(std::optional<std::string_view> key, Value value);
  void Submit(Batch batch);
  // Takes the writer's losses onto this thread: reports them and reads the lost keys again.
  void TakeLosses();
  void Forget(const Loss& loss);
  void WriterLoop();

  // Game thread.
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
  std::vector<std::string> unreadableKeys_;
  std::string lastError_;
  bool lastWasWrite_ = false;
  std::filesystem::path keptAside_;
  std::uint64_t lastBatch_ = 0;      // the number given to the last write or group
  std::uint64_t lastSubmitted_ = 0;  // the last batch handed to the writer
  int groupDepth_ = 0;
  Batch group_;  // the open group's writes, submitted whole when it ends

  // Shared with the writer, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;  // writes are waiting, or the store closes
  std::condition_variable done_;  // a batch was finished
  Batch pending_;                 // every write made since the writer took the last batch
  std::uint64_t finished_ = 0;    // the last batch the writer finished
  std::string lastOutcome_;       // empty when that batch was committed
  std::vector<Loss> losses_;
  bool closing_ = false;
  std::atomic<bool> lossWaiting_{false};  // losses_ holds something: checked on every use

  std::unique_ptr<Writer> writer_;  // touched by the writer thread only, once it runs
  std::thread writerThread_;
};

}  // namespace Platform
