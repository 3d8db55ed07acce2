/*
 * Fixes the accepted number and boolean forms, their error messages and the written decimal form.
 * Good and bad texts sit in tables whose failures mostly name the input. The formatting tests also
 * read values back, since a written number must give the same value again.
 */
#include "ofd/base/number_text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace ofd {
namespace {

TEST(NumberText, FloatGrammar) {
  struct Case {
    const char* text;
    double value;
  };
  // Includes the edges of the grammar: a point with digits on one side only, leading zeros, and
  // exponents beyond the range of double.
  const Case ok[] = {
      {"5", 5},       {"5.", 5},          {".5", 0.5},          {"+3", 3},     {"-2.5", -2.5},
      {"1e1", 10},    {"1E+2", 100},      {"2.5e-1", 0.25},     {"007", 7},    {"1e400", INFINITY},
      {"-1e400", -INFINITY}, {"1e-400", 0}, {"INF", INFINITY}, {"-Infinity", -INFINITY},
  };
  for (const auto& c : ok) {
    auto v = parse_f64(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(*v, c.value) << c.text;
  }
  // NaN compares unequal to itself, so it can't go in the table above.
  EXPECT_TRUE(std::isnan(*parse_f64("nan")));
  EXPECT_TRUE(std::isnan(*parse_f64("NaN")));

  EXPECT_EQ(parse_f64("").error(), "cannot parse float from empty string");
  for (const char* bad : {" 10", "10 ", ".", "e5", "1e", "1e+", "0x10", "1,5", "+", "-", "++1",
                          "1.2.3", "nan(1)", "infinit", "1_000"}) {
    // Stops the test first if the text was accepted, since error() may only be called on a result
    // without a value.
    ASSERT_FALSE(parse_f64(bad).has_value()) << bad;
    EXPECT_EQ(parse_f64(bad).error(), "invalid float literal") << bad;
  }
}

TEST(NumberText, Float32RoundsOnce) {
  EXPECT_EQ(*parse_f32("0.3"), 0.3f);
  EXPECT_EQ(format_f32(0.3f), "0.3");
  EXPECT_EQ(format_f32(2.0f), "2");
  // Floats of this size are 4 apart, so seven digits, 4546223, are enough to identify the value
  // and a zero fills the last place.
  EXPECT_EQ(format_f32(45462232.0f), "45462230");
  // Here neighbouring floats are 1 apart or closer, so all seven digits are needed.
  EXPECT_EQ(format_f32(9999999.0f), "9999999");
  EXPECT_EQ(format_f32(*parse_f32("1e40")), "inf");
}

TEST(NumberText, UnsignedGrammar) {
  EXPECT_EQ(*parse_u32("+7"), 7u);
  EXPECT_EQ(*parse_u32("007"), 7u);
  EXPECT_EQ(*parse_u32("4294967295"), 4294967295u);
  EXPECT_EQ(*parse_u64("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(*parse_u8("255"), 255);
  struct Case {
    const char* text;
    std::string_view error;
  };
  // 4294967296 is one above the uint32 maximum. In "99999999999x" the overflow comes before the
  // bad letter, so the overflow is what gets reported.
  const Case bad[] = {
      {"", kIntEmpty},         {"+", kIntInvalidDigit},      {"-1", kIntInvalidDigit},
      {" 7", kIntInvalidDigit}, {"7.0", kIntInvalidDigit},   {"4294967296", kIntTooLarge},
      {"99999999999x", kIntTooLarge},
  };
  for (const auto& c : bad) {
    EXPECT_EQ(parse_u32(c.text).error(), c.error) << c.text;
  }
  EXPECT_EQ(parse_u8("256").error(), kIntTooLarge);
  EXPECT_EQ(parse_u64("18446744073709551616").error(), kIntTooLarge);
}

TEST(NumberText, Booleans) {
  for (const char* t : {"true", "True", "TRUE", "yes", "Yes", "YES", "t", "y", "1"}) {
    EXPECT_EQ(parse_bool(t), true) << t;
  }
  for (const char* f : {"false", "False", "FALSE", "no", "No", "NO", "f", "n", "0"}) {
    EXPECT_EQ(parse_bool(f), false) << f;
  }
  // Mixed case, surrounding space and empty text are refused, and the message repeats the input
  // unchanged.
  EXPECT_EQ(parse_bool("tRUE").error(), "Invalid boolean value 'tRUE'");
  EXPECT_EQ(parse_bool(" true").error(), "Invalid boolean value ' true'");
  EXPECT_EQ(parse_bool("").error(), "Invalid boolean value ''");
}

TEST(NumberText, FormatsPlainShortestDecimal) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {10, "10"},
      {0.5, "0.5"},
      {-3.25, "-3.25"},
      {2.0, "2"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1000000000000000000000"},
      {1e23, "100000000000000000000000"},
      {1e-7, "0.0000001"},
      {123456.789, "123456.789"},
      // Around the largest integers written without an exponent: shortest
      // digits, then zeros, never the binary value's exact digits.
      {999999999999999.9, "999999999999999.9"},
      {177851131824304260.0, "177851131824304260"},
      {-1e15, "-1000000000000000"},
      {0.0001, "0.0001"},
      {-0.0, "-0"},
      {0.0, "0"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {INFINITY, "inf"},
      {-INFINITY, "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_f64(c.value), c.text);
    std::string appended = "x=";
    append_f64(appended, c.value);
    EXPECT_EQ(appended, std::string("x=") + c.text);
  }
  // The smallest positive double: the shortest text is 5e-324, so 323 zeros stand between the
  // point and the 5.
  EXPECT_EQ(format_f64(5e-324), "0." + std::string(323, '0') + "5");
  // Every written number reads back to the same bits.
  for (double v : {0.1, 1.0 / 3, 1e300, -2.5e-300, 123.456e10, 1e22}) {
    EXPECT_EQ(*parse_f64(format_f64(v)), v) << v;
  }
  // Checks the sign bit because -0.0 == 0.0 would hide a lost minus.
  EXPECT_TRUE(std::signbit(*parse_f64(format_f64(-0.0))));
}

TEST(NumberText, FloorToI32Clamps) {
  // Truncation would give 0 here; floor goes down to -1.
  EXPECT_EQ(floor_to_i32(-0.5), -1);
  EXPECT_EQ(floor_to_i32(2.9), 2);
  EXPECT_EQ(floor_to_i32(1e300), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(floor_to_i32(-1e300), std::numeric_limits<std::int32_t>::min());
  // NaN has no nearest end of the range, so it has a fixed result of its own.
  EXPECT_EQ(floor_to_i32(NAN), 0);
}

}  // namespace
}  // namespace ofd
