/*
 * Feeds marked-up strings to ParseRichText and checks the two results that run side by side: the
 * text with its tags removed and one style for each character left. The tests cover what counts as
 * a tag, how styles nest and end, and what a bad colour does.
 */
#include <gtest/gtest.h>

#include "frontend/RichText.h"

namespace {

using Frontend::ParseRichText;
using Frontend::TextStyle;
using Platform::Color;

const TextStyle kBase{{1, 1, 1, 1}};

TEST(RichText, TagsStyleWhatTheyEncloseAndLeaveTheText) {
  struct Case {
    const char* in;
    const char* text;
  } cases[] = {
      {"plain", "plain"},
      {"<b>Bold</b> move", "Bold move"},
      {"<color=#ff0000>+100</color> cash", "+100 cash"},
      {"<size=40>big</size>", "big"},
      {"I <3 heroes, 2 < 3", "I <3 heroes, 2 < 3"},
      {"stray </b> close", "stray  close"},
      {"<unclosed", "<unclosed"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.in, true, kBase).text, c.text) << c.in;
  EXPECT_EQ(ParseRichText("<b>raw</b>", false, kBase).text, "<b>raw</b>") << "rich text off";
}

TEST(RichText, StylesFollowTheTagsPerCharacter) {
  // Tags take no slot in styles, so index 2 is the c, inside both the bold and the colour.
  auto s = ParseRichText("a<b>b<color=#00ff0080>c</color></b><i>d</i><color=blue>e", true, kBase);
  ASSERT_EQ(s.text, "abcde");
  ASSERT_EQ(s.styles.size(), 5u);
  EXPECT_EQ(s.styles[0], kBase);
  EXPECT_TRUE(s.styles[1].bold);
  EXPECT_EQ(s.styles[1].color, kBase.color);
  EXPECT_TRUE(s.styles[2].bold);
  EXPECT_NEAR(s.styles[2].color.g, 1, 1e-6f);
  EXPECT_NEAR(s.styles[2].color.r, 0, 1e-6f);
  // The last two hex digits are alpha: 80 is 128, or about 0.5.
  EXPECT_NEAR(s.styles[2].color.a, 128.0f / 255, 1e-6f);
  EXPECT_FALSE(s.styles[3].bold);
  EXPECT_TRUE(s.styles[3].italic);
  EXPECT_EQ(s.styles[4].color, (Color{0, 0, 1, 1})) << "an unclosed colour runs to the end";
}

TEST(RichText, AnUnreadableColourKeepsTheOneInForce) {
  // The unreadable tag still opens a level of its own. The first close ends that level and leaves
  // c red, the second ends the red; were the bad tag skipped, c would already be back at the base
  // colour.
  auto s = ParseRichText("<color=red>a<color=#zz>b</color>c</color>d", true, kBase);
  ASSERT_EQ(s.text, "abcd");
  EXPECT_EQ(s.styles[1].color, s.styles[0].color);
  EXPECT_EQ(s.styles[2].color, s.styles[0].color) << "closing the unreadable one goes back to red";
  EXPECT_EQ(s.styles[3].color, kBase.color);
}

}  // namespace
