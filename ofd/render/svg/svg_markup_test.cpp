/*
 * Pins the exact text that number formatting and CSS string escaping produce, since both go into
 * page markup unchanged.
 */
#include "ofd/render/svg/svg_markup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ofd::svg {
namespace {

TEST(SvgMarkupTest, PlainNumbers) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {210, "210"},
      {0.5, "0.5"},
      {96.0 / 25.4 * 210, "793.7007874015749"},
      {96.0 / 25.4 * 297, "1122.5196850393702"},
      {-3.25, "-3.25"},
      {0, "0"},
      {-0.0, "-0"},
      {1e21, "1000000000000000000000"},
      {1e23, "100000000000000000000000"},
      {1e-7, "0.0000001"},
      {123456.789e-3, "123.456789"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(plain_number(c.v), c.text) << c.text;
  EXPECT_EQ(six_decimals(10), "10.000000");
  EXPECT_EQ(six_decimals(12.5), "12.500000");
}

TEST(SvgMarkupTest, CssStringsCannotEndEarly) {
  EXPECT_EQ(escape_css_string("Sim Sun"), "Sim Sun");
  // The space is part of the escape: without it CSS would take the b as a further hex digit and
  // read the code point 22b.
  EXPECT_EQ(escape_css_string("a\"b"), "a\\22 b");
  EXPECT_EQ(escape_css_string("x</style><script>"), "x\\3c /style\\3e \\3c script\\3e ");
  EXPECT_EQ(escape_css_string("]]>\\'\n"), "]]\\3e \\5c \\27 \\a ");
  // Characters beyond ASCII stay as their own UTF-8 bytes, while the ampersand is escaped because
  // the style rule sits inside XML.
  EXPECT_EQ(escape_css_string("黑体&"), "黑体\\26 ");
}

}  // namespace
}  // namespace ofd::svg
