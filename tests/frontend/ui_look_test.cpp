// How the window shows the game's named sprites and uncaptioned buttons.
#include <gtest/gtest.h>

#include "frontend/UiLook.h"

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
  EXPECT_EQ(SpriteLook("SpidermanSilhouette").mark, "?");
  // Skins of one form differ from each other; an unknown id is plain white.
  EXPECT_NE(SpriteLook("HulkSkin1").color, SpriteLook("HulkSkin2").color);
  EXPECT_EQ(SpriteLook("NoSuchSprite").color, Platform::Color::White());
  EXPECT_EQ(SpriteLook("").mark, "");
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
