/*
 * Takes the game scene through one race for each call of Race: ReachMenu loads the scene and waits
 * for the play button, RunRace presses it and steps frames until the level passes, fails or runs
 * out of time, and AfterRace works the panels until another level builder appears. In each race
 * frame the policy is shown a fresh RaceView and may tap before the driver steps; the racers are
 * read afterwards. The stages fill one shared RaceResult, and they must run in this order because
 * RunRace uses the scene's singletons that ReachMenu has checked.
 */
#include "app/race/RaceRunner.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <ostream>

#include "app/GameSession.h"
#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/racers/EnemyAIManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/ArrowMultiplier.h"
#include "game/ui/UIManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Prefab.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiAccess.h"
#include "platform/ui/UiQuery.h"
#include "sim/OfflineAnalytics.h"

namespace Race {

namespace {

using AddOns::Prefs;
using TX::Structure::SuperHeroController;

constexpr double kMenuWait = 30;      // seconds for the splash to give way to the main menu
constexpr double kAfterRaceWait = 90; // seconds for the panels to lead to the reload
constexpr std::string_view kPlayButton = "ui/mainPanel/playButton";

// Collects the error lines while it lives and passes the lines on to stderr as the log would.
class LogWatch {
 public:
  // The sink keeps references to `errors` and to this object, so the list has to outlive the
  // watch. In Race the result is declared first and is therefore destroyed last.
  explicit LogWatch(std::vector<std::string>& errors)
      : previous_(Platform::Log::SetSink([&errors, this](const Platform::LogLine& line) {
          if (line.level == Platform::LogLevel::Error) errors.push_back(line.text);
          if (previous_) previous_(line);
          else if (line.level != Platform::LogLevel::Info) fmt::print(stderr, "{}\n", line.text);
        })) {}
  // Watches have to end in the reverse order of their making, since each puts back the sink it
  // found.
  ~LogWatch() { Platform::Log::SetSink(previous_); }
  // A copy would restore the sink a second time, while the installed lambda still pointed at the
  // first object.
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

 private:
  Platform::Log::Sink previous_;
};

constexpr std::string_view kTestingHud = "ui/testingGameplayPanel";
constexpr std::string_view kUsualHud = "ui/gameplayPanel";

std::string ButtonPath(std::string_view hud, int i) { return fmt::format("{}/button[{}]", hud, i); }

// One HUD's hero buttons and their tutorial hands, found by path when first asked for and
// again only once gone (a reload builds a new HUD): the player polls them every frame.
class HudButtons {
 public:
  explicit HudButtons(std::string_view hud) : hud_(hud) {}

  std::string Path(int i) const { return ButtonPath(hud_, i); }

  // Shown and taking input, as Platform::UiAccess::Interactable answers for the button's path.
  bool Pressable(int i) {
    Slot& slot = At(i);
    // An empty reference means either not looked up yet or gone with its scene, so this one test
    // covers the first use and the use after a reload.
    if (!slot.button) slot.button = Platform::UiQuery::Find<Platform::Button>(Path(i));
    if (!slot.button) return Platform::UiAccess::Interactable(Path(i));  // not a button: whatever the path holds
    return slot.button->IsInteractable();
  }

  // The button's tutorial hand shows, as Platform::UiAccess::Visible answers for its path.
  bool HandShown(int i) {
    Slot& slot = At(i);
    if (!slot.hand) slot.hand = Platform::UiQuery::Find(Path(i) + "/tutorialHand");
    // Without a hand object the answer is false, and the search is made again at the next call.
    return slot.hand && slot.hand->activeInHierarchy();
  }

 private:
  struct Slot {
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::GameObject> hand;
  };
  Slot& At(int i) {
    auto index = static_cast<std::size_t>(i);
    // Slots are made on demand. Growing may move them, so a reference from At holds only until a
    // call with a higher index; the callers here use it for their own index and drop it.
    if (slots_.size() <= index) slots_.resize(index + 1);
    return slots_[index];
  }

