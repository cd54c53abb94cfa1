// How the window shows the game's named sprites and uncaptioned buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "frontend/UiLook.h"
#include "game/data/Enums.h"

namespace {

using Frontend::ButtonLook;
using Frontend::CaptionOf;
using Frontend::SpriteLook;

TEST(UiLook, CaptionsComeFromObjectNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"playButton", "PLAY"},          {"noThanksButton", "NO THANKS"}, {"unlockNowButton", "UNLOCK NOW"},
      {"adWatchButton", "WATCH AD"},   {"closeButton", "X"},            {"levelCompletePanel", "LEVEL COMPLETE"},
      {"Button", "BUTTON"},            {"gameplayPanel", ""},
  };
  for (auto [name, caption] : cases) EXPECT_EQ(CaptionOf(name), caption) << name;
  // A button named only "button" speaks for its parent.
  EXPECT_EQ(ButtonLook("button", "supermanButton").mark, "SUPERMAN");
}

TEST(UiLook, EachFormsPicturesShareItsColourAndName) {
  Frontend::Look button = SpriteLook("CaptainAmericaButton"), portrait = SpriteLook("CaptainAmericaPortrait");
  EXPECT_EQ(button.mark, "Captain America");
  EXPECT_EQ(portrait.color, button.color);
  EXPECT_NE(SpriteLook("SpidermanButton").color, button.color);
  EXPECT_EQ(SpriteLook("SpidermanSilhouette").mark, "");
  // Skins of one form differ from each other; an unknown id is plain white.
  EXPECT_NE(SpriteLook("HulkSkin1").color, SpriteLook("HulkSkin2").color);
  EXPECT_EQ(SpriteLook("NoSuchSprite").color, Platform::Color::White());
  EXPECT_EQ(SpriteLook("").mark, "");
}

// A racer's suit is painted in its form's button colour, and no two forms share a look, so the
// form a racer runs in reads from afar as the button that chose it.
TEST(UiLook, EachFormsSuitWearsItsButtonColourAndNoTwoFormsLookAlike) {
  constexpr float kApart = 0.25f;  // least RGB distance between two forms' colours
  std::vector<std::pair<std::string_view, Platform::Color>> forms;
  for (std::string_view form : EnumTraits<SuperHeroType>::table.names) {
    std::optional<Platform::Color> colour = Frontend::FormColor(form);
    ASSERT_TRUE(colour) << form;
    std::ifstream file(std::string(CAPELINE_CONTENT_DIR) + "/materials/" + std::string(form) + "Suit.json");
    nlohmann::json suit = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(suit.contains("color")) << form;
    const float painted[3] = {colour->r, colour->g, colour->b};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(suit["color"][i].get<float>(), painted[i], 0.005f) << form << " channel " << i;
    EXPECT_EQ(SpriteLook(std::string(form) + "Button").color, *colour) << form;
    forms.emplace_back(form, *colour);
  }
  for (std::size_t i = 0; i < forms.size(); ++i)
    for (std::size_t j = i + 1; j < forms.size(); ++j) {
      Platform::Color a = forms[i].second, b = forms[j].second;
      float apart = std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
      EXPECT_GE(apart, kApart) << forms[i].first << " and " << forms[j].first;
    }
}

TEST(UiLook, NamedLabelsGetASizeAndPlace) {
  using Platform::TextAnchor;
  struct Case {
    const char* name;
    float size;
    TextAnchor alignment;
  } cases[] = {
      {"winbarText", 160, TextAnchor::MiddleCenter},  // the finishing position reads across the screen
      {"levelText", 64, TextAnchor::MiddleCenter},
      {"cashText", 56, TextAnchor::MiddleCenter},
  };
  for (const Case& c : cases) {
    std::optional<Frontend::TextLook> look = Frontend::LabelLook(c.name);
    ASSERT_TRUE(look) << c.name;
    EXPECT_EQ(look->size, c.size) << c.name;
    EXPECT_EQ(look->alignment, c.alignment) << c.name;
  }
  EXPECT_TRUE(Frontend::LabelLook("winbarText")->bold);
  // Labels the window does not know are drawn as their Text says.
  EXPECT_FALSE(Frontend::LabelLook("placeholder"));
  EXPECT_FALSE(Frontend::LabelLook(""));
}

}  // namespace
