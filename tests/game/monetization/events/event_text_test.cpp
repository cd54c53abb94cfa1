// The converters between the game's values and what the analytics services receive: enum text
// forms, value texts, the app-analytics parameter conversion and DictionaryToString.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/monetization/ads/AdsEnums.h"
#include "game/monetization/events/Debugger.h"
#include "game/monetization/events/EventText.h"
#include "game/monetization/events/EventsEnums.h"
#include "game/monetization/events/KV_Extensions.h"

namespace {

using namespace KorvaneMonetization::EventsTracking;
using KorvaneMonetization::KV_Extensions;
using KorvaneMonetization::AdsManagement::AdType;
using Platform::EventParameters;
using Platform::EventValue;

// One value's three texts side by side, so a table row can hold the actual forms next to the
// expected ones and a mismatch is reported per form.
struct TextForms {
  std::string name, small, capital;
};
template <class E>
TextForms FormsOf(E value) {
  // The call is a template so that the enum's own type reaches the three converters; passing a
  // plain number would lose which names apply.
  return {EnumText(value), SmallForm(value), CapitalForm(value)};
}

TEST(EventText, EnumValuesHaveThreeTextFormsAndUndeclaredNumbersTheirDigits) {
  struct Case {
    const char* what;
    TextForms actual;
    TextForms expected;
  };
  // The small and capital forms change just the first letter of the name, so SuperHeroSkin becomes
  // "superHeroSkin". completion25 is declared in lower case, so there it is the capital form that
  // differs. The cast numbers 42, 3 and -1 come out as digits in all three forms.
  const Case cases[] = {
      {"ad type", FormsOf(AdType::Interstitial), {"Interstitial", "interstitial", "Interstitial"}},
      {"call location", FormsOf(AdCallLocation::LevelEnd), {"LevelEnd", "levelEnd", "LevelEnd"}},
      {"purchase source", FormsOf(GameItemPurchaseSources::RewardedAd), {"RewardedAd", "rewardedAd", "RewardedAd"}},
      {"earning source", FormsOf(GameEarningSource::None), {"None", "none", "None"}},
      {"item category", FormsOf(PurchasableGameItemCategory::SuperHeroSkin),
       {"SuperHeroSkin", "superHeroSkin", "SuperHeroSkin"}},
      {"tutorial step", FormsOf(TutorialStepType::completion25), {"completion25", "completion25", "Completion25"}},
      {"level status", FormsOf(LevelProgStatusType::Quit), {"Quit", "quit", "Quit"}},
      {"impression status", FormsOf(AdsImpressionStatusType::Complete), {"Complete", "complete", "Complete"}},
      {"interaction status", FormsOf(InteractionStatusType::Clicked), {"Clicked", "clicked", "Clicked"}},
      {"undeclared ad type", FormsOf(static_cast<AdType>(42)), {"42", "42", "42"}},
      {"both services", FormsOf(static_cast<SDKType>(3)), {"3", "3", "3"}},
      {"negative", FormsOf(static_cast<AdCallLocation>(-1)), {"-1", "-1", "-1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.actual.name, c.expected.name) << c.what;
    EXPECT_EQ(c.actual.small, c.expected.small) << c.what;
    EXPECT_EQ(c.actual.capital, c.expected.capital) << c.what;
  }
}

TEST(EventText, FirstLetterChangesOnlyAnAsciiFirstLetter) {
  struct Case {
    std::string_view input, small, capital;
  };
  // The accented name is written as two adjacent literals because a hex escape takes in every hex
  // digit that follows: without the break, the "c" of "cole" would become part of the second
  // escape.
  const Case cases[] = {
      {"", "", ""},
      {"A", "a", "A"},
      {"Interstitial", "interstitial", "Interstitial"},
      {"levelEnd", "levelEnd", "LevelEnd"},
      {"1abc", "1abc", "1abc"},
      {"\xC3\x89" "cole", "\xC3\x89" "cole", "\xC3\x89" "cole"},  // a multi-byte first character stays whole
      {" x", " x", " x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KV_Extensions::FirstLetterSmall(c.input), c.small) << c.input;
    EXPECT_EQ(KV_Extensions::FirstLetterCapital(c.input), c.capital) << c.input;
  }
}

TEST(EventText, ValueTextsAreWhatTheDashboardsShow) {
  struct Case {
    EventValue value;
    std::string_view text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Plain digits run up to 1e14 and down to 0.0001; 1e15 and 1e-5 switch to an exponent with a
  // sign and at least two digits. Negative zero keeps its sign, and a missing value gives an empty
  // text.
  const Case cases[] = {
      {7, "7"},
      {std::numeric_limits<int>::min(), "-2147483648"},
      {std::int64_t{9000000000}, "9000000000"},
      {true, "True"},
      {false, "False"},
      {0.5f, "0.5"},
      {0.1f, "0.1"},  // the float's own shortest digits, not those of its double
      {0.0042, "0.0042"},
      {123.456, "123.456"},
      {100000.0, "100000"},
      {1e14, "100000000000000"},
      {1e15, "1E+15"},
      {1.5e300, "1.5E+300"},
      {0.0001, "0.0001"},
      {1e-5, "1E-05"},
      {-0.0, "-0"},
      {std::nan(""), "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
      {std::string("x y"), "x y"},
      {std::monostate{}, ""},
  };
  // Comparing texts also makes the NaN row checkable, since NaN never equals itself as a number.
  for (const Case& c : cases) EXPECT_EQ(ValueText(c.value), c.text) << c.text;
  // A literal is a pointer, and the built-in pointer-to-bool conversion ranks ahead of building a
  // std::string, so a variant without a guard against this could hold true instead of the text.
  EXPECT_TRUE(std::holds_alternative<std::string>(EventValue("literal"))) << "a text literal is a text, not a bool";
}

TEST(EventText, AppAnalyticsConversionKeepsOrderAndTypesEachValueByItsKind) {
  const EventParameters map = {
      {"int", 7},
      {"float", 0.1f},
      {"double", 0.0042},
      {"text", std::string("cash")},
      {"bool", true},
      {"long", std::int64_t{9000000000}},
      {"missing", std::monostate{}},
  };
  // Row i belongs to entry i of the map. An int stays an integer and both floating kinds become
  // double, while bool, the 64-bit integer and the missing value all travel as text.
  const Platform::AppAnalyticsValue expected[] = {
      std::int64_t{7},
      static_cast<double>(0.1f),  // widened, so it keeps single-precision accuracy
      0.0042,
      std::string("cash"),
      std::string("True"),
      std::string("9000000000"),
      std::string(""),
  };
  auto converted = ToAppAnalyticsParameters(map);
  // The sizes must agree before the loop, which indexes both lists and the expected array by the
  // same i.
  ASSERT_EQ(converted.size(), map.size());
  for (std::size_t i = 0; i < map.size(); ++i) {
    EXPECT_EQ(converted[i].name, map[i].key);
    EXPECT_EQ(converted[i].value, expected[i]) << map[i].key;
  }
}

TEST(EventText, DictionaryToString) {
  struct Case {
    EventParameters map;
    std::string_view text;
  };
  // Entries are written as "key : value" and joined by a comma and a blank; the trim runs before
  // the closing brace is added. For the value "x, ," it eats back to the x, giving "{a : x}".
  const Case cases[] = {
      {{}, "{}"},
      {{{"a", 1}, {"b", std::string("x")}}, "{a : 1, b : x}"},
      {{{"a", true}, {"b", 0.5}}, "{a : True, b : 0.5}"},
      {{{"a", std::monostate{}}}, "{a :}"},  // the blank before the missing value goes with the trim
      {{{"a", std::string("x, ,")}}, "{a : x}"},  // every trailing comma and blank, the value's too
      {{{"level", 3}, {"itemUsed", std::string("none")}}, "{level : 3, itemUsed : none}"},
  };
  // The two entry points must give the same text for the same map.
  for (const Case& c : cases) {
    EXPECT_EQ(KV_Extensions::DictionaryToString(c.map), c.text);
    EXPECT_EQ(AddOns::Debugger::DictionaryToString(c.map), c.text);
  }
}

}  // namespace