  std::string_view hud_;
  std::vector<Slot> slots_;
};

// The race HUD in use: the testing one while it shows, the usual one otherwise.
class Hud {
 public:
  HudButtons& Shown() {
    // While the testing panel does not exist this searches again at each call and the usual HUD is
    // used. Both HUDs keep their own button slots, so a switch between them loses nothing.
    if (!testingPanel_) testingPanel_ = Platform::UiQuery::Find(kTestingHud);
    return testingPanel_ && testingPanel_->activeInHierarchy() ? testing_ : usual_;
  }

 private:
  Platform::Ref<Platform::GameObject> testingPanel_;
  HudButtons testing_{kTestingHud};
  HudButtons usual_{kUsualHud};
};

// The player's speeds of one race (upgrade levels do not change during a race), read once each.
class SpeedTable {
 public:
  float operator()(SuperHeroType form, PlatformType kind) {
    auto key = std::make_pair(form, kind);
    auto it = speeds_.find(key);
    if (it != speeds_.end()) return it->second;
    // Without a game manager the speed is 0, and that 0 is remembered like a real value for the
    // rest of the table's life. RunRace makes a new table for each race, so changed upgrades are
    // seen by the next one.
    float speed = GameManager::Instance
                      ? GameManager::Instance->superHeroesData.GetCurrentSuperHeroStats(form).PlatformSpeed(kind)
                      : 0;
    speeds_.emplace(key, speed);
    return speed;
  }

