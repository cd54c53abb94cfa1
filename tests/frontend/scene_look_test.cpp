/*
 * Checks the colour arithmetic of ShiftHsv on plain values, then the way TintedColor picks its
 * input and shift from a material's properties and an optional painted colour. Materials are built
 * from scratch in each test, because a property that is absent and one set to its neutral value
 * give different results.
 */
#include <gtest/gtest.h>

#include "frontend/SceneLook.h"

namespace {

using Frontend::ShiftHsv;
using Platform::Color;

void ExpectColor(Color got, Color want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-3f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-3f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-3f) << what;
  EXPECT_NEAR(got.a, want.a, 1e-3f) << what;
}

TEST(SceneLook, HsvShiftTurnsScalesAndKeepsAlpha) {
  struct Case {
    const char* what;
    Color in;
    // Hue is added in degrees and may be negative or a full turn; saturation and value are
    // factors, so 0, 1, 1 is neutral. For {1, 0.5, 0.5} the saturation is 0.5, three times that is
    // 1.5, and stopping at 1 gives pure red.
    float h, s, v;
    Color want;
  } cases[] = {
      {"no change", {0.2f, 0.4f, 0.6f, 0.5f}, 0, 1, 1, {0.2f, 0.4f, 0.6f, 0.5f}},
      {"red turned a third is green", {1, 0, 0, 1}, 120, 1, 1, {0, 1, 0, 1}},
      {"red turned back a third is blue", {1, 0, 0, 1}, -120, 1, 1, {0, 0, 1, 1}},
      {"a full turn changes nothing", {0.9f, 0.3f, 0.1f, 1}, 360, 1, 1, {0.9f, 0.3f, 0.1f, 1}},
      {"no saturation is grey at the value", {1, 0.5f, 0, 1}, 0, 0, 1, {1, 1, 1, 1}},
      {"half value halves", {1, 0.5f, 0, 0.25f}, 0, 1, 0.5f, {0.5f, 0.25f, 0, 0.25f}},
      {"saturation past full stops at full", {1, 0.5f, 0.5f, 1}, 0, 3, 1, {1, 0, 0, 1}},
      {"grey has no hue to turn", {0.5f, 0.5f, 0.5f, 1}, 200, 1, 1, {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Case& c : cases) ExpectColor(ShiftHsv(c.in, c.h, c.s, c.v), c.want, c.what);
}

TEST(SceneLook, MaterialTintUsesOnlyThePropertiesItHas) {
  Platform::Material plain;
  plain.SetColor({0.1f, 0.2f, 0.3f, 1});
  ExpectColor(Frontend::TintedColor(plain), {0.1f, 0.2f, 0.3f, 1}, "untinted material");

  Platform::Material hueOnly;
  hueOnly.SetColor({1, 0, 0, 1});
  hueOnly.SetFloat(Frontend::kHueProperty, 120);  // saturation and value stay as they are
  ExpectColor(Frontend::TintedColor(hueOnly), {0, 1, 0, 1}, "hue only");

  Platform::Material darker;
  darker.SetColor({1, 0, 0, 1});
  darker.SetFloat(Frontend::kValueProperty, 0.5f);
  ExpectColor(Frontend::TintedColor(darker), {0.5f, 0, 0, 1}, "value only");
}

TEST(SceneLook, ATintedWhiteMaterialShiftsTheModelsPainting) {
  const Color suit{0.8f, 0.1f, 0.1f, 1};
  Platform::Material plainTint;  // the look of an unbought skin: no shift
  plainTint.SetColor({1, 1, 1, 1});
  // A hue of 0 shifts nothing, but having the property is what makes a white material take the
  // painted colour; the white material at the end lacks it and stays white.
  plainTint.SetFloat(Frontend::kHueProperty, 0);
  ExpectColor(Frontend::TintedColor(plainTint, &suit), suit, "unshifted");
  ExpectColor(Frontend::TintedColor(plainTint), {1, 1, 1, 1}, "nothing painted");

  // The copy keeps the white colour, so only the hue differs from the unshifted case.
  Platform::Material turned = plainTint;
  turned.SetFloat(Frontend::kHueProperty, 120);
  ExpectColor(Frontend::TintedColor(turned, &suit), {0.1f, 0.8f, 0.1f, 1}, "turned a third");

  // A coloured material is its own painting; an untinted one is not shifted at all.
  Platform::Material coloured;
  coloured.SetColor({0, 0, 1, 1});
  coloured.SetFloat(Frontend::kHueProperty, 0);
  ExpectColor(Frontend::TintedColor(coloured, &suit), {0, 0, 1, 1}, "coloured tint");
  Platform::Material white;
  white.SetColor({1, 1, 1, 1});
  ExpectColor(Frontend::TintedColor(white, &suit), {1, 1, 1, 1}, "untinted white");
}

}  // namespace
