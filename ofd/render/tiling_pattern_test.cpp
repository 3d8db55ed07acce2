#include "ofd/render/tiling_pattern.h"

#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "ofd/model/color_paint.h"
#include "ofd/model/testing/read_colour.h"

namespace ofd {
namespace {

// The tiling of a Pattern element as a colour holds it; the colours read
// stay for the test's run, as a document keeps its records while it draws.
std::optional<TilingPattern> read_tiling_pattern(const std::string& element) {
  static std::list<ColorValue> held;
  auto colour = testing::read_paint(element);
  if (!colour || !colour->paint) return std::nullopt;
  const ColorValue& kept = held.emplace_back(std::move(*colour));
  const auto* pattern = kept.paint->get_if<Pattern>();
  if (pattern == nullptr) return std::nullopt;
  return tiling_pattern(*pattern);
}

const std::string kCell =
    "<ofd:CellContent><ofd:PathObject ID=\"9\" Boundary=\"0 0 4 4\"><ofd:AbbreviatedData>M 0 0 L 4 4"
    "</ofd:AbbreviatedData></ofd:PathObject></ofd:CellContent>";

std::string pattern(const std::string& attrs, const std::string& cell = kCell) {
  return "<ofd:Pattern " + attrs + ">" + cell + "</ofd:Pattern>";
}

// The attributes as read: steps default to the cell's size (as does one
// that does not read), unknown words to the format's defaults.
TEST(TilingPatternTest, ReadsTheAttributesWithTheirDefaults) {
  struct Case {
    std::string element;
    double width, height, x_step, y_step;
    TilingPattern::Reflect reflect;
    bool relative_to_page;
    Matrix ctm;
  };
  using R = TilingPattern::Reflect;
  const Case cases[] = {
      // A real file's watermark.
      {pattern("Width=\"107.0079\" Height=\"26.2257\" XStep=\"127.0079\" YStep=\"66.2257\" "
               "CTM=\"0.7071 -0.7071 0.7071 0.7071 0 148.5035\""),
       107.0079, 26.2257, 127.0079, 66.2257, R::kNormal, false, Matrix::create(0.7071, -0.7071, 0.7071, 0.7071, 0, 148.5035)},
      {pattern("Width=\"4\" Height=\"3\" ReflectMethod=\"RowAndColumn\" RelativeTo=\"Page\""), 4, 3, 4, 3,
       R::kRowAndColumn, true, Matrix{}},
      {pattern("Width=\"4\" Height=\"3\" XStep=\"-6\" ReflectMethod=\"Row\" RelativeTo=\"Object\" CTM=\"1 2\""), 4, 3,
       6, 3, R::kRow, false, Matrix{}},
      {pattern("Width=\"4\" Height=\"3\" ReflectMethod=\"Column\""), 4, 3, 4, 3, R::kColumn, false, Matrix{}},
      {pattern("Width=\"4\" Height=\"3\" ReflectMethod=\"Diagonal\" RelativeTo=\"page\""), 4, 3, 4, 3, R::kNormal,
       false, Matrix{}},
      {pattern("Width=\"4\" Height=\"3\" YStep=\"\""), 4, 3, 4, 3, R::kNormal, false, Matrix{}},
      // Without prefixes, as some producers write.
      {"<Pattern Width=\"2\" Height=\"2\" YStep=\"5\"><CellContent/></Pattern>", 2, 2, 2, 5, R::kNormal, false,
       Matrix{}},
  };
  for (const Case& c : cases) {
    const auto p = read_tiling_pattern(c.element);
    ASSERT_TRUE(p) << c.element;
    EXPECT_EQ(std::vector<double>({p->width, p->height, p->x_step, p->y_step}),
              std::vector<double>({c.width, c.height, c.x_step, c.y_step}))
        << c.element;
    EXPECT_EQ(p->reflect, c.reflect) << c.element;
    EXPECT_EQ(p->relative_to_page, c.relative_to_page) << c.element;
    EXPECT_EQ(std::vector<double>({p->ctm.a, p->ctm.b, p->ctm.c, p->ctm.d, p->ctm.e, p->ctm.f}),
              std::vector<double>({c.ctm.a, c.ctm.b, c.ctm.c, c.ctm.d, c.ctm.e, c.ctm.f}))
        << c.element;
  }
}

TEST(TilingPatternTest, WhatCannotTileIsNoPattern) {
  for (const std::string& element : {
           pattern("Height=\"3\""),
           pattern("Width=\"0\" Height=\"3\""),
           pattern("Width=\"-4\" Height=\"3\""),
           pattern("Width=\"4\" Height=\"inf\""),
           pattern("Width=\"nan\" Height=\"3\""),
           pattern("Width=\"4mm\" Height=\"3\""),
           pattern("Width=\"4\" Height=\"3\" XStep=\"0\""),
           pattern("Width=\"4\" Height=\"3\" YStep=\"-inf\""),
           pattern("Width=\"4\" Height=\"3\"", ""),
           std::string("<ofd:AxialShd Width=\"4\" Height=\"3\">") + kCell + "</ofd:AxialShd>",
       }) {
    EXPECT_FALSE(read_tiling_pattern(element)) << element;
  }
}

// The cell's objects are read with the part, prefixes or not, as a layer's;
// an object the reader cannot read is skipped, as on a page.
TEST(TilingPatternTest, CellObjectsAreReadAsALayer) {
  auto p = read_tiling_pattern(pattern(
      "Width=\"10\" Height=\"10\"",
      "<ofd:CellContent Thumbnail=\"5\"><ofd:TextObject ID=\"95\" Boundary=\"0 0 10 10\" Alpha=\"51\" Font=\"72\" "
      "Size=\"3\"><ofd:TextCode X=\"0\" Y=\"3\">严禁复制</ofd:TextCode></ofd:TextObject>"
      "<PathObject ID=\"96\" Boundary=\"0 0 1 1\"><AbbreviatedData>M 0 0 L 1 1</AbbreviatedData></PathObject>"
      "</ofd:CellContent>"));
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->cell);
  const std::vector<ContentObject>& objects = *p->cell;
  ASSERT_EQ(objects.size(), 2u);
  const auto* text = objects[0].get_if<TextObject>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->font.font_id, "72");
  EXPECT_EQ(text->text_codes.at(0).text, "严禁复制");
  EXPECT_TRUE(objects[1].get_if<PathObject>());

