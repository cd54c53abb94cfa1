#include "frontend/UiLook.h"

#include <array>
#include <cctype>
#include <utility>

#include "frontend/SceneLook.h"

namespace Frontend {

using Platform::Color;

namespace {

struct FormLook {
  std::string_view name;
  Color color;
};

// One colour per hero form, in the forms' order: its buttons, portraits and its suit material
// (content/materials/<Form>Suit.json), far enough apart that no two forms read alike.
constexpr std::array<FormLook, 14> kForms{{
    {"Boy", {0.55f, 0.55f, 0.60f, 1}},
    {"Spiderman", {0.85f, 0.15f, 0.15f, 1}},
    {"Ironman", {0.75f, 0.45f, 0.05f, 1}},
    {"Aquaman", {0.10f, 0.60f, 0.55f, 1}},
    {"Flash", {0.95f, 0.75f, 0.10f, 1}},
    {"Batman", {0.20f, 0.20f, 0.25f, 1}},
    {"Hulk", {0.38f, 0.55f, 0.10f, 1}},
    {"Superman", {0.15f, 0.30f, 0.85f, 1}},
    {"Wolverine", {0.45f, 0.30f, 0.12f, 1}},
    {"Iceman", {0.55f, 0.80f, 0.95f, 1}},
    {"CaptainAmerica", {0.12f, 0.20f, 0.50f, 1}},
    {"GreenLantern", {0.10f, 0.88f, 0.45f, 1}},
    {"Tornadoman", {0.58f, 0.42f, 0.85f, 1}},
    {"Antman", {0.75f, 0.10f, 0.45f, 1}},
}};

constexpr Color kDark{0.12f, 0.15f, 0.28f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.15f, 1};
constexpr Color kGreen{0.20f, 0.72f, 0.30f, 1};
constexpr Color kGrey{0.45f, 0.47f, 0.52f, 1};
constexpr Color kRed{0.85f, 0.20f, 0.20f, 1};
constexpr Color kBlue{0.20f, 0.45f, 0.90f, 1};
constexpr Color kOrange{0.96f, 0.55f, 0.10f, 1};
constexpr Color kPurple{0.55f, 0.30f, 0.80f, 1};

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// "CaptainAmerica" → "Captain America".
std::string Spaced(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i > 0 && std::isupper(static_cast<unsigned char>(name[i]))) out += ' ';
    out += name[i];
  }
  return out;
}

}  // namespace

std::optional<Color> FormColor(std::string_view form) {
  for (const FormLook& f : kForms)
    if (f.name == form) return f.color;
  return std::nullopt;
}

Look SpriteLook(std::string_view sprite) {
  // Pictures of a form: "<Form>Button", "<Form>Portrait", "<Form>Progression", "<Form>Silhouette",
  // "<Form>Skin<k>".
  for (const FormLook& form : kForms) {
    if (sprite.substr(0, form.name.size()) != form.name) continue;
    std::string_view rest = sprite.substr(form.name.size());
    if (rest == "Button" || rest == "Portrait" || rest == "Progression") return {form.color, Spaced(form.name)};
    // The unfilled share of the progression picture; the name rides on the fill above it.
    if (rest == "Silhouette") return {{0.18f, 0.18f, 0.22f, 1}, ""};
    if (rest.size() == 5 && rest.substr(0, 4) == "Skin" && std::isdigit(static_cast<unsigned char>(rest[4]))) {
      int k = rest[4] - '0';
      // Skins 1 and 2 are tints of the first look, 3 to 5 other models: shown as hue turns.
      return {ShiftHsv(form.color, 55.0f * static_cast<float>(k), 1, 1), std::to_string(k + 1)};
    }
  }
  static const std::pair<std::string_view, Look> kSprites[] = {
      {"Black", {{0, 0, 0, 1}, ""}},
      {"White", {{1, 1, 1, 1}, ""}},
      {"HeroButton", {kDark, ""}},
      {"HeroButtonSelected", {kGold, ""}},
      {"HeroButtonHighlight", {kGold, "", false, true}},
      {"TutorialHand", {{1.0f, 0.85f, 0.70f, 1}, "TAP", true}},
      {"Star", {kGold, "", false, false, false, true}},
      {"StarOutline", {{0.25f, 0.25f, 0.30f, 1}, "", false, false, false, true}},
      {"Badge", {kRed, "!", true}},
      {"PlayerMarker", {kGreen, "", true}},
      {"RivalMarker", {kRed, "", true}},
      {"Warning", {kOrange, "WRONG HERO!"}},
      {"ToggleOn", {kGreen, "ON"}},
      {"ToggleOff", {kGrey, "OFF"}},
      {"ShopTab", {kGrey, ""}},
      {"ShopTabSelected", {kGold, ""}},
      {"CardBackground", {{0.22f, 0.27f, 0.45f, 1}, ""}},
      {"UpgradeCard", {{0.10f, 0.12f, 0.22f, 0.92f}, ""}},
      {"Equipped", {kGreen, "EQUIPPED"}},
      {"SkinHighlight", {kGold, "", false, true}},
      {"Arrow", {kGold, "V"}},  // white marks show on it
      {"MultiplierZone1", {kGrey, "x1"}},
      {"MultiplierZone2", {kBlue, "x2"}},
      {"MultiplierZone3", {kGreen, "x3"}},
      {"MultiplierZone4", {kOrange, "x4"}},
      {"SupermanTimer", {kBlue, "", true}},
      {"LoadingBarBackground", {{0, 0, 0, 0.5f}, ""}},
      {"LoadingBarFill", {kGold, ""}},
      {"SplashScreen", {{0.10f, 0.20f, 0.45f, 1}, "CAPELINE"}},
      {"LoadingScreen", {{0.05f, 0.08f, 0.16f, 1}, "LOADING"}},
  };
  for (const auto& [id, look] : kSprites)
    if (id == sprite) return look;
  return {};
}

