// The player's key-value store: integers and texts under string keys.
//
// The six operations the game uses. Implementations: SqlitePreferenceStore (the default, one
// file, written by a thread of its own) and MemoryPreferenceStore (tests). Every getter reads
// what was last written, whether or not it has reached the file yet.
// The game reaches the store in use through PreferenceStore::Current().
//
// Writes that belong together (a level's result, a purchase: the cash and the item) are made
// inside a PreferenceGroup: they reach the file in one commit or not at all, so a crash in
// between never leaves half of them.
//
// The operations cannot report a failure to their caller; a write that does not reach the file
// is reported once instead, on the game's thread: one error line, the failure listener (a
// window shows it to the player), and writeFailure(), which tools check before they report
// success.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Platform {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Use PreferenceGroup. Groups nest; the outermost one commits.
  virtual void BeginGroup() {}
  virtual void EndGroup() {}

  // Waits until every write made so far (outside an open group) has reached the file or been
  // lost, and reports what was lost.
  virtual void Flush() {}

  // What went wrong with the first write that was lost since the store opened; empty while
  // every write has reached the file. Flushes first, so it speaks for every write made so far.
  const std::string& writeFailure() {
    Flush();
    return writeFailure_;
  }
  using FailureListener = std::function<void(std::string_view message)>;
  // Called once, with the error line's text, when the first write is lost.
  void SetWriteFailureListener(FailureListener listener) { failureListener_ = std::move(listener); }

  // The store the game reads and writes. Never null: an in-memory store until one is set.
  static PreferenceStore& Current();
  // Makes `store` current (not owned; it must outlive its use). Null restores the default.
  static void SetCurrent(PreferenceStore* store);

 protected:
  // Records a lost write. Only the first is logged and passed to the listener: a full disk
  // refuses every later write too, and one clear line says it all.
  void ReportWriteFailure(std::string_view message);

 private:
  std::string writeFailure_;
  FailureListener failureListener_;
};

// Makes the writes of its lifetime one commit of `store`.
class PreferenceGroup {
 public:
  explicit PreferenceGroup(PreferenceStore& store = PreferenceStore::Current()) : store_(store) { store_.BeginGroup(); }
  ~PreferenceGroup() { store_.EndGroup(); }
  PreferenceGroup(const PreferenceGroup&) = delete;
  PreferenceGroup& operator=(const PreferenceGroup&) = delete;

 private:
  PreferenceStore& store_;
};

}  // namespace Platform
