/*
 * Builds one playable session step by step and takes it apart again. Open works in a fixed order:
 * the preference store, then the stored values and experiments written to it, then the content,
 * the random seed, and last the engine with its offline services and scene registration. A failing
 * step returns null, and the destructor cleans up whatever was already built. The current store,
 * the current HTTP client and the random generator are shared by the whole process, so two
 * sessions must not overlap. Open only registers the game scene; LoadGameScene starts it.
 */
#include "app/GameSession.h"

#include <cstdlib>
#include <system_error>

#include <CLI/CLI.hpp>

#include "app/CommandOptions.h"
#include "game/GameComponents.h"
#include "game/GameScene.h"
#include "game/monetization/events/ExperimentPass.h"
#include "game/presentation/CameraController.h"
#include "game/ui/GameUiBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Services.h"
#include "sim/AdOverlay.h"
#include "sim/OfflineAds.h"
#include "sim/OfflineAnalytics.h"
#include "sim/OfflineWeb.h"

void AddSessionOptions(CLI::App& command, SessionOptions& options) {
  auto* prefs = command.add_option("--prefs", options.prefs, "Preference store file; the services' records go beside it")
                    ->capture_default_str();
  command.add_flag("--fresh", options.fresh, "Play on a new temporary store, as a fresh install")->excludes(prefs);
  command.add_option("--seed", options.seed, "Seed of the game's random generator (default: the clock)")
      ->check(Unsigned64());
  command.add_option("--experiment", options.experiments,
                     "PROPERTY=VALUE: fix an experiment's preference (e.g. ABTest_AI_Difficulty=true); repeatable");
  command.add_option("--remote-config", options.remoteConfig,
                     "JSON file of remote values, handed to the experiments as a fresh install would get them")
      ->check(CLI::ExistingFile);
}

std::unique_ptr<GameSession> GameSession::Open(const SessionOptions& options, std::string& error) {
  std::unique_ptr<GameSession> session(new GameSession);
  std::filesystem::path storePath = options.prefs;
  if (options.fresh) {
    // mkdtemp replaces the six X's in place, so the string must be writable and afterwards holds
    // the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "capeline-fresh-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      error = "cannot make a temporary folder for the fresh store";
      return nullptr;
    }
    // Recorded before any later step can fail, so that the destructor removes the folder even when
    // Open returns null.
    session->freshFolder_ = pattern;
    storePath = session->freshFolder_ / "prefs.db";
  }
  // A bare file name has no parent path: "prefs.db" gives ".", while "saves/prefs.db" gives
  // "saves".
  session->folder_ = storePath.parent_path().empty() ? "." : storePath.parent_path();
  session->store_ = Platform::SqlitePreferenceStore::Open(storePath, error);
  if (!session->store_) return nullptr;
  session->store_->SetWriteFailureListener([](std::string_view message) {
    Platform::Services::Get<Platform::Toast>().Show("Your progress cannot be saved: " + std::string(message), true);
  });
  Platform::PreferenceStore::SetCurrent(session->store_.get());
  // The group's scope ends before the experiments run, so an experiment that sets the same key
  // wins over the stored value.
  if (!options.storeValues.empty()) {
    Platform::PreferenceGroup group(*session->store_);  // one commit
    for (const auto& [key, value] : options.storeValues) {
      if (const int* number = std::get_if<int>(&value)) session->store_->SetInt(key, *number);
      else session->store_->SetString(key, std::get<std::string>(value));
    }
  }

  session->experiments_ = options.experiments;
  if (!session->ApplyExperiments(error)) return nullptr;

  // The game's progress lines stay out of the commands' output; warnings and errors show.
  Platform::Log::SetStderrLevel(Platform::LogLevel::Warning);
  RegisterGameComponents();
  std::vector<Platform::ContentError> errors = session->content_.Load(Platform::ContentLibrary::DefaultRoot());
  if (errors.empty()) errors = CheckGameContent(session->content_);
  if (!errors.empty()) {
    for (const auto& e : errors) error += (error.empty() ? "" : "\n") + session->content_.Describe(e);
    return nullptr;
  }

  // Tests whether a seed was given, not its value, so a seed of 0 still counts.
  if (options.seed) Platform::Random::InitState(*options.seed);
  else Platform::Random::InitFromClock();

  session->engine_ = std::make_unique<Platform::Engine>();
  Sim::OfflineAnalyticsSettings analytics;
  analytics.remoteConfigFile = options.remoteConfig;
  // The engine owns both systems; the session keeps plain pointers, valid only until the engine is
  // reset. Analytics comes first because the ads and the web service use its clock.
  session->analytics_ = &session->engine_->AddSystem(std::make_unique<Sim::OfflineAnalytics>(session->folder_, analytics));
  session->ads_ = &session->engine_->AddSystem(
      std::make_unique<Sim::OfflineAds>(session->folder_, Sim::OfflineAdsSettings{}, &session->analytics_->clock()));
  session->web_ = std::make_unique<Sim::OfflineWeb>(session->folder_, session->analytics_->clock(), options.country);
  Platform::HttpClient::SetCurrent(session->web_.get());
  // The ads on screen are part of the UI in every run, so what they cover cannot be pressed.
  std::vector<Platform::ContentError> layoutErrors;
  session->uiReference_ = UiLayout::Load(session->content_, layoutErrors).referenceResolution;
  session->engine_->AddSystem(std::make_unique<Sim::AdOverlay>(*session->ads_, session->uiReference_));
  RegisterGameScene(*session->engine_, session->content_);
  return session;
}

// Splits each entry at its first equals sign, so "A=b=c" sets property "A" to "b=c". Stops at the
// first bad entry, with the earlier ones already applied.
bool GameSession::ApplyExperiments(std::string& error) {
  for (const std::string& experiment : experiments_) {
    std::size_t equals = experiment.find('=');
    if (equals == std::string::npos) {
      error = "--experiment wants PROPERTY=VALUE, got \"" + experiment + "\"";
      return false;
    }
    if (!KorvaneMonetization::EventsTracking::ConductExperiment(experiment.substr(0, equals),
                                                                 experiment.substr(equals + 1), error))
      return false;
  }
  return true;
}

// Only the experiments are put back; values that came from storeValues are gone after this.
void GameSession::ResetStore() {
  store_->DeleteAll();
  std::string error;
  ApplyExperiments(error);  // they were checked when the session opened
}

void GameSession::LoadGameScene() { engine_->LoadScene(GameScene::kBuildIndex); }

// Also runs on a session that Open gave up halfway, where resetting an empty pointer does nothing.
// Each current pointer is cleared before its object dies, and the store closes before its folder
// is deleted.
GameSession::~GameSession() {
  engine_.reset();  // scene objects may still write preferences and make requests as they go
  Platform::HttpClient::SetCurrent(nullptr);
  web_.reset();
  Platform::PreferenceStore::SetCurrent(nullptr);
  store_.reset();
  if (!freshFolder_.empty()) {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor; the
    // folder is then left behind.
    std::filesystem::remove_all(freshFolder_, ec);
  }
}

// Looks the target up on each call, so a caller follows a change of racer or scene.
const Platform::Transform* GameSession::FollowedRacer() {
  return CameraController::inst ? CameraController::inst->target.Get() : nullptr;
}
