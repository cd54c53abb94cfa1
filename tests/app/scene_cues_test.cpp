// What the window is told of a race beyond its scene data: every racer each frame, and a burst
// when a racer takes a new form, an obstacle breaks or a steel gate is hit, in the colours that
// tell them apart. Reading them leaves the race as it is: its trace stays byte for byte.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/play/SceneCueSource.h"
#include "game/data/Prefs.h"
#include "support/TraceOfRace.h"

namespace {

// Asks the cue source once a frame, at the end of it, as the window's drawing does.
struct CueWatch final : Platform::EngineSystem {
  explicit CueWatch(Platform::Engine& engine) : source(engine) {}
  void EndOfFrame() override {
    Frontend::SceneCues cues;
    source(cues);
    mostRacers = std::max(mostRacers, cues.racers.size());
    bursts.insert(bursts.end(), cues.bursts.begin(), cues.bursts.end());
  }
  SceneCueSource source;
  std::size_t mostRacers = 0;
  std::vector<Frontend::SceneBurst> bursts;
};

struct Watched {
  std::string trace;
  std::size_t mostRacers = 0;
  std::vector<Frontend::SceneBurst> bursts;
};

// Level `index` of the main list raced by the hint player for `seconds`.
Watched Race(int index, double seconds, bool watch) {
  SessionOptions options;
  options.fresh = true;
  options.seed = 1;
  std::string error;
  Watched w;
  auto session = GameSession::Open(options, error);  // one session at a time: the game's services are global
  EXPECT_TRUE(session) << error;
  if (!session) return w;
  AddOns::Prefs::SetCurrentLevelIndexPlaying(index);
  AddOns::Prefs::SetPreviousLevelIndexCompleted(index - 1);
  CueWatch* cues = nullptr;
  if (watch) {
    auto system = std::make_unique<CueWatch>(session->engine());
    cues = system.get();
    session->engine().AddSystem(std::move(system));
  }
  w.trace = TestSupport::TraceOfRace(*session, "hint", seconds);
  if (cues) w.mostRacers = cues->mostRacers, w.bursts = cues->bursts;
  return w;
}

bool Same(Platform::Color a, Platform::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.01f;
}

TEST(SceneCues, FormChangesSmashesAndGatesFlashAndTheRaceStaysTheSame) {
  const Platform::Color smash{1.0f, 0.62f, 0.18f, 1}, steel{0.70f, 0.85f, 1.0f, 1};
  struct Case {
    int level;
    double seconds;
    bool wantsBreak;  // an obstacle or a gate gives way on this course
  } cases[] = {
      {1, 14, false},  // Boy and Spiderman: a form change
      {31, 14, true},  // a steel gate and burning rubble early on
  };
  for (const Case& c : cases) {
    Watched watched = Race(c.level, c.seconds, true);
    Watched plain = Race(c.level, c.seconds, false);
    ASSERT_FALSE(plain.trace.empty()) << c.level;
    EXPECT_TRUE(watched.trace == plain.trace) << "level " << c.level << ": reading the cues changed the race";
    EXPECT_EQ(watched.mostRacers, 4u) << c.level;
    int forms = 0, breaks = 0;
    for (const Frontend::SceneBurst& b : watched.bursts) {
      if (Same(b.color, smash) || Same(b.color, steel)) ++breaks;
      else ++forms;
      EXPECT_GT(b.size, 0) << c.level;
    }
    EXPECT_GT(forms, 0) << "level " << c.level << ": no form change flashed";
    EXPECT_EQ(breaks > 0, c.wantsBreak) << "level " << c.level << ": " << breaks << " breaks";
  }
}

}  // namespace
