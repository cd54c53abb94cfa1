// One run of the game as the commands start it: the preference store (the user's, a named
// file, or a fresh temporary one that is removed afterwards), the shipped content, the offline
// analytics, ad and web services recording beside the store (read them with `capeline
// events`), the seeded random generator, any experiments the command line fixes, and the game
// scene registered as build index 0. The session outlives its engine's scene objects and puts
// the unconnected defaults back when it ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace CLI {
class App;
}

namespace Sim {
class OfflineAds;
class OfflineAnalytics;
class OfflineWeb;
struct OfflineAdsSettings;
}  // namespace Sim

struct SessionOptions {
  std::string prefs = Platform::SqlitePreferenceStore::DefaultPath().string();
  bool fresh = false;
  std::optional<std::uint64_t> seed;                 // none: seeded from the clock
  std::vector<std::string> experiments;              // PROPERTY=VALUE
  std::string remoteConfig;                          // JSON file of remote values
  std::string country = "PT";                        // what the offline location service answers
  // Written into the store as it opens, before the experiments (a replay's stored values).
  std::vector<std::pair<std::string, Platform::SqlitePreferenceStore::Value>> storeValues;
};

// --prefs, --fresh, --seed, --experiment, --remote-config on `command`.
void AddSessionOptions(CLI::App& command, SessionOptions& options);

class GameSession {
 public:
  // Null, with `error` saying why, when the store cannot be opened, the content does not load
  // or an experiment is unknown or badly valued.
  static std::unique_ptr<GameSession> Open(const SessionOptions& options, std::string& error);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Platform::Engine& engine() { return *engine_; }
  Sim::OfflineAds& ads() { return *ads_; }
  Sim::OfflineAnalytics& analytics() { return *analytics_; }
  const Platform::ContentLibrary& content() const { return content_; }
  // The size the screens are laid out for (a phone's portrait screen).
  Platform::Vector2 uiReference() const { return uiReference_; }
  // Where the store and the services' records are.
  const std::filesystem::path& folder() const { return folder_; }
  // Why the player's progress is not being saved (the first write the store lost); empty
  // while every write has reached the file. The player sees it as a toast when it happens.
  const std::string& saveFailure() const { return store_->writeFailure(); }
  Platform::SqlitePreferenceStore& store() { return *store_; }

  // The racer the race camera follows (the player's), or null when it follows none.
  static const Platform::Transform* FollowedRacer();

  // Loads the game scene (build index 0), as the game's start does.
  void LoadGameScene();
  // Empties the store and sets the session's experiments again: the next scene load starts as
  // a fresh install with the same experiments.
  void ResetStore();

 private:
  GameSession() = default;
  bool ApplyExperiments(std::string& error);

  std::vector<std::string> experiments_;
  std::filesystem::path freshFolder_;  // removed at the end; empty for a kept store
  std::filesystem::path folder_;
  std::unique_ptr<Platform::SqlitePreferenceStore> store_;
  Platform::ContentLibrary content_;
  std::unique_ptr<Platform::Engine> engine_;
  Sim::OfflineAnalytics* analytics_ = nullptr;
  Sim::OfflineAds* ads_ = nullptr;
  Platform::Vector2 uiReference_;
  std::unique_ptr<Sim::OfflineWeb> web_;
};
