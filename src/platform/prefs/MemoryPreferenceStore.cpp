#include "platform/prefs/MemoryPreferenceStore.h"

namespace Platform {

// A key holds one kind of value; reading it as the other kind gives the default, as the
// device store does.
int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
  return std::get<int>(it->second);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
  return std::get<std::string>(it->second);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) { values_[std::string(key)] = value; }

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

}  // namespace Platform