std::string CaptionOf(std::string_view name) {
  for (std::string_view suffix : {"Button", "Panel"})
    if (EndsWith(name, suffix) && name.size() > suffix.size()) name.remove_suffix(suffix.size());
  static const std::pair<std::string_view, std::string_view> kWords[] = {
      {"adWatch", "WATCH AD"}, {"purchase", "BUY"}, {"settings", "SETTINGS"}, {"feedback", "MAIL US"},
      {"close", "X"},          {"claim", "CLAIM"},   {"testingGameplay", ""},   {"gameplay", ""},
  };
  for (const auto& [word, caption] : kWords)
    if (word == name) return std::string(caption);
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i > 0 && std::isupper(static_cast<unsigned char>(name[i]))) out += ' ';
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  }
  return out;
}

Look ButtonLook(std::string_view name, std::string_view parentName) {
  if (name == "button" && !parentName.empty()) name = parentName;
  static const std::pair<std::string_view, Color> kColours[] = {
      {"playButton", kOrange},     {"claimButton", kGreen},    {"noThanksButton", kGrey},
      {"retryButton", kOrange},    {"unlockButton", kGreen},   {"unlockNowButton", kBlue},
      {"okButton", kGreen},        {"closeButton", kRed},      {"shopButton", kPurple},
      {"buyButton", kGreen},       {"adWatchButton", kBlue},   {"purchaseButton", kGreen},
      {"freeCashButton", kBlue},   {"supermanButton", kBlue},  {"settingsButton", kGrey},
      {"feedbackButton", kGrey},   {"backButton", kGrey},
  };
  Color colour = kBlue;
  for (const auto& [id, c] : kColours)
    if (id == name) colour = c;
  return {colour, CaptionOf(name)};
}

std::optional<Look> BackdropLook(std::string_view name, std::string_view parentName) {
  if (name == "frame") return Look{{kDark.r, kDark.g, kDark.b, 0.94f}, CaptionOf(parentName), false, false, true};
  return std::nullopt;
}

std::optional<TextLook> LabelLook(std::string_view name) {
  using Platform::TextAnchor;
  // The finishing position is the race's big moment: a large bold number across the top.
  static const std::pair<std::string_view, TextLook> kLabels[] = {
      {"winbarText", {160, TextAnchor::MiddleCenter, true}},  {"levelText", {64, TextAnchor::MiddleCenter, true}},
      {"cashText", {56, TextAnchor::MiddleCenter, true}},     {"adCashText", {72, TextAnchor::MiddleCenter, true}},
      {"priceText", {44, TextAnchor::MiddleCenter, true}},    {"percentage", {72, TextAnchor::MiddleCenter, true}},
      {"versionText", {28, TextAnchor::MiddleCenter, false}}, {"message", {48, TextAnchor::MiddleCenter, false}},
      {"title", {80, TextAnchor::MiddleCenter, true}},        {"caption", {52, TextAnchor::MiddleLeft, true}},
  };
  for (const auto& [id, look] : kLabels)
    if (id == name) return look;
  return std::nullopt;
}

}  // namespace Frontend
