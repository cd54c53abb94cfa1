// Fuzz target: arbitrary parameter maps, texts and enum numbers through the events tracker's
// converters and DictionaryToString. Besides the sanitizers' checks, it holds them to what
// they promise: the app-analytics conversion keeps every entry, in order, typed by its kind;
// every finite number's text reads back as the same number; the map text is the joined entries
// with only the trailing commas and blanks cut; a first-letter change touches the first byte
// only; an undeclared enum number is named by its digits.
#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/monetization/ads/AdsEnums.h"
#include "game/monetization/events/EventText.h"
#include "game/monetization/events/EventsEnums.h"
#include "game/monetization/events/KV_Extensions.h"

namespace {

using namespace KorvaneMonetization::EventsTracking;
using KorvaneMonetization::KV_Extensions;
using KorvaneMonetization::AdsManagement::AdType;

// Aborts instead of returning an error, so the fuzzer treats a broken rule like a crash and keeps
// the input that caused it. Unlike assert, it still works when NDEBUG is defined.
void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "events_fuzz: broken promise: %s\n", what);
  std::abort();
}

// Builds the number from raw bits, so NaNs, infinities, subnormals and negative zero can all turn
// up. The integer type must be as wide as F because memcpy copies sizeof value bytes out of it.
template <class F>
F FloatFromBits(FuzzedDataProvider& in) {
  using Bits = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
  Bits bits = in.ConsumeIntegral<Bits>();
  F value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

template <class F>
void CheckFloatText(F value) {
  std::string text = ValueText(value);
  // NaN has to leave before the read-back below, since it compares unequal even to itself.
  if (std::isnan(value)) return Require(text == "NaN", "NaN text");
  if (std::isinf(value)) return Require(text == (value > 0 ? "Infinity" : "-Infinity"), "infinity text");
  // Parsed as F and not always as double: the text "0.1" gives back the same float only when it is
  // read as a float.
  F back{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
  // from_chars stops without an error at the first character it cannot use, so "1.5x" would pass
  // if `end` were not compared too.
  Require(error == std::errc() && end == text.data() + text.size(), "number text parses");
  // -0.0 == 0.0 is true, so only the sign bit shows a lost minus on zero.
  Require(back == value && std::signbit(back) == std::signbit(value), "number text reads back as the same number");
}

bool SameDouble(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Once the input is used up the range call gives its minimum, 0, so later values are empty ones.
Platform::EventValue ConsumeValue(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0: return std::monostate{};
    case 1: return in.ConsumeBool();
    case 2: return in.ConsumeIntegral<int>();
    case 3: return in.ConsumeIntegral<std::int64_t>();
    case 4: return FloatFromBits<float>(in);
    case 5: return FloatFromBits<double>(in);
    default: return in.ConsumeRandomLengthString(64);
  }
}

template <class E>
void CheckEnumText(int number) {
  auto value = static_cast<E>(number);
  std::string text = EnumText(value);
  if (EnumTraits<E>::IsDefined(value)) {
    Require(text == EnumTraits<E>::Name(value), "a declared value is named by its name");
  } else {
    Require(text == std::to_string(number), "an undeclared number is named by its digits");
  }
  // Holds for names and digits alike, as changing the case of a first letter adds or drops no
  // bytes.
  Require(SmallForm(value).size() == text.size() && CapitalForm(value).size() == text.size(), "text form lengths");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);

  // One number serves all four enums, so it may be declared in one and undeclared in another.
  int number = in.ConsumeIntegral<int>();
  CheckEnumText<AdType>(number);
  CheckEnumText<AdCallLocation>(number);
  CheckEnumText<TutorialStepType>(number);
  CheckEnumText<SDKType>(number);

  std::string text = in.ConsumeRandomLengthString(64);
  for (const std::string& changed : {KV_Extensions::FirstLetterSmall(text), KV_Extensions::FirstLetterCapital(text)}) {
    Require(changed.size() == text.size(), "first-letter change keeps the length");
    // The empty test must come first: compare from position 1 throws on an empty string, while a
    // one-byte text just compares two empty tails.
    Require(text.empty() || changed.compare(1, std::string::npos, text, 1) == 0, "only the first byte changes");
  }

  Platform::EventParameters map;
  while (in.remaining_bytes() > 0 && map.size() < 32)
    map.push_back({in.ConsumeRandomLengthString(16), ConsumeValue(in)});

  auto converted = ToAppAnalyticsParameters(map);
  // Must precede the loop, which indexes `converted` by positions in `map`.
  Require(converted.size() == map.size(), "every entry is converted");
  for (std::size_t i = 0; i < map.size(); ++i) {
    const Platform::EventValue& value = map[i].value;
    const Platform::AppAnalyticsValue& typed = converted[i].value;
    Require(converted[i].name == map[i].key, "entries keep their order and keys");
    // std::get throws when the converted value holds another type, so these branches check the
    // type as well as the number.
    if (auto* v = std::get_if<int>(&value)) {
      Require(std::get<std::int64_t>(typed) == *v, "an int stays an integer");
    } else if (auto* f = std::get_if<float>(&value)) {
      // Widening a float to double is exact, so plain equality is enough and needs no tolerance.
      Require(SameDouble(std::get<double>(typed), *f), "a float is widened");
      CheckFloatText(*f);
    } else if (auto* d = std::get_if<double>(&value)) {
      Require(SameDouble(std::get<double>(typed), *d), "a double stays");
      CheckFloatText(*d);
    } else {
      // Covers empty values, bools, strings and also 64-bit integers, which become text although
      // an int becomes a 64-bit integer.
      Require(std::get<std::string>(typed) == ValueText(value), "anything else is its text");
    }
  }

  // The map text is the joined entries with only trailing commas and blanks cut before "}".
  std::string joined = "{";
  for (const auto& entry : map) joined += entry.key + " : " + ValueText(entry.value) + ", ";
  std::string dictionary = KV_Extensions::DictionaryToString(map);
  // An empty map still gives "{}", so `kept` below has at least one character and its back() is
  // valid.
  Require(dictionary.size() >= 2 && dictionary.back() == '}', "closed by a brace");
  std::string kept = dictionary.substr(0, dictionary.size() - 1);
  Require(joined.compare(0, kept.size(), kept) == 0, "the text is the joined entries");
  // With one entry a = 1, `joined` is "{a : 1, " and `kept` is "{a : 1", leaving ", " as the cut
  // part. Commas and blanks that end the last value's own text are cut as well.
  Require(joined.find_first_not_of(", ", kept.size()) == std::string::npos, "only commas and blanks are cut");
  // Together with the two checks above this allows just one result: the cut can be neither too
  // long nor too short.
  Require(kept.back() != ',' && kept.back() != ' ', "no trailing comma or blank");
  return 0;
}
