/*
 * Pins down how Color reads, converts and writes colours, including the exact text of each failure
 * message. The first three tests walk tables of input and expected result, and the last calls the
 * writers directly. Colours are compared with Color's own equality, which takes in the space tag,
 * all four components and alpha with no tolerance, so an expected number has to be the identical
 * double.
 */
#include "ofd/types/color.h"

#include <cmath>

#include <gtest/gtest.h>

namespace ofd {
namespace {

constexpr double k128 = 128 / 255.0;

// The fourth component is 0 because equality compares it even for RGB colours.
Color rgb(double r, double g, double b, double a = 1) {
  return Color{ColorSpaceType::kRgb, {r, g, b, 0}, a};
}

TEST(Color, ParsesColourTexts) {
  struct Case {
    std::string text;
    Color color;
  };
  const Case cases[] = {
      {"#FF0000", rgb(1, 0, 0)},
      {"#f00", rgb(1, 0, 0)},
      {"#abc", rgb(170 / 255.0, 187 / 255.0, 204 / 255.0)},
      {"#FF000080", rgb(1, 0, 0, k128)},
      {"##fff", rgb(1, 1, 1)},
      {"#+f+f+f", rgb(15 / 255.0, 15 / 255.0, 15 / 255.0)},
      {"RGB(255, 0, 0)", rgb(1, 0, 0)},
      {"RGB( +255 ,0,0)", rgb(1, 0, 0)},
      {"RGBA(0,0,255,0.5)", rgb(0, 0, 1, 0.5)},
      {"RGBA(0,0,255,2)", rgb(0, 0, 1, 1)},
      {"RGBA(0,0,255,NaN)", rgb(0, 0, 1, 0)},
      {"CMYK(0,0,0,1)", Color{ColorSpaceType::kCmyk, {0, 0, 0, 1}, 1}},
      {"CMYK(0,0,0,100)", Color{ColorSpaceType::kCmyk, {0, 0, 0, 1}, 1}},
      {"  Red  ", rgb(1, 0, 0)},
      {"GREEN", rgb(0, 1, 0)},
      {"grey", rgb(k128, k128, k128)},
      {"silver", rgb(192 / 255.0, 192 / 255.0, 192 / 255.0)},
      {"blac\u212A", rgb(0, 0, 0)},  // KELVIN SIGN lower-cases to k
  };
  for (const auto& c : cases) {
    auto color = Color::from_str(c.text);
    // The streamed error() is evaluated only when the assertion fails, which is the only time an
    // error exists.
    ASSERT_TRUE(color.has_value()) << c.text << ": " << color.error();
    EXPECT_EQ(*color, c.color) << c.text;
  }
}

// Each message shows which test fires first. The trailing comma of "RGB(255,0,0,)" makes a fourth,
// empty piece, so the count fails before any number is read, while "CMYK(0,0,0,)" has its four
// pieces and fails on the empty last one.
TEST(Color, ParseFailures) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"#", "十六进制颜色长度必须为3、6或8个字符"},
      {"#12345", "十六进制颜色长度必须为3、6或8个字符"},
      {"#GG0000", "解析红色分量失败: invalid digit found in string"},
      {"#00GG00", "解析绿色分量失败: invalid digit found in string"},
      {"#0000+-", "解析蓝色分量失败: invalid digit found in string"},
      {"#000000zz", "解析Alpha分量失败: invalid digit found in string"},
      {"#+00", "解析红色分量失败: invalid digit found in string"},
      {"#\u4E2D\u4E2D", "解析红色分量失败: invalid digit found in string"},  // 6 bytes, split chars
      {"RGB(256,0,0)", "解析R分量失败: number too large to fit in target type"},
      {"RGB(0.5,0,0)", "解析R分量失败: invalid digit found in string"},
      {"RGB(-1,0,0)", "解析R分量失败: invalid digit found in string"},
      {"RGB(,0,0)", "解析R分量失败: cannot parse integer from empty string"},
      {"RGB(0,x,0)", "解析G分量失败: invalid digit found in string"},
      {"RGB(255,0)", "RGB颜色需要3个分量"},
      {"RGB(255,0,0,)", "RGB颜色需要3个分量"},
      {"RGBA(0,0,0)", "RGBA颜色需要4个分量"},
      {"RGBA(0,0,0,x)", "解析A分量失败: invalid float literal"},
      {"CMYK(0,0,0)", "CMYK颜色需要4个分量"},
      {"CMYK(0,0,0,)", "解析K分量失败: cannot parse float from empty string"},
      {"rgb(255,0,0)", "无法解析的颜色格式: rgb(255,0,0)"},
      {"RGB(1,2,3", "无法解析的颜色格式: RGB(1,2,3"},
      {" orange ", "无法解析的颜色格式: orange"},
      {"", "颜色字符串为空"},
      {" \u3000", "颜色字符串为空"},
  };
  for (const auto& c : cases) {
    auto color = Color::from_str(c.text);
    // Has to stop the test here, since error() may not be read from a result that holds a colour.
    ASSERT_FALSE(color.has_value()) << c.text;
    EXPECT_EQ(color.error(), c.message) << c.text;
  }
}

