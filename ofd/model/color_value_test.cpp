/*
 * Checks how a ColorValue turns into a Color: which reading of the text wins, how alpha scales,
 * and which names with_color_space takes. The two tables build a fresh value per row, set its
 * optional fields directly and compare what to_color returns, so no row depends on another.
 */
#include "ofd/model/color_value.h"

#include <gtest/gtest.h>

namespace ofd {
namespace {

constexpr auto kRgb = ColorSpaceType::kRgb;

TEST(ColorValue, ToColor) {
  struct Case {
    const char* value;
    std::optional<ColorSpaceType> space;
    Color color;
  };
  // Every colour carries four components and then alpha; RGB leaves the fourth component at 0.
  const Color black{kRgb, {0, 0, 0, 0}, 1};
  const Color red{kRgb, {1, 0, 0, 0}, 1};
  // Fractional components are clamped to 0..1, not scaled down from bytes: gray "128" becomes 1,
  // and CMYK "0.2 2 -1" becomes 0.2, 1, 0 with the absent fourth as 0. The fourth RGBA token is
  // clamped the same way, so 128 there means opaque.
  const Case cases[] = {
      {"255 0 0", std::nullopt, red},
      {"255 0 0", ColorSpaceType::kCmyk, red},  // three bytes win over the colour space
      {"0.5 0.5 0.5", std::nullopt, black},
      {"#FF0000", std::nullopt, red},
      {"red", std::nullopt, red},
      {"0 0 0 255", ColorSpaceType::kCmyk, Color{ColorSpaceType::kCmyk, {0, 0, 0, 0}, 1}},
      {"0.2 2 -1", ColorSpaceType::kCmyk, Color{ColorSpaceType::kCmyk, {0.2, 1, 0, 0}, 1}},
      {"0.5", ColorSpaceType::kGray, Color{ColorSpaceType::kGray, {0.5, 0, 0, 0}, 1}},
      {"128", ColorSpaceType::kGray, Color{ColorSpaceType::kGray, {1, 0, 0, 0}, 1}},
      {"255 0 0 0.5", ColorSpaceType::kRgba, Color{kRgb, {1, 0, 0, 0}, 0.5}},
      {"255 0 0 128", ColorSpaceType::kRgba, red},
      {"10 20 30 40", kRgb, Color{kRgb, {10 / 255.0, 20 / 255.0, 30 / 255.0, 0}, 1}},
      {"10 20 30 40", ColorSpaceType::kHsv, Color{kRgb, {10 / 255.0, 20 / 255.0, 30 / 255.0, 0}, 1}},
      // Too few or unreadable tokens for the colour space: opaque black.
      {"0.5 0.5 0.5", kRgb, black},
      {"1 2", kRgb, black},
      {"255 0 0", ColorSpaceType::kGray, red},
      {"", ColorSpaceType::kGray, black},
      {"x", ColorSpaceType::kGray, black},
      {"255 0 0 x", ColorSpaceType::kRgba, black},
      {"255 0", ColorSpaceType::kRgba, black},
      {"0.1 x 0.1", ColorSpaceType::kCmyk, black},
      {"0.1 0.1", ColorSpaceType::kCmyk, black},
      {"", std::nullopt, black},
      // Components written in hexadecimal, with or without a colour space.
      {"#ee #20 #25", std::nullopt, Color{kRgb, {0xee / 255.0, 0x20 / 255.0, 0x25 / 255.0, 0}, 1}},
      {"#0 #0 #0", kRgb, black},
      {"#FF 0 #0", kRgb, red},
      {"#fff #0 #0", kRgb, black},
      {"#g0 #0 #0", kRgb, black},
  };
  for (const auto& c : cases) {
    ColorValue v = ColorValue::create(c.value);
    // Set directly because with_color_space knows only four names and could not produce the kHsv
    // row.
    v.color_space = c.space;
    EXPECT_EQ(v.to_color(), c.color) << v.debug_string();
  }
}

// The attribute is divided by 255 and multiplied into the alpha of the text: 51 / 255 = 0.2, times
// 0.5 from the RGBA text, gives 0.1. Values outside the range are clamped, so 300 is opaque and -5
// transparent, and an absent attribute changes nothing.
TEST(ColorValue, AlphaRunsFrom0To255) {
  struct Case {
    std::optional<double> alpha;
    std::optional<ColorSpaceType> space;
    const char* value;
    double expected;
  } cases[] = {
      {std::nullopt, std::nullopt, "255 0 0", 1.0},
      {255, std::nullopt, "255 0 0", 1.0},
      {0, std::nullopt, "255 255 255", 0.0},  // the white box that hid a page of text
      {102, std::nullopt, "170 160 165", 0.4},
      {51, ColorSpaceType::kRgba, "255 0 0 0.5", 0.1},
      {300, std::nullopt, "255 0 0", 1.0},
      {-5, std::nullopt, "255 0 0", 0.0},
  };
  for (const auto& c : cases) {
    ColorValue v = ColorValue::create(c.value);
    v.color_space = c.space;
    v.alpha = c.alpha;
    EXPECT_DOUBLE_EQ(v.to_color().alpha, c.expected) << c.value << " " << c.alpha.value_or(-1);
  }
}

TEST(ColorValue, WithColorSpace) {
  // Each call below works on a copy, so v keeps no colour space and a rejected name shows up as
  // nullopt.
  const ColorValue v = ColorValue::create("0.5");
  EXPECT_EQ(v.with_color_space("Gray").color_space, ColorSpaceType::kGray);
  EXPECT_EQ(v.with_color_space("CMYK").color_space, ColorSpaceType::kCmyk);
  EXPECT_EQ(v.with_color_space("GRAY").color_space, std::nullopt);
  EXPECT_EQ(v.with_color_space("HSL").color_space, std::nullopt);
  // A rejected name keeps the colour space set earlier; it does not clear it.
  EXPECT_EQ(v.with_color_space("RGB").with_color_space("gray").color_space, kRgb);
}

}  // namespace
}  // namespace ofd