 private:
  std::map<std::pair<SuperHeroType, PlatformType>, float> speeds_;
};

// Fills `view` with what the player sees this frame; its lists keep their storage from frame
// to frame, and its speed lookup is set once.
void See(const SuperHeroController& player, double time, HudButtons& hud, RaceView& view) {
  view.time = time;
  // The index of a form in this list is also the index of its HUD button, which is how a policy's
  // tap becomes a path.
  view.buttons = player.availableSuperHeroes;
  view.form = player._currentSuperHeroType;
  // With no segment in front, the one underfoot stands in, so `segmentAhead` is None only when
  // both are.
  view.segmentAhead = player.currentFrontPlatform.platformType != PlatformType::None
                          ? player.currentFrontPlatform.platformType
                          : player.currentPlatform.platformType;
  view.segmentUnder = player.currentPlatform.platformType;
  view.position = player.transform().position();
  view.pressable.clear();
  // -1 means that no hand shows. When several do, the lowest index wins, and the later buttons are
  // not asked.
  view.handButton = -1;
  for (int i = 0; i < static_cast<int>(view.buttons.size()); ++i) {
    view.pressable.push_back(hud.Pressable(i));
    if (view.handButton < 0 && hud.HandShown(i)) view.handButton = i;
  }
}

// JSON has no NaN or infinity, so those become null and the trace line stays parseable; 1.5 is
// written as 1.5000.
std::string Number(float v) { return std::isfinite(v) ? fmt::format("{:.4f}", v) : "null"; }

// Writes one complete JSON object and its newline. The fixed number of decimals and the fixed
// field order are what let two equal runs be compared byte by byte.
void WriteTraceLine(std::ostream& out, long frame, double time, const std::vector<SuperHeroController*>& racers) {
  out << fmt::format(R"({{"frame":{},"time":{:.4f},"racers":[)", frame, time);
  bool first = true;
  for (SuperHeroController* racer : racers) {
    Platform::Vector3 p = racer->transform().position();
    out << fmt::format(R"({}{{"racer":"{}","x":{},"y":{},"z":{},"speed":{},"form":"{}","segment":"{}"}})",
                       first ? "" : ",", racer->isPlayer ? "player" : racer->gameObject().name(), Number(p.x),
                       Number(p.y), Number(p.z), Number(racer->speed), EnumName(racer->_currentSuperHeroType),
                       EnumName(racer->currentPlatform.platformType));
    first = false;
  }
  out << "]}\n";
}

// The level-complete panel's advertised reward is the arrow's highest multiple.
bool ArrowAtBest() {
  const UIManager* ui = UIManager::Instance;
  std::optional<std::string> shown = Platform::UiAccess::ReadText("ui/levelCompletePanel/frame/adCashText");
  // The comparison is of text: with a top multiple of 5 and a reward of 100, only "500" counts. A
  // missing panel text or UI manager means not yet.
  return ui && shown && *shown == std::to_string(ArrowMultiplier::MultiplierAt(0) * ui->levelCompleteReward);
}

// A progress line at `time`, formatted only when there is somewhere to print it.
template <class... Args>
void Say(std::ostream* out, double time, fmt::format_string<Args...> line, Args&&... args) {
  if (out) *out << fmt::format("  {:7.2f} s  ", time) << fmt::format(line, std::forward<Args>(args)...) << '\n';
}

bool Finite(Platform::Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

RaceRunner::RaceRunner(GameSession& session) : session_(session), driver_(session.engine()) {}

RaceResult RaceRunner::Race(PlayerPolicy& player, const RaceOptions& options) {
  RaceResult result;
  LogWatch watch(result.errorLines);
  long eventsBefore = EventsSent();
  if (!ReachMenu(result)) return result;
  // Cash is read only once the menu is reached, so coins credited on the way there are not counted
  // as earned. The event count above is taken earlier and so includes the events of the scene
  // load.
  int cashBefore = Prefs::UserCash();
  RunRace(player, options, result);
  // A timed-out race is still in play, so there is no end panel to work through.
  if (options.throughToNextLevel && result.outcome != Outcome::TimedOut) AfterRace(options, result);
  result.coinsEarned = Prefs::UserCash() - cashBefore;
  result.eventsSent = EventsSent() - eventsBefore;
  // An earlier problem is kept, as it tells where the flow stopped; a failed save is reported only
  // when nothing else went wrong.
  if (result.problem.empty() && !session_.saveFailure().empty()) result.problem = session_.saveFailure();
  return result;
}

bool RaceRunner::ReachMenu(RaceResult& result) {
  // After a race taken through to the next level the scene has already reloaded itself, so later
  // calls go straight to waiting for the menu. LoadAgain clears the flag to force a load.
  if (!loaded_) {
    session_.LoadGameScene();
    loaded_ = true;
  }
  // As a player does: wait until the splash, the loading screen or an ad no longer covers it.
  if (!driver_.RunUntil([] { return Platform::UiAccess::Reachable(kPlayButton); }, kMenuWait)) {
    result.problem = "the main menu's play button never became pressable";
    return false;
  }
  LevelMakerManager* builder = LevelMakerManager::instance;
  // RunRace dereferences the player racer and the level run without testing them, so it may only
  // follow a true return from here.
  if (!builder || !SuperHeroController::PlayerController || !LevelManager::instance) {
    result.problem = "the game scene has no level builder, level run or player racer";
    return false;
  }
  result.level = builder->currentLevelIndex;
  result.list = ListInUse();
  result.forms = builder->GetCurrentLevel().superHeroes;
  result.segments = builder->GetCurrentLevel().platforms.size();
  return true;
}

void RaceRunner::RunRace(PlayerPolicy& player, const RaceOptions& options, RaceResult& result) {
  if (!Press(kPlayButton, result)) {
    result.problem = "the main menu's play button took no press";
    return;
  }
  if (options.onStart) options.onStart();
  // These references are held for the whole loop, which relies on the scene staying loaded until
  // the race is over.
  SuperHeroController& racer = *SuperHeroController::PlayerController;
  LevelManager& level = *LevelManager::instance;
  double time = 0;
  PlatformType segment = PlatformType::None;
  SuperHeroType form = racer._currentSuperHeroType;
  SpeedTable speeds;
  Hud hud;
  RaceView view;
  // The lookup refers to the local table, so a policy must not keep it beyond this race.
  view.speedOf = [&speeds](SuperHeroType f, PlatformType kind) { return speeds(f, kind); };
  std::vector<SuperHeroController*> racers;
  Say(options.progress, time, "start as {}", EnumName(form));
  // The level's state is tested before the time limit, so a race that ends in the very frame that
  // reaches the limit still counts as finished or failed.
  while (level.currentLevelState != LevelState::Passed && level.currentLevelState != LevelState::Failed) {
    if (time >= options.limitSeconds) {
      result.outcome = Outcome::TimedOut;
      result.raceTime = time;
      return;
    }
    See(racer, time, hud.Shown(), view);
    // The tap is made before the step, so the coming frame already sees it. Only a press that took
    // is listed, with the race time before that step: a tap ahead of the first frame has time 0.
    if (std::optional<int> tap = player.Decide(view)) {
      if (Press(hud.Shown().Path(*tap), result)) result.taps.push_back({time, *tap});
    }
    driver_.Step();
    time += driver_.frameLength();
    // The frame number runs on from race to race of the same runner, while `time` starts again at
    // 0.
    ++frame_;
    Racers(racers);
    result.racers = racers.size();
    if (options.trace) WriteTraceLine(*options.trace, frame_, time, racers);
    if (options.onFrame) options.onFrame(time, racers);
    // Once false this stays false, so a single bad position in a single frame marks the whole
    // race.
    for (SuperHeroController* r : racers) result.finite = result.finite && Finite(r->transform().position());

    // The whole frame is credited to the form held after the step. At 60 frames a second, 10
    // frames as Boy, 5 as Spiderman and 5 more as Boy give Boy 0.25 s and Spiderman 0.08 s, still
    // in that order. On returning to Boy the last entry is Spiderman's, so the search finds Boy's
    // entry and adds to it.
    double slice = driver_.frameLength();
    if (result.formTimes.empty() || result.formTimes.back().form != racer._currentSuperHeroType) {
      auto same = std::find_if(result.formTimes.begin(), result.formTimes.end(),
                               [&](const FormTime& t) { return t.form == racer._currentSuperHeroType; });
      if (same == result.formTimes.end()) result.formTimes.push_back({racer._currentSuperHeroType, slice});
      else same->seconds += slice;
    } else {
      result.formTimes.back().seconds += slice;
    }
    if (racer._currentSuperHeroType != form) {
      form = racer._currentSuperHeroType;
      Say(options.progress, time, "form {}", EnumName(form));
    }
    if (racer.currentPlatform.platformType != segment) {
      segment = racer.currentPlatform.platformType;
      Say(options.progress, time, "segment {}", EnumName(segment));
    }
  }
  result.raceTime = time;
  if (level.currentLevelState == LevelState::Failed) {
    result.outcome = Outcome::Failed;
    Say(options.progress, time, "failed");
    return;
  }
  result.outcome = Outcome::Finished;
  result.winText = Platform::UiAccess::ReadText("ui/winbarText").value_or("");
  // stoi reads the leading digits, so "2nd" gives 2. Text that does not start with a number throws
  // and gives position 0, and the progress line then prints the text as it stands.
  try {
    result.position = std::stoi(result.winText);
  } catch (const std::exception&) {
    result.position = 0;
  }
  Say(options.progress, time, "finished {}", result.position > 0 ? Ordinal(result.position) : result.winText);
}

void RaceRunner::AfterRace(const RaceOptions& options, RaceResult& result) {
  LevelMakerManager* builder = LevelMakerManager::instance;
  bool claimTried = false, declined = false;
  // The condition both checks and acts: each poll makes at most one press that takes, then lets
  // the game go on, since a press may change which panel is open.
  bool reloaded = driver_.RunUntil(
      [&] {
        // Another builder instance, or none, shows that the old scene is gone. The old pointer is
        // only compared, not followed.
        if (LevelMakerManager::instance != builder) return true;
        if (result.outcome == Outcome::Failed) {
          Press("ui/levelFailPanel/frame/retryButton", result);
          return false;
        }
        // The progression panel's buttons are tried first, and the claim is considered only in a
        // poll where none of them takes a press.
        for (const char* button : {"ui/progressionPanel/frame/okButton", "ui/progressionPanel/frame/unlockButton",
                                   "ui/progressionPanel/frame/noThanksButton"})
          if (Press(button, result)) return false;
        // The flag is set only by a press that took, so a claim button that is not ready is tried
        // again when the arrow is next at its best.
        if (!claimTried) {
          // As a player does: claim when the sweeping arrow offers the most.
          if (ArrowAtBest()) claimTried = Press("ui/levelCompletePanel/frame/claimButton", result);
        } else if (!declined && UIManager::Instance && !UIManager::Instance->stopArrowMovement) {
          // The ad was refused (the arrow sweeps again): take the plain reward.
          declined = Press("ui/levelCompletePanel/frame/noThanksButton", result);
        }
        return false;
      },
      kAfterRaceWait);
  if (!reloaded) {
    result.problem = "the panels after the race never led to the next level";
    return;
  }
  driver_.Step();  // the new scene's first frame
  // A claim that was later declined took the plain reward, so it does not count as claimed with an
  // ad.
  result.claimedWithAd = result.outcome == Outcome::Finished && claimTried && !declined;
  if (LevelMakerManager::instance) result.nextLevel = LevelMakerManager::instance->currentLevelIndex;
  if (options.progress)
    *options.progress << fmt::format("  reloaded: level {} on the menu\n", result.nextLevel);
}

bool RaceRunner::Press(std::string_view path, RaceResult& result) {
  // Only presses that took are recorded, so a replay may treat a press that fails as a divergence.
  // The frame count is that of the engine before its next step, the same moment at which
  // ReplayRun::BeforeStep compares it.
  if (!Platform::UiAccess::Press(path)) return false;
  result.presses.push_back({session_.engine().time().frameCount, std::string(path)});
  return true;
}

// A running total since the journals began; Race subtracts two readings to get the events of one
// race.
long RaceRunner::EventsSent() const {
  Sim::OfflineAnalytics& a = session_.analytics();
  return a.gameAnalytics().journal().Count("event") + a.gameAnalytics().journal().Count("progression") +
         a.appAnalytics().journal().Count("event") + a.attribution().journal().Count("event");
}

void Racers(std::vector<SuperHeroController*>& racers) {
  // This replaces the old contents but keeps the storage. The first entry is the player's racer
  // even if it is null, so callers check for it beforehand, as TraceFrame and ReachMenu do.
  racers.assign(1, SuperHeroController::PlayerController);
  if (LevelMakerManager::instance && LevelMakerManager::instance->aIManager)
    for (const auto& r : LevelMakerManager::instance->aIManager->EnemyAiControllers)
      if (r) racers.push_back(r.Get());
}

void TraceFrame(std::ostream& out, long frame, double time, std::vector<SuperHeroController*>& scratch) {
  if (!SuperHeroController::PlayerController) return;
  Racers(scratch);
  WriteTraceLine(out, frame, time, scratch);
}

std::string Ordinal(int position) {
  switch (position) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return std::to_string(position) + "th";
  }
}

std::string_view OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Finished: return "finished";
    case Outcome::Failed: return "failed";
    case Outcome::TimedOut: return "timed out";
    case Outcome::NotStarted: return "not started";
  }
  return "";
}

