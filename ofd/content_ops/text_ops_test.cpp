// The placement rule of text runs with glyph mappings: a mapping's glyphs
// take one offset step each, whatever number of characters they stand for.
#include "ofd/content_ops/text_ops.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ofd/model/delta_array.h"

namespace ofd {
namespace {

TextCode run(std::string text, std::string dx, std::optional<std::string> dy = std::nullopt) {
  TextCode code;
  code.text = std::move(text);
  code.x = 1;
  code.y = 2;
  code.delta_x = read_delta_array(dx);
  if (dy) code.delta_y = read_delta_array(*dy);
  return code;
}

TEST(PlaceRunGlyphsTest, MappedGlyphsTakeOneStepEach) {
  const auto none = std::nullopt;
  struct Case {
    const char* name;
    TextCode code;
    std::vector<RunGlyphMapping> mappings;
    std::vector<PlacedGlyph> glyphs;
  } cases[] = {
      {"a ligature stands for two characters and takes one step", run("afix", "2 3 4"), {{1, 2, {191}}},
       {{1.0, 2, 0, 1, none}, {3.0, 2, 1, 2, 191u}, {6.0, 2, 3, 1, none}}},
      {"one character drawn as two glyphs takes two steps", run("ab", "2 3"), {{0, 1, {7, 8}}},
       {{1.0, 2, 0, 1, 7u}, {3.0, 2, 0, 0, 8u}, {6.0, 2, 1, 1, none}}},
      {"a mapping past the characters is not used", run("ab", "2"), {{1, 2, {9}}},
       {{1.0, 2, 0, 1, none}, {3.0, 2, 1, 1, none}}},
      {"an overlapping mapping is not used", run("abc", "2 2"), {{0, 2, {5}}, {1, 1, {6}}},
       {{1.0, 2, 0, 2, 5u}, {3.0, 2, 2, 1, none}}},
      // Positions count drawn characters: a line break laying out the XML
      // before the text, or inside a mapped stretch, counts for nothing.
      {"control characters are not counted", run("\nab\nc", "2"), {{1, 2, {3}}},
       {{1.0, 2, 1, 1, none}, {3.0, 2, 2, 3, 3u}}},
      {"DeltaY moves the glyphs after a ligature", run("fia", "4", "3"), {{0, 2, {1}}},
       {{1.0, 2, 0, 2, 1u}, {5.0, 5, 2, 1, none}}},
      {"a DeltaY step past DeltaX keeps x", run("abc", "2", "g 2 1"), {},
       {{1.0, 2, 0, 1, none}, {3.0, 3, 1, 1, none}, {3.0, 4, 2, 1, none}}},
  };
  for (const auto& c : cases) {
    const std::u32string chars = utf8_code_points(c.code.text);
    EXPECT_EQ(place_run_glyphs(chars, c.code, c.mappings), c.glyphs) << c.name;
  }
}

TEST(GlyphPositionsTest, FollowTheRenderersPlacement) {
  // DeltaY moves characters down and control characters are not placed, as
  // the renderer places them; a character past the offsets stands at X.
  const TextCode code = run("a\tbc", "3", "0 4");
  EXPECT_EQ(glyph_positions(code),
            (std::vector<GlyphPosition>{{1, 2, U'a'}, {4, 2, U'b'}, {4, 6, U'c'}}));
}

TEST(RunGlyphMappingsTest, PositionsCountTheCharactersOfAllRuns) {
  TextObject text;
  text.text_codes = {run("ab", ""), run("c", ""), run("defg", "")};
  auto mapping = [](std::uint32_t position, std::uint32_t count, std::string glyphs) {
    CGTransform m;
    m.code_position = position;
    m.code_count = count;
    m.glyphs = std::move(glyphs);
    return m;
  };
  text.cg_transform = mapping(0, 2, "11 12");
  text.more_cg_transforms = {
      mapping(2, 2, "13"),      // across two runs
      mapping(3, 2, "14"),      // "de", in the third run
      mapping(4, 1, "15"),      // overlaps the one before
      mapping(5, 1, "x"),       // not a glyph number
      mapping(6, 1, "16  17"),  // "g" as two glyphs
  };
  const auto runs = run_glyph_mappings(text);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], (std::vector<RunGlyphMapping>{{0, 2, {11, 12}}}));
  EXPECT_TRUE(runs[1].empty());
  EXPECT_EQ(runs[2], (std::vector<RunGlyphMapping>{{0, 2, {14}}, {3, 1, {16, 17}}}));
}

}  // namespace
}  // namespace ofd
