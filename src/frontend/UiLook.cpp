/*
 * Maps names to looks through fixed tables: sprite ids, button names, label names and the few
 * objects that get a backdrop. A sprite id is first tried as a form name plus a suffix, then
 * looked up whole; a button or panel name is also turned into its caption by CaptionOf. The looks
 * are returned by value and the tables never change after they are built, so the functions keep no
 * state between calls and may be called in any order.
 */
#include "frontend/UiLook.h"

#include <array>
#include <cctype>
#include <utility>

#include "frontend/SceneLook.h"

namespace Frontend {

using Platform::Color;

namespace {

// One row of kForms. The name serves as the prefix of the form's sprite ids, as the file name
// under "forms/" and, spaced out, as the mark.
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
  // The length test comes first because the subtraction would wrap round for a string shorter than
  // the ending.
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// "CaptainAmerica" → "Captain America".
std::string Spaced(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The first letter gets no space before it, or "Boy" would become " Boy". The cast keeps
    // isupper defined for bytes above 127.
    if (i > 0 && std::isupper(static_cast<unsigned char>(name[i]))) out += ' ';
    out += name[i];
  }
  return out;
}

// The base the other looks start from: only colour and mark are set, the rest keeps the defaults
// of Look, so there is no picture and the shape is a filled rectangle.
Look Plain(Color colour, std::string mark = {}) {
  Look look;
  look.color = colour;
  look.mark = std::move(mark);
  return look;
}

}  // namespace

std::optional<Color> FormColor(std::string_view form) {
  // The match is exact and case sensitive, so "flash" finds nothing.
  for (const FormLook& f : kForms)
    if (f.name == form) return f.color;
  return std::nullopt;
}