std::string ListInUse() {
  // The faster-unlock experiment takes precedence: with it at 1, 2 or 3 the short-levels
  // experiment has no say.
  switch (Prefs::ABTest_Faster_Unlock_Progression()) {
    case 1: return "faster1";
    case 2: return "faster2";
    case 3: return "faster3";
    default: return Prefs::ABTest_Short_Levels() ? "short" : "main";
  }
}

LevelList ReadLevelList(GameSession& session) {
  LevelList list;
  const Platform::Prefab* prefab = session.content().GetPrefab("LevelMaker");
  // Without the prefab the list comes back empty, which is the caller's only sign of it.
  if (!prefab) return list;
  // Read under a switched-off holder, so that the builder does not wake and build.
  Platform::GameObject* holder = session.engine().CreateObject("LevelListReader");
  holder->SetActive(false);
  Platform::GameObject* object = prefab->Instantiate(&holder->transform());
  auto* builder = object ? object->GetComponent<LevelMakerManager>() : nullptr;
  if (builder) {
    list.levels = builder->ListOfExperiments();
    for (const Platform::Prefab* t : builder->segmentTemplates)
      if (t) list.templates.push_back(t->name());
  }
  // The instance hangs under the holder, so destroying the holder removes both, also when no
  // builder was found on it.
  Platform::Destroy(holder);
  return list;
}

// The three values have to agree: for level 5 the user level and the playing index become 5 and
// the last completed one 4.
void StoreProgress(int level) {
  Prefs::SetUserLev(level);
  Prefs::SetCurrentLevelIndexPlaying(level);
  Prefs::SetPreviousLevelIndexCompleted(level - 1);
}

}  // namespace Race
