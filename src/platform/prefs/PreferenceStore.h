// The player's key-value store: integers and texts under string keys.
//
// The six operations the game uses. Implementations: SqlitePreferenceStore (the default,
// one file, every write committed before it returns) and MemoryPreferenceStore (tests).
// The game reaches the store in use through PreferenceStore::Current().
#pragma once

#include <string>
#include <string_view>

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

  // The store the game reads and writes. Never null: an in-memory store until one is set.
  static PreferenceStore& Current();
  // Makes `store` current (not owned; it must outlive its use). Null restores the default.
  static void SetCurrent(PreferenceStore* store);
};

}  // namespace Platform
