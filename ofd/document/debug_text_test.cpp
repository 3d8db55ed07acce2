/*
 * Compares the debug text helpers with literal expected strings, so that a changed space or digit
 * in one of these forms fails. Numbers and quoted texts are tried on their own first, then a
 * record, a list and optional values, which join forms already built.
 */
#include "ofd/document/debug_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ofd {
namespace {

TEST(DebugNumber, ShortestFormWithFractionOrExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.0"},           {-0.0, "-0.0"},         {1.0, "1.0"},
      {0.25, "0.25"},         {0.5, "0.5"},           {210.0, "210.0"},
      {-3.75, "-3.75"},       {0.1, "0.1"},           {0.0001, "0.0001"},
      {0.00001, "1e-5"},      {2.5e-5, "2.5e-5"},     {1e16, "1e16"},
      {1e20, "1e20"},         {1.5e20, "1.5e20"},     {9999999999999998.0, "9999999999999998.0"},
      {123456.789, "123456.789"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(debug_f64(c.value), c.text) << c.text;
  EXPECT_EQ(debug_f64(std::nan("")), "NaN");
}

TEST(DebugQuoted, EscapesControlsAndKeepsPrintableText) {
  EXPECT_EQ(debug_quoted("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(debug_quoted("l1\nl2\t\r"), R"("l1\nl2\t\r")");
  // The length is given because a plain literal would end at its NUL and lose the y.
  EXPECT_EQ(debug_quoted(std::string_view("x\0y", 3)), R"("x\0y")");
  EXPECT_EQ(debug_quoted("\x01\x7f"), R"("\u{1}\u{7f}")");
  EXPECT_EQ(debug_quoted("宋体 'q'"), "\"宋体 'q'\"");
  // 0xFF never occurs in UTF-8, so it becomes U+FFFD, written here as its bytes EF BF BD.
  EXPECT_EQ(debug_quoted("\xff"), "\"\xEF\xBF\xBD\"");
  // A bad stretch as long as a replacement character is still not passed on.
  EXPECT_EQ(debug_quoted("\xF0\x9F\x98!"), "\"\xEF\xBF\xBD!\"");
}

TEST(DebugRecord, JoinsFieldsOnOneLine) {
  EXPECT_EQ(DebugRecord("Boundary")
                .field("x", debug_f64(0))
                .field("y", debug_f64(0.5))
                .str(),
            "Boundary { x: 0.0, y: 0.5 }");
  EXPECT_EQ(debug_text_list({"a", "b"}), R"(["a", "b"])");
  EXPECT_EQ(debug_text_list({}), "[]");
  std::optional<int> none;
  EXPECT_EQ(debug_optional(none, [](int v) { return std::to_string(v); }), "None");
  EXPECT_EQ(debug_optional(std::optional<int>(3), [](int v) { return std::to_string(v); }),
            "Some(3)");
}

}  // namespace
}  // namespace ofd
