/*
 * Saves a run as lines of JSON, reads it back with strict checks and plays it again. The first
 * line holds what the session starts from (content version, seed, experiments, stored values),
 * then come the presses in step order and an end line. ReadReplay accepts only a file recorded on
 * the same content, ReplaySessionOptions sets up the session from it, and ReplayRun is then called
 * around each engine step: BeforeStep makes the presses that are due, and AfterStep traces the
 * first race.
 */
#include "app/race/Replay.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <limits>

#include "game/level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiAccess.h"

namespace Race {

namespace {

using Json = nlohmann::ordered_json;  // written in the order the lines are documented

constexpr int kFormat = 1;
constexpr long kMostSteps = 10'000'000;       // 46 hours of frames: more is not a recorded run
constexpr double kFrameSeconds = 1.0 / 60.0;  // the headless driver's frame

// FNV-1a, 64 bits.
void Digest(std::uint64_t& hash, const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    // The cast keeps bytes above 127 from being sign-extended, which would flip the upper bits of
    // the hash too.
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= 1099511628211ull;
  }
}

// A whole number from `low` to `high` (which fit a long), as JSON holds it: signed or not.
bool Integer(const Json& value, long low, long high, long& out) {
  if (!value.is_number_integer()) return false;
  // This has to come before the signed read: 18446744073709551615 would turn into -1 there and
  // pass as a stored value.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) return false;
  auto number = value.get<std::int64_t>();
  if (number < low || number > high) return false;
  out = static_cast<long>(number);
  return true;
}

// The header's fields into `replay`; what is wrong otherwise.
std::string ReadHeader(const Json& header, Replay& replay) {
  if (!header.contains("replay")) return "not a replay's first line (it has no \"replay\")";
  if (header["replay"] != kFormat)
    return fmt::format("a replay of format {}, not {}", header["replay"].dump(), kFormat);
  if (!header.contains("content") || !header["content"].is_string()) return "no \"content\" version";
  replay.content = header["content"];
  // The parser holds whole numbers without a minus sign as unsigned, so this turns away negative
  // seeds and fractions while allowing the full 64 bits.
  if (!header.contains("seed") || !header["seed"].is_number_unsigned()) return "no \"seed\" of a whole number";
  replay.seed = header["seed"].get<std::uint64_t>();
  if (!header.contains("experiments") || !header["experiments"].is_array()) return "no \"experiments\" list";
  for (const Json& e : header["experiments"]) {
    if (!e.is_string()) return "an experiment that is not PROPERTY=VALUE text";
    replay.experiments.push_back(e);
  }
  if (!header.contains("store") || !header["store"].is_object()) return "no \"store\" of stored values";
  for (const auto& [key, value] : header["store"].items()) {
    long number = 0;
    if (value.is_string()) replay.store.emplace_back(key, value.get<std::string>());
    else if (Integer(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number))
      replay.store.emplace_back(key, static_cast<int>(number));
    else return fmt::format("the stored value of \"{}\" is neither a whole number nor text", key);
  }
  return "";
}

}  // namespace

std::string ContentVersion(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec))
    if (it->is_regular_file()) files.push_back(std::filesystem::relative(it->path(), root));
  // Directory order is not specified, so without sorting the same content could give different
  // versions.
  std::sort(files.begin(), files.end());
  std::uint64_t hash = 14695981039346656037ull;
  std::vector<char> bytes;
  for (const auto& file : files) {
    std::string name = file.generic_string();
    // The name's closing zero byte is hashed as a separator: file "a" holding "bc" and file "ab"
    // holding "c" would otherwise feed in the same bytes.
    Digest(hash, name.c_str(), name.size() + 1);
    std::ifstream in(root / file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    Digest(hash, bytes.data(), bytes.size());
  }
  return fmt::format("{:016x}", hash);
}

bool WriteReplay(const std::filesystem::path& file, const Replay& replay, std::string& error) {
  Json header;
  header["replay"] = kFormat;
  header["content"] = replay.content;
  header["seed"] = replay.seed;
  header["experiments"] = replay.experiments;
  // Made an object from the start, so that an empty store is written as {} and not as null, which
  // ReadHeader would refuse.
  Json store = Json::object();
  for (const auto& [key, value] : replay.store) std::visit([&store, &key](const auto& v) { store[key] = v; }, value);
  header["store"] = store;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << header.dump() << '\n';
  for (const RecordedPress& press : replay.presses)
    out << Json{{"step", press.step}, {"press", press.path}}.dump() << '\n';
  out << Json{{"end", replay.end}}.dump() << '\n';
  // A stream's failure sticks, so this one test after the flush covers the opening and all the
  // writes above.
  if (!out.flush()) {
    error = "cannot write the replay " + file.string();
    return false;
  }
  return true;
}

