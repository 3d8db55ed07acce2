/*
 * Checks glyph_room on hand-built runs, one glyph at a time, comparing each answer with a table.
 * The rows cover positive steps, a last glyph borrowing an earlier step of its own class, and the
 * cases that give no room: a lone glyph, a zero or backward step, a missing position.
 */
#include "ofd/render/substitute_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace ofd {
namespace {

TEST(SubstituteFitTest, RoomIsTheStepToTheNextGlyphOrTheOneBefore) {
  using R = std::optional<double>;
  struct Case {
    const char* what;
    std::vector<Glyph> glyphs;
    // One entry for each glyph: the loop indexes rooms by glyph without a bounds check.
    std::vector<R> rooms;
  };
  // In the first row the steps are 5 - 0 = 5 and 12 - 5 = 7, and C repeats B's 7.
  const Case cases[] = {
      {"steps, the last glyph taking the one before it",
       {{0.0, 0, U'A'}, {5.0, 0, U'B'}, {12.0, 0, U'C'}},
       {5.0, 7.0, 7.0}},
      {"the last glyph taking the step of the one before it of its own class",
       {{0.0, 0, U'年'}, {10.0, 0, U'2'}, {15.0, 0, U'8'}, {20.0, 0, U'日'}},
       {10.0, 5.0, 5.0, 10.0}},
      {"a closing dash after a digit", {{0.0, 0, U'—'}, {10.0, 0, U'1'}, {15.0, 0, U'—'}}, {10.0, 5.0, 10.0}},
      {"a glyph alone", {{3.0, 0, U'A'}}, {std::nullopt}},
      {"a last glyph of a class of its own", {{0.0, 0, U'A'}, {5.0, 0, U'日'}}, {5.0, std::nullopt}},
      {"a column: no step across",
       {{0.0, 0, U'A'}, {0.0, 5, U'B'}},
       {std::nullopt, std::nullopt}},
      {"a step back", {{5.0, 0, U'A'}, {1.0, 0, U'B'}}, {std::nullopt, std::nullopt}},
      {"glyphs past the positions follow by their own advances",
       {{0.0, 0, U'A'}, {4.0, 0, U'B'}, {std::nullopt, 0, U'C'}},
       {4.0, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.glyphs.size(); ++i) {
      EXPECT_EQ(glyph_room(c.glyphs, i), c.rooms[i]) << c.what << ", glyph " << i;
    }
  }
}

}  // namespace
}  // namespace ofd
