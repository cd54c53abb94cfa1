// A preference store in front of another that records the commits a file store would make of
// the game's writes: each write outside a group is one, each outermost group is one. Made
// current while it lives; the store behind it is current again afterwards.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace TestSupport {

class CommitRecorder final : public Platform::PreferenceStore {
 public:
  using Commit = std::set<std::string, std::less<>>;

  explicit CommitRecorder(Platform::PreferenceStore& inner) : inner_(inner) { SetCurrent(this); }
  ~CommitRecorder() override { SetCurrent(&inner_); }
  CommitRecorder(const CommitRecorder&) = delete;
  CommitRecorder& operator=(const CommitRecorder&) = delete;

  int GetInt(std::string_view key, int defaultValue) override { return inner_.GetInt(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue) override {
    return inner_.GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) override {
    inner_.SetInt(key, value);
    Note(key);
  }
  void SetString(std::string_view key, std::string_view value) override {
    inner_.SetString(key, value);
    Note(key);
  }
  bool HasKey(std::string_view key) override { return inner_.HasKey(key); }
  void DeleteAll() override {
    inner_.DeleteAll();
    Note("(every key)");
  }
  void BeginGroup() override {
    if (depth_++ == 0) open_.clear();
  }
  void EndGroup() override {
    if (--depth_ == 0 && !open_.empty()) commits_.push_back(open_);
  }

  // The keys of the last commit that wrote `key`; empty when none did.
  Commit CommitOf(std::string_view key) const {
    for (auto it = commits_.rbegin(); it != commits_.rend(); ++it)
      if (it->count(key)) return *it;
    return {};
  }

 private:
  void Note(std::string_view key) {
    if (depth_ > 0) open_.emplace(key);
    else commits_.push_back({std::string(key)});
  }

  Platform::PreferenceStore& inner_;
  int depth_ = 0;
  Commit open_;
  std::vector<Commit> commits_;
};

}  // namespace TestSupport