  ::testing::internal::CaptureStderr();
  auto bad = read_tiling_pattern(pattern(
      "Width=\"10\" Height=\"10\"",
      "<ofd:CellContent><ofd:PathObject ID=\"1\" Boundary=\"0 0 1 1\" LineWidth=\"wide\"><ofd:AbbreviatedData>M 0 0"
      "</ofd:AbbreviatedData></ofd:PathObject></ofd:CellContent>"));
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(bad);
  EXPECT_TRUE(bad->cell->empty());
}

// The copies of the cell in a tile: (x, y) of the cell's corner (0, 0) and
// whether the copy is turned over along x and along y.
struct Copy {
  double x, y;
  bool flip_x = false, flip_y = false;
  bool operator==(const Copy&) const = default;
};

std::vector<Copy> copies(const TileLayout& tile) {
  std::vector<Copy> out;
  for (const Matrix& m : tile.cells) out.push_back({m.e, m.f, m.a < 0, m.d < 0});
  return out;
}

TEST(TilingPatternTest, TileLayoutsHoldEveryCopyThatShows) {
  struct Case {
    const char* what;
    std::string attrs;
    double width, height;
    std::vector<Copy> copies;
  };
  const Case cases[] = {
      {"one cell with a gap", "Width=\"4\" Height=\"3\" XStep=\"10\" YStep=\"5\"", 10, 5, {{0, 0}}},
      // Copy -2 covers [-20, 5), reaching 5 into the tile; copy -3 ends at -5.
      {"a cell wider than its step", "Width=\"25\" Height=\"3\" XStep=\"10\"", 10, 3, {{-20, 0}, {-10, 0}, {0, 0}}},
      {"a cell exactly two steps wide", "Width=\"20\" Height=\"3\" XStep=\"10\"", 10, 3, {{-10, 0}, {0, 0}}},
      // A mirrored copy turns over inside its box: its corner (0, 0) lies at
      // the far side of the box.
      {"rows mirror every other cell", "Width=\"4\" Height=\"3\" XStep=\"10\" ReflectMethod=\"Row\"", 20, 3,
       {{0, 0}, {14, 0, true}}},
      {"columns mirror every other row", "Width=\"4\" Height=\"3\" YStep=\"5\" ReflectMethod=\"Column\"", 4, 10,
       {{0, 0}, {0, 8, false, true}}},
      {"both", "Width=\"4\" Height=\"3\" ReflectMethod=\"RowAndColumn\"", 8, 6,
       {{0, 0}, {8, 0, true}, {0, 6, false, true}, {8, 6, true, true}}},
      {"wide mirrored cells", "Width=\"15\" Height=\"3\" XStep=\"10\" ReflectMethod=\"Row\"", 20, 3,
       {{5, 0, true}, {0, 0}, {25, 0, true}}},
  };
  for (const Case& c : cases) {
    auto p = read_tiling_pattern(pattern(c.attrs));
    ASSERT_TRUE(p) << c.what;
    auto tile = tile_layout(*p);
    ASSERT_TRUE(tile) << c.what;
    EXPECT_EQ(tile->width, c.width) << c.what;
    EXPECT_EQ(tile->height, c.height) << c.what;
    EXPECT_EQ(copies(*tile), c.copies) << c.what;
  }
  // Cells many steps wide would draw the cell over and over.
  auto wide = read_tiling_pattern(pattern("Width=\"1000\" Height=\"3\" XStep=\"1\""));
  ASSERT_TRUE(wide);
  EXPECT_FALSE(tile_layout(*wide));
  auto tiny = read_tiling_pattern(pattern("Width=\"1e300\" Height=\"1e300\" XStep=\"1e-300\""));
  ASSERT_TRUE(tiny);
  EXPECT_FALSE(tile_layout(*tiny));
}

TEST(TilingPatternTest, PlacementStartsAtTheObjectOrThePage) {
  auto p = read_tiling_pattern(pattern("Width=\"4\" Height=\"3\" CTM=\"2 0 0 2 1 0\""));
  ASSERT_TRUE(p);
  const Matrix object = Matrix::create(1, 0, 0, 1, 10, 20);
  const Matrix page = Matrix::create(1, 0, 0, 1, -5, -5);
  EXPECT_EQ(pattern_placement(*p, object, page).to_string(), "2 0 0 2 11 20");
  p->relative_to_page = true;
  EXPECT_EQ(pattern_placement(*p, object, page).to_string(), "2 0 0 2 -4 -5");
}

}  // namespace
}  // namespace ofd