Look SpriteLook(std::string_view sprite) {
  // Pictures of a form: "<Form>Button", "<Form>Portrait", "<Form>Progression", "<Form>Silhouette",
  // "<Form>Skin<k>", all its emblem on a tile of its colour.
  for (const FormLook& form : kForms) {
    // No form name is the beginning of another, so at most one row passes this test. A matching
    // prefix with an unknown ending goes on through the loop and reaches the table of whole ids
    // below.
    if (sprite.substr(0, form.name.size()) != form.name) continue;
    std::string_view rest = sprite.substr(form.name.size());
    // "FlashSkin2" starts here as the Flash colour, the mark "Flash" and the picture
    // "forms/Flash"; the suffix tests below change only what differs.
    Look look = Plain(form.color, Spaced(form.name));
    look.art = "forms/" + std::string(form.name);
    if (rest == "Button" || rest == "Portrait") return look;
    if (rest == "Progression") {
      look.markOverArt = look.markBelow = true;  // the panel names the hero it unlocks
      return look;
    }
    // The unfilled share of the progression picture: the same picture in shadow.
    if (rest == "Silhouette") {
      // The picture is darkened by the tint, which is multiplied over it. The colour is changed
      // too, as it paints the currentColor parts and the plain shape used when there is no
      // picture.
      look.artTint = {0.16f, 0.17f, 0.22f, 1};
      look.color = {0.18f, 0.18f, 0.22f, 1};
      look.mark.clear();
      return look;
    }
    // Exactly one digit is accepted, so "Skin" and "Skin12" fall through. The size is tested
    // first, which keeps the read of rest[4] in range.
    if (rest.size() == 5 && rest.substr(0, 4) == "Skin" && std::isdigit(static_cast<unsigned char>(rest[4]))) {
      // For "FlashSkin3" k is 3: the hue turns by 165 degrees and the mark becomes "4".
      int k = rest[4] - '0';
      // Skins 1 and 2 are tints of the first look, 3 to 5 other models: shown as hue turns.
      look.color = ShiftHsv(form.color, 55.0f * static_cast<float>(k), 1, 1);
      look.mark = std::to_string(k + 1);  // the picture tells the skins apart by colour; the plain shape by number
      return look;
    }
  }
  // A look with a picture. The mark given here appears only if the picture fails, unless
  // markOverArt is set.
  auto drawn = [](Color colour, std::string art, std::string mark = {}, bool markOverArt = false) {
    Look look = Plain(colour, std::move(mark));
    look.art = std::move(art);
    look.markOverArt = markOverArt;
    return look;
  };
  // This and the three lambdas after it take a finished look by value and switch on one flag, so
  // they can wrap `drawn` in the table below.
  auto round = [](Look look) {
    look.round = true;
    return look;
  };
  auto star = [](Look look) {
    look.star = true;
    return look;
  };
  auto outline = [](Look look) {
    look.outline = true;
    return look;
  };
  // The loading bars' fill slides in from the left of its bar, shown only over the bar.
  auto within = [](Look look) {
    look.withinParent = true;
    return look;
  };
  // Built once, on the first call that gets this far, and shared by later calls; entries are
  // copied out and must stay unmodified. Two ids may share one picture and differ in colour alone,
  // as "HeroButton" and "HeroButtonSelected" do.
  static const std::pair<std::string_view, Look> kSprites[] = {
      {"Black", Plain({0, 0, 0, 1})},
      {"White", Plain({1, 1, 1, 1})},
      {"HeroButton", drawn(kDark, "HeroButton")},
      {"HeroButtonSelected", drawn(kGold, "HeroButton")},
      {"HeroButtonHighlight", outline(drawn(kGold, "HeroButtonHighlight"))},
      {"TutorialHand", round(drawn({1.0f, 0.85f, 0.70f, 1}, "TutorialHand", "TAP"))},
      {"Star", star(drawn(kGold, "Star"))},
      {"StarOutline", star(drawn({0.25f, 0.25f, 0.30f, 1}, "StarOutline"))},
      {"Badge", round(drawn(kRed, "Badge", "!"))},
      {"PlayerMarker", round(drawn(kGreen, "Marker"))},
      {"RivalMarker", round(drawn(kRed, "Marker"))},
      {"Warning", drawn(kOrange, "Warning", "WRONG HERO!", true)},
      {"ToggleOn", drawn(kGreen, "ToggleOn", "ON")},
      {"ToggleOff", drawn(kGrey, "ToggleOff", "OFF")},
      {"ShopTab", drawn(kGrey, "ShopTab")},
      {"ShopTabSelected", drawn(kGold, "ShopTab")},
      {"CardBackground", drawn({0.22f, 0.27f, 0.45f, 1}, "CardBackground")},
      {"UpgradeCard", drawn({0.10f, 0.12f, 0.22f, 0.92f}, "UpgradeCard")},
      {"Equipped", drawn(kGreen, "Equipped", "EQUIPPED", true)},
      {"SkinHighlight", outline(drawn(kGold, "HeroButtonHighlight"))},
      {"Arrow", drawn(kGold, "Arrow", "V")},
      {"MultiplierZone1", drawn(kGrey, "MultiplierZone", "x1", true)},
      {"MultiplierZone2", drawn(kBlue, "MultiplierZone", "x2", true)},
      {"MultiplierZone3", drawn(kGreen, "MultiplierZone", "x3", true)},
      {"MultiplierZone4", drawn(kOrange, "MultiplierZone", "x4", true)},
      {"SupermanTimer", round(drawn(kBlue, "SupermanTimer"))},
      {"LoadingBarBackground", drawn({0, 0, 0, 0.5f}, "LoadingBarBackground")},
      {"LoadingBarFill", within(drawn(kGold, "LoadingBarFill"))},
      {"SplashScreen", drawn({0.10f, 0.20f, 0.45f, 1}, "SplashScreen", "CAPELINE")},
      {"LoadingScreen", drawn({0.05f, 0.08f, 0.16f, 1}, "LoadingScreen", "LOADING")},
      {"Coin", round(drawn(kGold, "Coin"))},
  };
  for (const auto& [id, look] : kSprites)
    if (id == sprite) return look;
  // A default Look has no picture, mark or flag and is white, which leaves a tint multiplied over
  // it unchanged.
  return {};
}

std::string CaptionOf(std::string_view name) {
  // The endings are tried in this order, each at most once, so a name ending in "PanelButton"
  // loses both. The size test keeps a name that is nothing but the ending from becoming empty.
  for (std::string_view suffix : {"Button", "Panel"})
    if (EndsWith(name, suffix) && name.size() > suffix.size()) name.remove_suffix(suffix.size());
  static const std::pair<std::string_view, std::string_view> kWords[] = {
      {"adWatch", "WATCH AD"}, {"purchase", "BUY"}, {"settings", "SETTINGS"}, {"feedback", "MAIL US"},
      {"close", "X"},          {"claim", "CLAIM"},   {"testingGameplay", ""},   {"gameplay", ""},
  };
  // Compared after the ending is gone: "closeButton" arrives as "close" and gives "X". An empty
  // caption in the table is a real answer, and returns here instead of falling through to the
  // spelled-out name.
  for (const auto& [word, caption] : kWords)
    if (word == name) return std::string(caption);
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The capital is tested on the original letter, before it is raised: "noThanks" gives "NO
    // THANKS".
    if (i > 0 && std::isupper(static_cast<unsigned char>(name[i]))) out += ' ';
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  }
  return out;
}