bool ReadReplay(const std::filesystem::path& file, const std::string& contentVersion, Replay& replay,
                std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in || std::filesystem::is_directory(file)) {
    error = "cannot read the replay " + file.string();
    return false;
  }
  // Cleared only once the file is open. A failure further down leaves `replay` partly filled, so
  // it is to be used only after a true return.
  replay = {};
  auto fail = [&](long line, const std::string& what) {
    error = fmt::format("the replay {} is not one this game can play: line {}: {}", file.string(), line, what);
    return false;
  };
  std::string text;
  long line = 0;
  bool ended = false;
  while (std::getline(in, text)) {
    ++line;
    // Blank lines are skipped but still counted, so the line numbers in errors match the file. A
    // carriage return at the end of other lines is white space to the JSON parser.
    if (text.empty() || text == "\r") continue;
    if (ended) return fail(line, "a line after the end");
    // With exceptions off, bad text yields a discarded value, which the next line turns into an
    // ordinary error.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail(line, "not a JSON object");
    if (line == 1) {
      if (std::string what = ReadHeader(json, replay); !what.empty()) return fail(line, what);
      if (replay.content != contentVersion) {
        error = fmt::format("the replay {} was recorded on other content (version {}) than this game's ({})",
                            file.string(), replay.content, contentVersion);
        return false;
      }
      continue;
    }
    long step = 0;
    // Steps may repeat but not go back: after a press at step 40, another at 40 is accepted and
    // one at 39 refused. BeforeStep depends on this order, as it walks the presses with a single
    // index.
    long last = replay.presses.empty() ? 0 : replay.presses.back().step;
    if (json.size() == 2 && json.contains("step") && json.contains("press")) {
      if (!Integer(json["step"], last, kMostSteps, step))
        return fail(
            line, fmt::format("a step that is not a whole number from {} (the last press's) to {}", last, kMostSteps));
      if (!json["press"].is_string() || json["press"].get<std::string>().empty())
        return fail(line, "a press of no UI path");
      replay.presses.push_back({step, json["press"]});
    } else if (json.size() == 1 && json.contains("end")) {
      if (!Integer(json["end"], last, kMostSteps, step))
        return fail(
            line, fmt::format("an end that is not a whole number from {} (the last press's) to {}", last, kMostSteps));
      replay.end = step;
      ended = true;
    } else if (line > 1) {
      return fail(line, "neither a press ({\"step\":N,\"press\":PATH}) nor the end ({\"end\":N})");
    }
  }
  if (line == 0) return fail(1, "an empty file");
  // The end line is written last, so its absence reveals a file that would otherwise play as a
  // shorter run.
  if (!ended) return fail(line, "no end line after it: the replay was cut short");
  return true;
}

// Everything the run starts from is taken from the replay, so that the same presses meet the same
// game.
SessionOptions ReplaySessionOptions(const Replay& replay) {
  SessionOptions options;
  options.fresh = true;
  options.seed = replay.seed;
  options.experiments = replay.experiments;
  options.storeValues = replay.store;
  return options;
}

bool ReplayRun::BeforeStep() {
  long frame = Platform::Engine::Current().time().frameCount;
  // Presses due at this frame are made in file order before the step, several in one frame if need
  // be. One that does not take stops the replay, since recorded presses all did.
  for (; next_ < replay_.presses.size() && replay_.presses[next_].step <= frame; ++next_) {
    const RecordedPress& press = replay_.presses[next_];
    if (!Platform::UiAccess::Press(press.path)) {
      problem_ = fmt::format("the replay went out of step with the game: at step {} the button at \"{}\" took no press",
                             frame, press.path);
      return false;
    }
  }
  // Tested after the presses, so a press at the end step itself is still made.
  if (frame >= replay_.end) return false;
  // The trace covers the first race from its start to the frame that ends it, as the race
  // runner's does.
  racing_ = !raceEnded_ && LevelManager::instance && LevelManager::instance->currentLevelState == LevelState::InPlay;
  return true;
}

void ReplayRun::AfterStep() {
  // `racing_` was set before the step, so the frame in which the race ends is still counted and
  // traced.
  if (!racing_) return;
  ++frame_;
  // Time is summed frame by frame as in RunRace, not multiplied out, so rounding gives the same
  // digits in the trace.
  time_ += kFrameSeconds;
  if (trace_) TraceFrame(*trace_, frame_, time_, racers_);
  LevelState state = LevelManager::instance ? LevelManager::instance->currentLevelState : LevelState::ToBeStart;
  if (state == LevelState::Passed || state == LevelState::Failed) {
    // This stays set, so a later race in the same replay is played but not traced.
    raceEnded_ = true;
    passed_ = state == LevelState::Passed;
  }
}

}  // namespace Race
