// Races the session's stored level once with a player policy (reaction 0.35 s, seed 7) and
// returns the trace of every frame; the race stops at its end rather than going on to the next.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "app/race/PlayerPolicy.h"
#include "app/race/RaceRunner.h"

namespace TestSupport {

inline std::string TraceOfRace(GameSession& session, const std::string& player, double seconds,
                               Race::RaceResult* result = nullptr) {
  std::string error;
  auto policy = Race::MakePolicy(player, 0.35, 7, error);
  EXPECT_TRUE(policy) << error;
  if (!policy) return {};
  std::ostringstream trace;
  Race::RaceRunner runner(session);
  Race::RaceOptions race;
  race.trace = &trace;
  race.limitSeconds = seconds;
  race.throughToNextLevel = false;
  Race::RaceResult r = runner.Race(*policy, race);
  if (result) *result = r;
  return trace.str();
}

}  // namespace TestSupport
