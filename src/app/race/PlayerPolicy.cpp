#include "app/race/PlayerPolicy.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Race {

namespace {

// Presses the button the tutorial hand points at, `reaction` seconds after it appeared, and
// again each `reaction` seconds while the hand stays on another form (a locked button took
// nothing).
class HintPolicy final : public PlayerPolicy {
 public:
  explicit HintPolicy(double reaction) : reaction_(reaction) {}
  std::optional<int> Decide(const RaceView& view) override {
    // A hand that moves to another button, or goes to -1, restarts the wait. With a reaction of
    // 0.35, a hand first seen at 2.0 is answered on the first frame at or after 2.35.
    if (view.handButton != shownButton_) {
      shownButton_ = view.handButton;
      shownAt_ = view.time;
    }
    if (shownButton_ < 0 || view.time - shownAt_ < reaction_) return std::nullopt;
    auto button = static_cast<std::size_t>(shownButton_);
    // A hand left on the form the racer already has asks nothing.
    if (!view.pressable[button] || view.buttons[button] == view.form) return std::nullopt;
    // Only a press that is sent restarts the wait, so if the hand stays on a closed button, it is
    // pressed on the first frame it opens.
    shownAt_ = view.time;
    return shownButton_;
  }

 private:
  double reaction_;
  int shownButton_ = -1;
  double shownAt_ = 0;
};

// Presses the fastest offered form for the segment ahead when the racer is in another one.
class BestPolicy final : public PlayerPolicy {
 public:
  std::optional<int> Decide(const RaceView& view) override {
    if (!view.speedOf || view.segmentAhead == PlatformType::None) return std::nullopt;
    int best = -1;
    float bestSpeed = 0;
    for (std::size_t i = 0; i < view.buttons.size(); ++i) {
      float speed = view.speedOf(view.buttons[i], view.segmentAhead);
      // Starting from 0 with a strict comparison leaves out forms that cannot move there and gives
      // a tie to the earlier button: speeds 0, 6, 6 pick button 1.
      if (speed > bestSpeed) {
        best = static_cast<int>(i);
        bestSpeed = speed;
      }
    }
    if (best < 0 || view.buttons[static_cast<std::size_t>(best)] == view.form) return std::nullopt;
    // A racer already in an equally fast form keeps it: with those speeds, the form of button 2
    // stays.
    if (view.speedOf(view.form, view.segmentAhead) >= bestSpeed) return std::nullopt;
    // One press per change of mind: a locked button is tried again only after a moment.
    if (!view.pressable[static_cast<std::size_t>(best)] || view.time - lastPress_ < kRetry) return std::nullopt;
    lastPress_ = view.time;
    return best;
  }

 private:
  static constexpr double kRetry = 0.25;
  double lastPress_ = -1;
};

class BoyPolicy final : public PlayerPolicy {
 public:
  std::optional<int> Decide(const RaceView&) override { return std::nullopt; }
};

// Taps a random shown button every half second to three seconds, then keeps the form it took
// it changed to until the racer has crossed the kind of segment that was ahead when it tapped: a
// wall takes its climber the whole climb, and a player who changes form half-way up never gets
// over it. A form that cannot cross is given up once the racer has stood still for a second
// (stopped before the obstacle), and after kMaxHold seconds at most.
class RandomPolicy final : public PlayerPolicy {
 public:
  explicit RandomPolicy(std::uint64_t seed) : random_(seed) {}
  std::optional<int> Decide(const RaceView& view) override {
    if (Holding(view)) return std::nullopt;
    if (view.time < nextTap_ || view.buttons.empty()) return std::nullopt;
    nextTap_ = view.time + std::uniform_real_distribution<double>(0.5, 3.0)(random_);
    auto button = static_cast<std::size_t>(
        std::uniform_int_distribution<std::size_t>(0, view.buttons.size() - 1)(random_));
    if (!view.pressable[button]) return std::nullopt;
    if (view.buttons[button] != view.form) {
      heldFor_ = view.segmentAhead;
      heldSince_ = movedAt_ = view.time;
      movedFrom_ = view.position;
      reached_ = false;
    }
    return static_cast<int>(button);
  }

 private:
  static constexpr double kMaxHold = 8;    // the longest crossing, a climb, takes 6 s
  static constexpr double kStillFor = 1;   // seconds without moving that end a hold
  static constexpr float kMove = 0.25f;    // units that count as moving

