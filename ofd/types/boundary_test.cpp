/*
 * Checks the box value through its text forms and geometry tests: which texts parse and with what
 * message others fail, that written numbers read back, and where the edges of containment and
 * validity lie. Tables drive the parse cases, and boxes are compared exactly, without a tolerance.
 */
#include "ofd/types/boundary.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace ofd {
namespace {

TEST(Boundary, Parses) {
  struct Case {
    std::string text;
    Boundary box;
  };
  // Tabs, newlines, the no-break space U+00A0 and the ideographic space U+3000 separate numbers
  // too, and a run of white space counts as one gap.
  const Case cases[] = {
      {"0 0 210 297", {0, 0, 210, 297}},
      {"  10\t20\n30  40 ", {10, 20, 30, 40}},
      {"1\u00A02\u30003 4", {1, 2, 3, 4}},
      {"1e1 -2.5 +3 .5", {10, -2.5, 3, 0.5}},
  };
  for (const auto& c : cases) {
    auto b = Boundary::from_str(c.text);
    ASSERT_TRUE(b.has_value()) << c.text;
    EXPECT_EQ(*b, c.box) << c.text;
  }
  EXPECT_EQ(Boundary::from_str("0 0 210 297")->to_string(), "0 0 210 297");
}

TEST(Boundary, ParseFailures) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"1,2,3,4", "解析浮点数失败: invalid float literal"},
      {"1 2 3", "边界需要4个数字，但得到: 1 2 3"},
      {"1 2 3 4 5", "边界需要4个数字，但得到: 1 2 3 4 5"},
      {" 1 2 3 ", "边界需要4个数字，但得到:  1 2 3 "},  // the text as passed in
      {"1 2 x", "解析浮点数失败: invalid float literal"},  // a bad token wins over the count
      {"1 2 3 4 x", "解析浮点数失败: invalid float literal"},
      {"", "边界需要4个数字，但得到: "},
  };
  for (const auto& c : cases) {
    // error() on a successful parse is undefined behaviour, so a text added to the table has to
    // fail.
    EXPECT_EQ(Boundary::from_str(c.text).error(), c.message) << c.text;
    EXPECT_EQ(parse_boundary(c.text).error(), c.message) << c.text;
  }
}

TEST(Boundary, WritesShortestNumbersThatReadBack) {
  EXPECT_EQ((Boundary{10, 20.5, 30, 40}).to_string(), "10 20.5 30 40");
  // 0.1 + 0.2 is not the double nearest 0.3, so it takes all 17 digits to read it back.
  EXPECT_EQ((Boundary{0, 0, 0.1 + 0.2, 1}).to_string(), "0 0 0.30000000000000004 1");
  const Boundary odd{-0.0, std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), NAN};
  EXPECT_EQ(odd.to_string(), "-0 inf -inf NaN");
  auto back = Boundary::from_str(odd.to_string());
  ASSERT_TRUE(back.has_value());
  // -0.0 == 0.0 holds and NaN equals nothing, so == on the boxes could not check the sign or the
  // NaN.
  EXPECT_TRUE(std::signbit(back->x));
  EXPECT_TRUE(std::isinf(back->y) && std::isinf(back->width) && std::isnan(back->height));
}

TEST(Boundary, ContainsAddValid) {
  const Boundary outer{0, 0, 100, 100};
  EXPECT_TRUE(outer.contains(outer));
  EXPECT_TRUE(outer.contains({50, 0, 50, 100}));  // shares edges
  // The right edge is 50 + 50.0001 = 100.0001, just past 100.
  EXPECT_FALSE(outer.contains({50, 0, 50.0001, 10}));
  EXPECT_FALSE(outer.contains({-1e-9, 0, 1, 1}));
  EXPECT_FALSE(outer.contains({NAN, 0, 1, 1}));
  EXPECT_FALSE((Boundary{NAN, 0, 100, 100}).contains({1, 1, 1, 1}));

  EXPECT_EQ((Boundary{1, 2, 3, 4}).add({10, 20, 30, 40}), (Boundary{11, 22, 33, 44}));

  EXPECT_TRUE((Boundary{0, 0, 0, 0}).is_valid());
  EXPECT_TRUE((Boundary{0, 0, -0.0, 1}).is_valid());
  EXPECT_FALSE((Boundary{0, 0, -1, 1}).is_valid());
  EXPECT_FALSE((Boundary{INFINITY, 0, 1, 1}).is_valid());
  EXPECT_FALSE((Boundary{0, 0, 1, NAN}).is_valid());
  EXPECT_EQ((Boundary{10, 20.5, 30, 40}).debug_string(),
            "Boundary { x: 10.0, y: 20.5, width: 30.0, height: 40.0 }");
}

}  // namespace
}  // namespace ofd
