/*
 * Checks the glyph list of a run against hand-worked positions. code_of builds a run at (1, 2)
 * from delta strings, a table of runs is compared glyph by glyph, and a separate test feeds in
 * values that overflow or are not numbers. A missing x means that the glyph follows its
 * predecessor by advance.
 */
#include "ofd/render/run_glyphs.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ofd/model/delta_array.h"

namespace ofd {
namespace {

TextCode code_of(std::string text, std::optional<std::string> dx, std::optional<std::string> dy) {
  TextCode code;
  code.text = std::move(text);
  code.x = 1;
  code.y = 2;
  // An absent string leaves the field unset, which lets a case give one axis alone.
  if (dx) code.delta_x = read_delta_array(*dx);
  if (dy) code.delta_y = read_delta_array(*dy);
  return code;
}

TEST(RunGlyphsTest, PositionsFollowTheDeltas) {
  const auto none = std::nullopt;
  struct Case {
    const char* name;
    TextCode code;
    std::vector<Glyph> glyphs;
  } cases[] = {
      {"DeltaX places every character it covers; the rest follow by advance",
       code_of("abc", "2", none),
       {{1.0, 2, U'a'}, {3.0, 2, U'b'}, {std::nullopt, 2, U'c'}}},
      // Vertical labels of invoices (购买方, 销售方) give DeltaY alone.
      {"DeltaY without DeltaX stacks a column", code_of("购买方", none, "g 2 4"),
       {{1.0, 2, U'购'}, {1.0, 6, U'买'}, {1.0, 10, U'方'}}},
      {"DeltaY longer than DeltaX keeps the last x", code_of("abc", "3", "0 5"),
       {{1.0, 2, U'a'}, {4.0, 2, U'b'}, {4.0, 7, U'c'}}},
      {"DeltaY moves the following glyphs down", code_of("abcde", "2 -2 2", "0 4"),
       {{1.0, 2, U'a'}, {3.0, 2, U'b'}, {1.0, 6, U'c'}, {3.0, 6, U'd'}, {std::nullopt, 6, U'e'}}},
      // A line break before the text takes neither a glyph nor a delta.
      {"control characters are dropped", code_of("\nAb\tc\x7f", "5 6", none),
       {{1.0, 2, U'A'}, {6.0, 2, U'b'}, {12.0, 2, U'c'}}},
      {"a run of control characters only draws nothing", code_of("\r\n", "1", none), {}},
      {"no deltas", code_of("ab", none, none), {{1.0, 2, U'a'}, {std::nullopt, 2, U'b'}}},
  };
  // Whole lists are compared, so a surplus or missing glyph fails too. In the column case "g 2 4"
  // stands for two deltas of 4, giving y 2, 6 and 10.
  for (const auto& c : cases) EXPECT_EQ(run_glyphs(c.code), c.glyphs) << c.name;
}

std::optional<std::string> none_text() { return std::nullopt; }

TEST(RunGlyphsTest, NonFinitePositionsAreNotHandedOn) {
  TextCode code = code_of("ab", "1e308", none_text());
  code.x = 1e308;
  // Set directly rather than through read_delta_array; the NaN must come out as y 0, not be passed
  // to a backend.
  code.delta_y = DeltaArray{{std::numeric_limits<double>::quiet_NaN()}};
  const std::vector<Glyph> glyphs = run_glyphs(code);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].x, 1e308);
  EXPECT_FALSE(glyphs[1].x);  // 2e308 overflows
  EXPECT_EQ(glyphs[1].y, 0);
}

}  // namespace
}  // namespace ofd