  bool Holding(const RaceView& view) {
    if (heldFor_ == PlatformType::None) return false;
    bool on = view.segmentUnder == heldFor_;
    reached_ = reached_ || on;
    if (Platform::Vector3::Distance(view.position, movedFrom_) > kMove) {
      movedFrom_ = view.position;
      movedAt_ = view.time;
    }
    if ((reached_ && !on) || view.time - movedAt_ >= kStillFor || view.time - heldSince_ >= kMaxHold)
      heldFor_ = PlatformType::None;
    return heldFor_ != PlatformType::None;
  }

  std::mt19937_64 random_;
  double nextTap_ = 0.5;
  PlatformType heldFor_ = PlatformType::None;  // the segment kind the form was taken for
  double heldSince_ = 0;
  bool reached_ = false;                       // the racer has been on that kind since
  Platform::Vector3 movedFrom_;                // where the racer last moved from, and when
  double movedAt_ = 0;
};

class TapsPolicy final : public PlayerPolicy {
 public:
  explicit TapsPolicy(std::vector<Tap> taps) : taps_(std::move(taps)) {}
  std::optional<int> Decide(const RaceView& view) override {
    // Relies on the times being in order, as ParseTaps ensures. One tap leaves per call, so two
    // taps at 1.0 go out on successive calls.
    if (next_ >= taps_.size() || view.time < taps_[next_].time) return std::nullopt;
    int button = taps_[next_++].button;
    // next_ has already moved on, so a tap on a button this HUD lacks is dropped and cannot block
    // later ones.
    if (button >= static_cast<int>(view.buttons.size())) return std::nullopt;
    return button;
  }

 private:
  std::vector<Tap> taps_;
  std::size_t next_ = 0;
};

// A line of a taps file as an error message may show it: bytes outside printable ASCII as
// \xNN escapes, and at most 60 of them.
std::string Shown(std::string_view line) {
  constexpr std::size_t kMost = 60;
  std::string out;
  for (char c : line.substr(0, kMost)) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\') {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    }
  }
  if (line.size() > kMost) out += "...";
  return out;
}

}  // namespace

bool ParseTaps(const std::string& text, std::vector<Tap>& taps, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string seconds, button, extra;
    if (!(words >> seconds)) continue;
    Tap tap;
    bool ok = static_cast<bool>(words >> button) && !(words >> extra);
    if (ok) {
      auto [end1, e1] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), tap.time);
      auto [end2, e2] = std::from_chars(button.data(), button.data() + button.size(), tap.button);
      ok = e1 == std::errc() && end1 == seconds.data() + seconds.size() && e2 == std::errc() &&
           end2 == button.data() + button.size() && std::isfinite(tap.time) && tap.time >= 0 && tap.button >= 0 &&
           tap.button < 5 &&
           (taps.empty() || tap.time >= taps.back().time);
    }
    if (!ok) {
      error = "line " + std::to_string(number) + " is not \"SECONDS BUTTON\" (button 0 to 4, times in order): " + Shown(line);
      return false;
    }
    taps.push_back(tap);
  }
  return true;
}

std::unique_ptr<PlayerPolicy> MakePolicy(const std::string& name, double reactionSeconds, std::uint64_t seed,
                                         std::string& error) {
  if (name == "hint") return std::make_unique<HintPolicy>(reactionSeconds);
  if (name == "best") return std::make_unique<BestPolicy>();
  if (name == "boy") return std::make_unique<BoyPolicy>();
  if (name == "random") return std::make_unique<RandomPolicy>(seed);
  if (name.rfind("taps:", 0) == 0) {
    std::string file = name.substr(5);
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    if (!std::filesystem::is_regular_file(file, ec) || !in) {
      error = "cannot read the taps file " + file;
      return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
      error = "cannot read the taps file " + file;
      return nullptr;
    }
    std::vector<Tap> taps;
    if (!ParseTaps(text.str(), taps, error)) {
      error = file + ": " + error;
      return nullptr;
    }
    return std::make_unique<TapsPolicy>(std::move(taps));
  }
  error = "--player is hint, best, boy, random or taps:FILE, not \"" + name + "\"";
  return nullptr;
}

}  // namespace Race