Look ButtonLook(std::string_view name, std::string_view parentName) {
  // Done before any lookup, so the colour, caption, ad flag and icon below all go by the parent's
  // name.
  if (name == "button" && !parentName.empty()) name = parentName;
  // The Superman entry dereferences FormColor's result, so kForms must keep a row of that name.
  static const std::pair<std::string_view, Color> kColours[] = {
      {"playButton", kOrange},   {"claimButton", kGreen},
      {"noThanksButton", kGrey}, {"retryButton", kOrange},
      {"unlockButton", kGreen},  {"unlockNowButton", kBlue},
      {"okButton", kGreen},      {"closeButton", kRed},
      {"shopButton", kPurple},   {"buyButton", kGreen},
      {"adWatchButton", kBlue},  {"purchaseButton", kGreen},
      {"freeCashButton", kBlue}, {"supermanButton", *FormColor("Superman")},
      {"settingsButton", kGrey}, {"feedbackButton", kGrey},
      {"backButton", kGrey},
  };
  // Blue stands for a name the table does not list.
  Color colour = kBlue;
  for (const auto& [id, c] : kColours)
    if (id == name) colour = c;
  Look look = Plain(colour, CaptionOf(name));
  look.art = "Button";
  // The generic button picture carries no words, so the caption has to show over it; the icon
  // buttons below turn this off again.
  look.markOverArt = true;
  // Buttons that start a rewarded ad say so.
  for (std::string_view ad : {"adWatchButton", "freeCashButton", "unlockNowButton", "claimButton", "supermanButton"})
    if (name == ad) look.ad = true;
  // Buttons that read best as a picture alone.
  static const std::pair<std::string_view, std::string_view> kIcons[] = {{"closeButton", "Close"},
                                                                         {"settingsButton", "Settings"},
                                                                         {"feedbackButton", "Mail"},
                                                                         {"supermanButton", "forms/Superman"}};
  // The caption stays in the mark even here, and is drawn if the icon cannot be had.
  for (const auto& [id, art] : kIcons)
    if (id == name) look.art = art, look.markOverArt = false;
  // The shop keeps its caption over the picture, moved to the bottom band, because markOverArt is
  // still true from above.
  if (name == "shopButton") look.art = "Shop", look.markBelow = true;
  return look;
}

std::optional<Look> BackdropLook(std::string_view name, std::string_view parentName) {
  if (name == "progressBar") {  // the race HUD's row of racer markers runs along a track
    Look track = Plain(Color::White());
    track.art = "ProgressTrack";
    return track;
  }
  if (name != "frame") return std::nullopt;
  // The title comes from the object that holds the frame: a "frame" in "levelCompletePanel" reads
  // "LEVEL COMPLETE". Only the alpha differs from kDark, so a little of the scene shows through.
  Look look = Plain({kDark.r, kDark.g, kDark.b, 0.94f}, CaptionOf(parentName));
  look.title = true;
  look.art = "Panel";
  look.markOverArt = true;
  return look;
}

// The fields in each row are size, alignment, bold, icon and backed, in the order TextLook
// declares them; a new field there belongs at the end or the rows shift. The icon is a sprite id,
// whose colour the renderer looks up through SpriteLook.
std::optional<TextLook> LabelLook(std::string_view name) {
  using Platform::TextAnchor;
  // The finishing position is the race's big moment: a large bold number across the top.
  // A price may stand over the 3D view (the shop's, under its stage): it is backed.
  static const std::pair<std::string_view, TextLook> kLabels[] = {
      {"winbarText", {160, TextAnchor::MiddleCenter, true, "", false}},
      {"levelText", {64, TextAnchor::MiddleCenter, true, "", false}},
      {"cashText", {56, TextAnchor::MiddleCenter, true, "Coin", false}},
      {"adCashText", {72, TextAnchor::MiddleCenter, true, "", false}},
      {"priceText", {44, TextAnchor::MiddleCenter, true, "Coin", true}},
      {"percentage", {72, TextAnchor::MiddleCenter, true, "", false}},
      {"versionText", {28, TextAnchor::MiddleCenter, false, "", false}},
      {"message", {48, TextAnchor::MiddleCenter, false, "", false}},
      {"title", {80, TextAnchor::MiddleCenter, true, "", false}},
      {"caption", {52, TextAnchor::MiddleLeft, true, "", false}},
  };
  for (const auto& [id, look] : kLabels)
    if (id == name) return look;
  return std::nullopt;
}

}  // namespace Frontend
