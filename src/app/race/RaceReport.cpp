/*
 * Turns a RaceResult into text and changes nothing: ResultBlock lays out the labelled lines and
 * takes the per-form times from FormTimes.
 */
#include "app/race/RaceReport.h"

#include <fmt/format.h>

namespace Race {

std::string FormTimes(const RaceResult& result) {
  std::string text;
  for (const FormTime& t : result.formTimes)
    text += fmt::format("{}{} {:.1f} s", text.empty() ? "" : ", ", EnumName(t.form), t.seconds);
  return text;
}

// The level and race lines are always printed, while the next level and the error count appear
// only when there is one to show. The position and the race screen's text are given for a finished
// race alone; other outcomes print just their name.
std::string ResultBlock(const RaceResult& result) {
  std::string forms;
  for (SuperHeroType f : result.forms) forms += (forms.empty() ? "" : ", ") + std::string(EnumName(f));
  std::string outcome;
  if (result.outcome == Outcome::Finished)
    outcome = fmt::format("finished {} of {} (the race screen shows \"{}\")", Ordinal(result.position), result.racers,
                          result.winText);
  else outcome = std::string(OutcomeName(result.outcome));
  // The sign is always written: 120 gives "+120", 0 gives "+0" and -30 gives "-30".
  std::string coins = fmt::format("{:+d}", result.coinsEarned);
  if (result.claimedWithAd) coins += " (claimed with a rewarded ad)";
  std::string block = "Result\n";
  block += fmt::format("  level        {} of the {} list, {} segments, forms {}\n", result.level, result.list,
                       result.segments, forms);
  block += fmt::format("  result       {}\n", outcome);
  block += fmt::format("  race time    {:.2f} s\n", result.raceTime);
  block += fmt::format("  forms used   {}\n", FormTimes(result));
  block += fmt::format("  taps         {}\n", result.taps.size());
  block += fmt::format("  coins        {}\n", coins);
  block += fmt::format("  events sent  {}\n", result.eventsSent);
  if (result.nextLevel > 0) block += fmt::format("  next level   {}\n", result.nextLevel);
  if (!result.errorLines.empty()) block += fmt::format("  error lines  {}\n", result.errorLines.size());
  return block;
}

}  // namespace Race