// Alpha is carried over for HSL and CMYK, but the Lab row gives opaque white although its input
// alpha is 0.5. A Named colour keeps its tag as well as its components.
TEST(Color, ConvertsToRgb) {
  struct Case {
    Color in;
    Color out;
  };
  const Case cases[] = {
      {Color{ColorSpaceType::kHsl, {0, 1, 0.5, 0}, 1}, rgb(1, 0, 0)},
      {Color{ColorSpaceType::kHsl, {0.3, 0, 0.25, 0}, 0.5}, rgb(0.25, 0.25, 0.25, 0.5)},
      {Color{ColorSpaceType::kHsv, {0.5, 1, 1, 0}, 1}, rgb(0, 1, 1)},
      {Color{ColorSpaceType::kHsv, {-0.25, 1, 1, 0}, 1}, rgb(0, 0, 0)},
      {Color{ColorSpaceType::kHsv, {0.1, 0, 0.7, 0}, 1}, rgb(0.7, 0.7, 0.7)},
      {Color{ColorSpaceType::kGray, {0.5, 0, 0, 0}, 1}, rgb(0.5, 0.5, 0.5)},
      {Color{ColorSpaceType::kCmyk, {0, 0, 0, 1}, 1}, rgb(0, 0, 0)},
      {Color{ColorSpaceType::kCmyk, {1, 0, 0, 0}, 0.3}, rgb(0, 1, 1, 0.3)},
      {Color{ColorSpaceType::kLab, {0.1, 0.2, 0.3, 0}, 0.5}, rgb(1, 1, 1, 1)},
      {Color{ColorSpaceType::kNamed, {1, 0, 0, 0}, 1}, Color{ColorSpaceType::kNamed, {1, 0, 0, 0}, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.in.to_rgb(), c.out) << c.in.debug_string();
  }
  // HSL wraps a negative hue (-0.25 is a violet), unlike HSV above.
  const Color violet = Color{ColorSpaceType::kHsl, {-0.25, 1, 0.5, 0}, 1}.to_rgb();
  // Hue -0.25 wraps to 0.75, halfway between blue (2/3) and magenta (5/6), so red is about one
  // half; it gets a tolerance for rounding in the hue arithmetic, while green and blue must be
  // exact.
  EXPECT_NEAR(violet.components[0], 0.5, 1e-12);
  EXPECT_EQ(violet.components[1], 0);
  EXPECT_EQ(violet.components[2], 1);
}

// Channels are limited to 0..1 and rounded to a byte: 0.5 * 255 = 127.5 becomes 128, or 80 in
// hexadecimal. The Lab row keeps alpha 0.5 in its CSS text, unlike to_rgb() above, which returns
// alpha 1 for Lab.
TEST(Color, WritesHexAndCss) {
  EXPECT_EQ(rgb(1, 0, 0).to_hex(), "#FF0000");
  EXPECT_EQ(rgb(1, 0, 0).to_css(), "#FF0000");
  const Color half_red = *Color::from_str("#FF000080");
  EXPECT_EQ(half_red.to_hex(), "#FF000080");
  EXPECT_EQ(half_red.to_css(), "rgba(255, 0, 0, 0.5019607843137255)");
  EXPECT_EQ(rgb(1, 0.5, 0, 0.5).to_css(), "rgba(255, 128, 0, 0.5)");
  EXPECT_EQ(rgb(0.5, 0.5, 0.5).to_css(), "#808080");
  EXPECT_EQ(rgb(2, -1, NAN).to_hex(), "#FF0000");
  EXPECT_EQ((Color{ColorSpaceType::kLab, {}, 0.5}).to_css(), "rgba(255, 255, 255, 0.5)");
  EXPECT_EQ((Color{ColorSpaceType::kRgba, {0, 1, 0, 0}, 1}).to_css(), "#00FF00");
  EXPECT_EQ((Color{ColorSpaceType::kNamed, {0, 0, 1, 0}, 1}).to_hex(), "#0000FF");
  EXPECT_EQ((Color{ColorSpaceType::kCmyk, {0, 0, 0, 0}, 1}).to_hex(), "#FFFFFF");
}

}  // namespace
}  // namespace ofd
