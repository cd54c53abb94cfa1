/*
 * Exercises the UI widgets and the UTF-8 helpers through their public calls: pressing buttons,
 * typing into input fields, image fill and opacity, text styles, and character counting. Widget
 * tests build small object trees in code or from JSON prefabs, on an engine that the fixture
 * creates anew for each test. State set on a parent, such as a canvas group's alpha or
 * interactable flag, is checked by what the child widget then reports. Several tests walk a table
 * of cases and stream the case's label into the failure message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/content/Json.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

using namespace Platform;

namespace {

// The component types are registered in the base constructor, after the engine exists and before
// the members of a derived fixture are initialised. InputFieldTest depends on this, as its members
// add components and prefabs look types up by name. Registration runs again for every test, so it
// must bear being repeated.
struct UiWidgetsTest : ::testing::Test {
  UiWidgetsTest() { RegisterUiComponents(); }
  Engine engine;
  HeadlessDriver driver{engine};
};

// Panel (with a group) > Row > Button.
struct ButtonScene {
  // Members are initialised in the order they are declared, and each line uses pointers set above
  // it, so the order must stay from parent to child.
  GameObject* panel = GameObject::Create("Panel");
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  GameObject* row = GameObject::Create("Row", &panel->transform());
  GameObject* object = GameObject::Create("Button", &row->transform());
  Button* button = object->AddComponent<Button>();
  int clicks = 0;
  // The listener captures this scene's address. A copied scene would still count into the
  // original, so build scenes in place and don't copy them.
  ButtonScene() { button->onClick().AddListener([this] { ++clicks; }); }
};

// The order of the bases matters: UiWidgetsTest is built first, so the engine and the registered
// types are there before ButtonScene creates its objects.
struct ButtonTest : UiWidgetsTest, ButtonScene {};

TEST_F(ButtonTest, PressHonoursInteractableActiveEnabledAndCanvasGroups) {
  struct Case {
    const char* what;
    std::function<void(ButtonScene&)> set;
    // The value Press() must return; the listener must also have run once if it is true and not at
    // all if it is false.
    bool taken;
    // Separate from taken because the two can differ: a group that doesn't block raycasts makes
    // Press() fail while the button still counts as interactable.
    bool interactable;
  };
  const Case cases[] = {
      {"plain", [](ButtonScene&) {}, true, true},
      {"not interactable", [](ButtonScene& t) { t.button->SetInteractable(false); }, false, false},
      {"disabled", [](ButtonScene& t) { t.button->SetEnabled(false); }, false, false},
      {"object inactive", [](ButtonScene& t) { t.object->SetActive(false); }, false, false},
      {"parent inactive", [](ButtonScene& t) { t.row->SetActive(false); }, false, false},
      {"group not interactable", [](ButtonScene& t) { t.group->SetInteractable(false); }, false, false},
      {"group lets taps through", [](ButtonScene& t) { t.group->SetBlocksRaycasts(false); }, false, true},
      {"switched-off group does not count",
       [](ButtonScene& t) {
         // The flag is set first and the group disabled afterwards, so a press that is taken shows
         // that a disabled group's flag is ignored.
         t.group->SetInteractable(false);
         t.group->SetEnabled(false);
       },
       true, true},
      {"inner group ignores the outer one",
       [](ButtonScene& t) {
         // The row's group is nearer to the button than the panel's. Ignoring parents ends the
         // influence of the panel, and the new group's own defaults allow the press.
         t.group->SetInteractable(false);
         t.row->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
       },
       true, true},
      {"inner group switches off",
       [](ButtonScene& t) { t.row->AddComponent<CanvasGroup>()->SetInteractable(false); }, false, false},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case keeps one case's switches from affecting the next and starts the
    // clicks at 0.
    ButtonScene t;
    c.set(t);
    EXPECT_EQ(t.button->Press(), c.taken) << c.what;
    EXPECT_EQ(t.clicks, c.taken ? 1 : 0) << c.what;
    EXPECT_EQ(t.button->IsInteractable(), c.interactable) << c.what;
  }
}

TEST_F(ButtonTest, ListenersRunInOrderAndChangesApplyFromTheNextPress) {
  std::vector<std::string> heard;
  // Drops the counting listener that the scene's constructor added, so the listener counts below
  // cover this test's two listeners alone.
  button->onClick().RemoveAllListeners();
  button->onClick().AddListener([&] {
    heard.push_back("first");
    button->onClick().RemoveAllListeners();  // as a card that empties itself when bought
  });
  // Must still be heard in the first press, although the listener before it has already emptied
  // the list by then.
  button->onClick().AddListener([&] { heard.push_back("second"); });
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(button->onClick().listenerCount(), 0);
  EXPECT_TRUE(button->Press());  // still taken, nobody listens
  EXPECT_EQ(heard.size(), 2u);
}

// A byte that is not part of a well-formed sequence counts as one character. "ab\xE4\xBD"
// therefore has length 4, and cutting it to 3 leaves "ab\xE4". Truncate keeps such bytes as they
// are, while Sanitize turns each one into U+FFFD, the bytes EF BF BD.
TEST(Utf8Test, CountsCutsAndCleansPerCharacter) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t length;
    // Counted in characters; a value above the length returns the whole text, as with 5 for the
    // two bytes of the overlong slash.
    std::size_t cutTo;
    std::string cut;
    std::string clean;
  };
  const Case cases[] = {
      {"ascii", "Racer", 5, 3, "Rac", "Racer"},
      {"two-byte", "Zo\xC3\xAB", 3, 3, "Zo\xC3\xAB", "Zo\xC3\xAB"},
      {"emoji (four bytes)", "a\xF0\x9F\x98\x80z", 3, 2, "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80z"},
      {"cut short at the end", "ab\xE4\xBD", 4, 3, "ab\xE4", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"stray continuation", "\x80x", 2, 1, "\x80", "\xEF\xBF\xBDx"},
      {"overlong slash", "\xC0\xAF", 2, 5, "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", 3, 5, "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4, 5, "\xF4\x90\x80\x80",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"empty", "", 0, 3, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8::Length(c.text), c.length) << c.what;
    EXPECT_EQ(Utf8::Truncate(c.text, c.cutTo), c.cut) << c.what;
    EXPECT_EQ(Utf8::Sanitize(c.text), c.clean) << c.what;
  }
}

struct InputFieldTest : UiWidgetsTest {
  GameObject* object = GameObject::Create("NameField");
  InputField* field = object->AddComponent<InputField>();
  Text* label = GameObject::Create("Text", &object->transform())->AddComponent<Text>();
  Text* placeholder = GameObject::Create("Placeholder", &object->transform())->AddComponent<Text>();
  std::vector<std::string> changes, ends;
  // Label and placeholder are linked before the listeners are added, so changes and ends start
  // empty and hold just what a test causes.
  InputFieldTest() {
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    field->onValueChanged().AddListener([this](const std::string& t) { changes.push_back(t); });
    field->onEndEdit().AddListener([this](const std::string& t) { ends.push_back(t); });
  }
};

TEST_F(InputFieldTest, LimitCountsCharactersNotBytes) {
  field->SetCharacterLimit(9);
  struct Case {
    const char* what;
    std::string typed;
    std::string kept;
  };
  // The mixed case keeps nine characters of one to four bytes each: A, n, a, ï, s, one CJK
  // character, one emoji, x, y. The malformed literal is split after \xFF because a hex escape
  // would otherwise swallow the following c, d, e and f as digits.
  const Case cases[] = {
      {"twelve CJK characters", "\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03\u516b\u4e5d\u5341\u767e\u5343",
       "\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03\u516b\u4e5d"},
      {"short enough", "Speedy", "Speedy"},
      {"mixed scripts", "Ana\u00efs\u4e00\U0001F600xyz!", "Ana\u00efs\u4e00\U0001F600xy"},
      {"malformed bytes are replaced, then counted", "ab\xFF" "cdefghij", "ab\uFFFDcdefgh"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(field->SetTextFromUser(c.typed)) << c.what;
    EXPECT_EQ(field->text(), c.kept) << c.what;
    EXPECT_LE(Utf8::Length(field->text()), 9u) << c.what;
    EXPECT_EQ(label->text(), c.kept) << c.what;
  }
  EXPECT_EQ(changes.size(), 4u);
  EXPECT_EQ(Utf8::Length(changes[0]), 9u);
  // Nine CJK characters of three bytes each make 27, so the listener received the text after the
  // cut, not the twelve characters typed.
  EXPECT_EQ(changes[0].size(), 27u);

  // A lower limit applies to the text already there; a negative one means none.
  field->SetCharacterLimit(3);
  EXPECT_EQ(field->text(), "ab\uFFFD");
  field->SetCharacterLimit(-4);
  EXPECT_EQ(field->characterLimit(), 0);
  field->SetText(std::string(50, 'x'));
  EXPECT_EQ(field->text().size(), 50u);
}

TEST_F(InputFieldTest, EventsLabelAndPlaceholderFollowTheText) {
  EXPECT_EQ(label->text(), InputField::kEmptyLabel);
  EXPECT_TRUE(placeholder->enabled());
  field->SetTextFromUser("Kit");
  field->SetTextFromUser("Kit");  // no change, no event
  EXPECT_EQ(changes, (std::vector<std::string>{"Kit"}));
  EXPECT_FALSE(placeholder->enabled());
  EXPECT_TRUE(field->EndEdit());
  EXPECT_EQ(ends, (std::vector<std::string>{"Kit"}));

  // Skips the listeners but must still refresh the label and switch the placeholder back on.
  field->SetTextWithoutNotify("");
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(label->text(), InputField::kEmptyLabel);
  EXPECT_TRUE(placeholder->enabled());

  field->SetInteractable(false);
  EXPECT_FALSE(field->SetTextFromUser("Nope"));
  EXPECT_FALSE(field->EndEdit());
  EXPECT_EQ(field->text(), "");
  field->SetText("Code");  // code may still write it
  EXPECT_EQ(field->text(), "Code");
}

// The prefab names its label and hint by child name. "Rocketeer" is cut to the limit of 4, and
// since the field then has text, the hint must be off.
TEST_F(UiWidgetsTest, AuthoredInputFieldLinksItsLabelOnWaking) {
  Prefab p("Settings", Json::parse(R"({
    "components": [ { "type": "InputField", "characterLimit": 4, "text": "Rocketeer",
                      "textComponent": "Text", "placeholder": "Hint" } ],
    "children": [ { "name": "Text", "components": [ { "type": "Text" } ] },
                  { "name": "Hint", "components": [ { "type": "Text", "text": "Your name" } ] } ] })"));
  GameObject* g = p.Instantiate();
  ASSERT_TRUE(g);
  auto* field = g->GetComponent<InputField>();
  EXPECT_EQ(field->text(), "Rock");
  EXPECT_EQ(field->textComponent()->text(), "Rock");
  EXPECT_FALSE(field->placeholder()->enabled());
}

TEST_F(UiWidgetsTest, ImageFillAmountIsLimitedToZeroToOne) {
  auto* image = GameObject::Create("Timer")->AddComponent<Image>();
  struct Case {
    float set, read;
  };
  // Finite values are clamped to the nearer end, but infinity reads 0 rather than 1, so a plain
  // clamp would not pass.
  const Case cases[] = {{0.3f, 0.3f}, {-0.5f, 0}, {1.7f, 1}, {0, 0}, {1, 1},
                        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0}};
  for (const Case& c : cases) {
    image->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.read) << c.set;
  }
  Prefab p("Portrait", Json::parse(R"({"components": [ { "type": "Image", "sprite": "hero_3", "imageType": "Filled",
      "fillMethod": "Vertical", "fillAmount": 1.4, "color": [1, 1, 1, 0.5] } ] })"));
  GameObject* g = p.Instantiate();
  ASSERT_TRUE(g);
  auto* portrait = g->GetComponent<Image>();
  EXPECT_EQ(portrait->sprite(), "hero_3");
  EXPECT_EQ(portrait->type(), ImageType::Filled);
  EXPECT_EQ(portrait->fillMethod(), FillMethod::Vertical);
  EXPECT_FLOAT_EQ(portrait->EffectiveAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(portrait->fillAmount(), 1);
}

TEST_F(UiWidgetsTest, GroupAlphasMultiplyIntoWhatIsDrawn) {
  GameObject* panel = GameObject::Create("Panel");
  GameObject* frame = GameObject::Create("Frame", &panel->transform());
  auto* image = GameObject::Create("Backdrop", &frame->transform())->AddComponent<Image>();
  image->SetColor({0, 0, 0, 0.5f});
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* inner = frame->AddComponent<CanvasGroup>();
  inner->SetAlpha(0.4f);
  // Colour alpha 0.5, panel 0.5 and frame 0.4 multiply to 0.1. Once the frame's group ignores its
  // parents, the panel's factor drops out and 0.2 remains.
  EXPECT_NEAR(image->EffectiveAlpha(), 0.5f * 0.5f * 0.4f, 1e-6f);
  inner->SetIgnoreParentGroups(true);
  EXPECT_NEAR(image->EffectiveAlpha(), 0.5f * 0.4f, 1e-6f);
  inner->SetAlpha(3);
  EXPECT_FLOAT_EQ(inner->alpha(), 1);
}

TEST_F(UiWidgetsTest, TextStylesCombineAndAuthoredStylesAreChecked) {
  auto* price = GameObject::Create("Price")->AddComponent<Text>();
  price->SetFontStyle(FontStyles::Bold | FontStyles::Strikethrough);
  EXPECT_TRUE(price->HasStyle(FontStyles::Bold));
  EXPECT_TRUE(price->HasStyle(FontStyles::Strikethrough));
  EXPECT_FALSE(price->HasStyle(FontStyles::Italic));
  price->SetFontStyle(FontStyles::Normal);
  EXPECT_FALSE(price->HasStyle(FontStyles::Bold));

  struct Case {
    const char* style;
    FontStyles read;
    bool ok;
  };
  // The style is spliced into the JSON as it stands, so names carry their own quotes. A bare
  // number is read as combined flags, and one unknown name makes the whole list invalid.
  const Case cases[] = {
      {R"("Bold")", FontStyles::Bold, true},
      {R"(["Bold", "Italic"])", FontStyles::Bold | FontStyles::Italic, true},
      {"5", FontStyles::Bold | FontStyles::Strikethrough, true},
      {R"(["Bold", "Shiny"])", FontStyles::Normal, false},
      {R"("Shiny")", FontStyles::Normal, false},
  };
  for (const Case& c : cases) {
    Prefab p("Label", Json::parse(std::string(R"({"components": [{"type": "Text", "text": "1600", "fontStyle": )") +
                                  c.style + "}]}"));
    auto errors = p.Validate();
    EXPECT_EQ(errors.empty(), c.ok) << c.style;
    // A prefab with errors is not instantiated, so the style listed in the failing rows is not
    // compared.
    if (!c.ok) continue;
    GameObject* g = p.Instantiate();
    ASSERT_TRUE(g) << c.style;
    EXPECT_EQ(g->GetComponent<Text>()->fontStyle(), c.read) << c.style;
  }
}

}  // namespace
