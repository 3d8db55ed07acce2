// Tiling patterns drawn through the whole pipeline (reader, renderer, both
// backends): the cell's objects repeated at the steps, mirrored, placed from
// the object or the page, at the object's alpha; and patterns that cannot be
// drawn leave their area unpainted without failing the page.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <tuple>
#include <string>
#include <vector>

#include "ofd/render/testing/both_backends.h"
#include "ofd/render/testing/recording_backend.h"

namespace ofd {
namespace {

// A 4 mm red square at the corner of a 10 mm cell.
const std::string kRedSquare =
    "<ofd:CellContent><ofd:PathObject ID=\"9\" Boundary=\"0 0 4 4\" Fill=\"true\" Stroke=\"false\">"
    "<ofd:FillColor Value=\"255 0 0\"/><ofd:AbbreviatedData>M 0 0 L 4 0 L 4 4 L 0 4 C</ofd:AbbreviatedData>"
    "</ofd:PathObject></ofd:CellContent>";

std::string pattern(const std::string& attrs, const std::string& cell = kRedSquare) {
  return "<ofd:Pattern " + attrs + ">" + cell + "</ofd:Pattern>";
}

// A path over the box `boundary` (its own 80 × 40 mm) filled with `fill`.
std::string filled_path(const std::string& boundary, const std::string& fill, const std::string& more = "") {
  return "<ofd:PathObject ID=\"1\" Boundary=\"" + boundary + "\" Fill=\"true\" Stroke=\"false\" " + more + ">" +
         "<ofd:FillColor Value=\"0 0 0\">" + fill + "</ofd:FillColor>" +
         "<ofd:AbbreviatedData>M 0 0 L 80 0 L 80 40 L 0 40 C</ofd:AbbreviatedData></ofd:PathObject>";
}

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

using testing::near;

struct Sample {
  double x, y;
  std::uint32_t rgb;
};

// The fill of the page's own path and the pattern it names.
pugi::xml_node filled_pattern(const testing::RenderedPage& page) {
  const auto path = page.svg.select_node("//path[not(ancestor::pattern) and not(ancestor::clipPath)]").node();
  const std::string fill = path.attribute("fill").value();
  if (!fill.starts_with("url(#")) return {};
  return page.svg.select_node(("//pattern[@id='" + fill.substr(5, fill.size() - 6) + "']").c_str()).node();
}

// Raster samples on squares and in the gaps between them, two cells away
// from the first too; the SVG pattern's tile and placement.
TEST(TilingPatternRenderTest, CellsRepeatAtTheirSteps) {
  struct Case {
    const char* what;
    std::string object;
    std::vector<Sample> samples;
    const char* tile_width;
    const char* transform;
  };
  const Case cases[] = {
      {"steps of the cell's size", filled_path("10 5 80 40", pattern("Width=\"10\" Height=\"10\"")),
       {{12, 7, kRed}, {32, 7, kRed}, {12, 27, kRed}, {17, 7, kWhite}, {12, 12, kWhite}, {95, 7, kWhite}},
       "10", "matrix(1 0 0 1 10 5)"},
      {"wider steps leave wider gaps", filled_path("10 5 80 40", pattern("Width=\"10\" Height=\"10\" XStep=\"15\"")),
       {{12, 7, kRed}, {42, 7, kRed}, {22, 7, kWhite}, {32, 7, kWhite}},
       "15", "matrix(1 0 0 1 10 5)"},
      {"the pattern's CTM scales the grid",
       filled_path("10 5 80 40", pattern("Width=\"10\" Height=\"10\" CTM=\"2 0 0 2 0 0\"")),
       {{16, 11, kRed}, {56, 11, kRed}, {22, 7, kWhite}, {26, 11, kWhite}},
       "10", "matrix(2 0 0 2 10 5)"},
      // The path's own CTM halves the grid as it halves the path.
      {"the object's CTM scales the grid",
       filled_path("10 5 80 40", pattern("Width=\"10\" Height=\"10\""), "CTM=\"0.5 0 0 0.5 0 0\""),
       {{11, 6, kRed}, {21, 6, kRed}, {13.5, 6, kWhite}, {55, 6, kWhite}},
       "10", "matrix(0.5 0 0 0.5 10 5)"},
      // Every other square turns over to the right side of its cell.
      {"rows mirror every other cell",
       filled_path("10 5 80 40", pattern("Width=\"10\" Height=\"10\" ReflectMethod=\"Row\"")),
       {{12, 7, kRed}, {28, 7, kRed}, {32, 7, kRed}, {22, 7, kWhite}, {18, 7, kWhite}},
       "20", "matrix(1 0 0 1 10 5)"},
      {"the grid starts at the object", filled_path("13 13 80 30", pattern("Width=\"10\" Height=\"10\"")),
       {{15, 15, kRed}, {21, 21, kWhite}}, "10", "matrix(1 0 0 1 13 13)"},
      {"the grid starts at the page",
       filled_path("13 13 80 30", pattern("Width=\"10\" Height=\"10\" RelativeTo=\"Page\"")),
       {{15, 15, kWhite}, {21, 21, kRed}, {41, 31, kRed}}, "10", ""},
      // The object's alpha lies over the cell's colours.
      {"the path's alpha", filled_path("10 5 80 40", pattern("Width=\"10\" Height=\"10\""), "Alpha=\"128\""),
       {{12, 7, 0xFF7F7F}, {17, 7, kWhite}}, "10", "matrix(1 0 0 1 10 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::RenderedPage page;
    testing::render_both(testing::one_page_document(c.object), 0, page, c.what);
    const pugi::xml_node tile = filled_pattern(page);
    ASSERT_TRUE(tile) << page.svg_text.substr(0, 2000);
    EXPECT_STREQ(tile.attribute("patternUnits").value(), "userSpaceOnUse");
    EXPECT_STREQ(tile.attribute("width").value(), c.tile_width);
    EXPECT_STREQ(tile.attribute("patternTransform").value(), c.transform);
    // The cell's square, red (at the path's alpha in the last case).
    EXPECT_TRUE(tile.select_node(".//path[@fill='#FF0000' or starts-with(@fill, 'rgba(255, 0, 0, 0.5')]"));
    for (const Sample& s : c.samples) {
      EXPECT_TRUE(near(page.at(s.x, s.y), s.rgb))
          << "at " << s.x << ", " << s.y << ": " << std::hex << page.at(s.x, s.y) << " for " << s.rgb;
    }
  }
}

// A pattern that cannot be drawn leaves its area unpainted (never black) and
// the page renders; the path's stroke still shows.
TEST(TilingPatternRenderTest, PatternsThatCannotBeDrawnPaintNothing) {
  // The reader skips an object it cannot read: the cell is left empty.
  const std::string unreadable_cell =
      "<ofd:CellContent><ofd:PathObject ID=\"9\" Boundary=\"0 0 4 4\" LineWidth=\"wide\"><ofd:AbbreviatedData>"
      "M 0 0 L 4 4</ofd:AbbreviatedData></ofd:PathObject></ofd:CellContent>";
  for (const std::string& bad : {
           pattern("Width=\"0\" Height=\"10\""),
           pattern("Height=\"10\""),
           pattern("Width=\"10\" Height=\"10\" XStep=\"0\""),
           pattern("Width=\"10\" Height=\"10\" YStep=\"inf\""),
           pattern("Width=\"10\" Height=\"10\" CTM=\"0 0 0 0 0 0\""),
           pattern("Width=\"10\" Height=\"10\" CTM=\"1e308 0 0 1e308 0 0\""),
           pattern("Width=\"1000\" Height=\"10\" XStep=\"1\""),
           pattern("Width=\"10\" Height=\"10\"", ""),
           pattern("Width=\"10\" Height=\"10\"", "<ofd:CellContent/>"),
           pattern("Width=\"10\" Height=\"10\"", unreadable_cell),
       }) {
    SCOPED_TRACE(bad);
    const std::string object = "<ofd:PathObject ID=\"1\" Boundary=\"10 5 80 40\" Fill=\"true\" LineWidth=\"1\">"
                               "<ofd:FillColor Value=\"0 0 0\">" + bad + "</ofd:FillColor>"
                               "<ofd:AbbreviatedData>M 0 0 L 80 0 L 80 40 L 0 40 C</ofd:AbbreviatedData>"
                               "</ofd:PathObject>";
    testing::RenderedPage page;
    testing::render_both(testing::one_page_document(object), 0, page, bad);
    EXPECT_EQ(page.svg.select_nodes("//pattern").size(), 0u);
    const auto path = page.svg.select_node("//path[not(ancestor::clipPath)]").node();
    const std::string unfilled = path.attribute("fill").value();
    EXPECT_TRUE(unfilled == "none" || unfilled == "rgba(0, 0, 0, 0)") << unfilled;
    EXPECT_STREQ(path.attribute("stroke").value(), "#000000");
    EXPECT_TRUE(near(page.at(50, 25), kWhite));
    EXPECT_TRUE(near(page.at(12, 7), kWhite));
    EXPECT_GT(page.dark_pixels(9, 5, 11, 45), 0);  // the left edge
  }
}

// A pattern in a cell is drawn (red squares of the inner pattern); one in
// that pattern's cell is not (no blue), and nothing fails.
TEST(TilingPatternRenderTest, PatternsInsideCellsAreDrawnAsDeepAsTheyNest) {
  auto cell_path = [](const std::string& fill) {
    return "<ofd:CellContent><ofd:PathObject ID=\"8\" Boundary=\"0 0 10 10\" Fill=\"true\" Stroke=\"false\">"
           "<ofd:FillColor Value=\"0 0 0\">" + fill + "</ofd:FillColor>"
           "<ofd:AbbreviatedData>M 0 0 L 10 0 L 10 10 L 0 10 C</ofd:AbbreviatedData></ofd:PathObject>"
           "</ofd:CellContent>";
  };
  const std::string blue = "<ofd:CellContent><ofd:PathObject ID=\"7\" Boundary=\"0 0 2 2\" Fill=\"true\" "
                           "Stroke=\"false\"><ofd:FillColor Value=\"0 0 255\"/><ofd:AbbreviatedData>M 0 0 L 2 0 L 2 2 "
                           "L 0 2 C</ofd:AbbreviatedData></ofd:PathObject></ofd:CellContent>";
  // Innermost: blue squares; middle: the blue pattern's path beside a red
  // square; outer: the middle pattern in a 10 mm cell.
  const std::string middle =
      "<ofd:CellContent><ofd:PathObject ID=\"6\" Boundary=\"0 0 4 4\" Fill=\"true\" Stroke=\"false\">"
      "<ofd:FillColor Value=\"255 0 0\"/><ofd:AbbreviatedData>M 0 0 L 4 0 L 4 4 L 0 4 C</ofd:AbbreviatedData>"
      "</ofd:PathObject><ofd:PathObject ID=\"5\" Boundary=\"5 5 5 5\" Fill=\"true\" Stroke=\"false\">"
      "<ofd:FillColor Value=\"0 0 0\">" + pattern("Width=\"2\" Height=\"2\" XStep=\"3\" YStep=\"3\"", blue) +
      "</ofd:FillColor><ofd:AbbreviatedData>M 0 0 L 5 0 L 5 5 L 0 5 C</ofd:AbbreviatedData></ofd:PathObject>"
      "</ofd:CellContent>";
  const std::string object =
      filled_path("10 5 80 40", pattern("Width=\"10\" Height=\"10\"", cell_path(pattern("Width=\"10\" Height=\"10\"", middle))));
  testing::RenderedPage page;
  testing::render_both(testing::one_page_document(object), 0, page, "nested patterns");
  EXPECT_TRUE(near(page.at(12, 7), kRed));
  EXPECT_TRUE(near(page.at(42, 17), kRed));
  // The innermost squares at (5, 5) of the middle cell, 3 mm apart.
  EXPECT_TRUE(near(page.at(15.5, 10.5), kBlue));
  EXPECT_TRUE(near(page.at(18.5, 13.5), kBlue));
  EXPECT_TRUE(near(page.at(17.5, 10.5), kWhite));
  EXPECT_EQ(page.svg.select_nodes("//pattern").size(), 3u);
}

// Paths that paint with the same pattern in the same place share one tile;
// moved elsewhere, a second tile is drawn.
TEST(TilingPatternRenderTest, OneTilePerPatternAndPlacement) {
  const std::string fill = pattern("Width=\"10\" Height=\"10\"");
  auto rec = std::make_shared<testing::Recording>();
  RenderConfig config;
  Renderer renderer(std::make_unique<testing::RecordingBackend>(rec), config);
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(renderer.render_pages(testing::one_page_document(filled_path("10 5 80 40", fill) +
                                                            filled_path("10 5 80 40", fill) +
                                                            filled_path("20 5 80 40", fill)),
                                    0, 1));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(rec->starting_with("begin_tile").size(), 2u);
  std::vector<std::optional<std::size_t>> tiles;
  for (const DrawParams& p : rec->params) {
    if (p.fill_tile || p.stroke_tile) tiles.push_back(p.fill_tile);
  }
  EXPECT_EQ(tiles, (std::vector<std::optional<std::size_t>>{0, 0, 1}));
  // Each tile: the cell clipped to its box, its square, then the tile ends.
  const std::vector<std::string> first_tile(rec->calls.begin() + 3, rec->calls.begin() + 17);
  EXPECT_EQ(first_tile, (std::vector<std::string>{"begin_tile 10 10 [1 0 0 1 10 5]", "begin_path", "move_to 0 0",
                                                  "line_to 10 0", "line_to 10 10", "line_to 0 10", "close_path",
                                                  "push_clip nonzero", "set_draw_params", "begin_path", "move_to 0 0",
                                                  "line_to 4 0", "line_to 4 4", "line_to 0 4"}));
}

// What the backends refuse, and a tile left open at the end of a page: the
// page comes out whole, as the page and not as the tile.
TEST(TilingPatternRenderTest, BackendsRefuseTilesTheyCannotPlaceAndCloseOpenOnes) {
  Page page;
  page.area.physical_box = "0 0 20 10";
  for (BackendType type : {BackendType::kSvg, BackendType::kSkia}) {
    SCOPED_TRACE(static_cast<int>(type));
    RenderConfig config;
    config.scale = 4;
    auto backend = type == BackendType::kSvg ? make_svg_backend(config) : make_skia_backend(config);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(backend->begin_tile(1, 1, Matrix{}));  // no page yet
    ASSERT_TRUE(backend->begin_render(config));
    ASSERT_TRUE(backend->begin_page(page, config));
    EXPECT_FALSE(backend->end_tile());
    for (const auto& [w, h, m] : {std::tuple{0.0, 1.0, Matrix{}}, std::tuple{1.0, -1.0, Matrix{}},
                                  std::tuple{1.0, 1.0, Matrix::create(1, 2, 2, 4, 0, 0)},
                                  std::tuple{1.0, 1.0, Matrix::create(1, 0, 0, 1, HUGE_VAL, 0)}}) {
      EXPECT_FALSE(backend->begin_tile(w, h, m)) << w << " " << h << " " << m.to_string();
    }
    ASSERT_TRUE(backend->begin_tile(5, 5, Matrix{}));
    ASSERT_TRUE(backend->begin_tile(2, 2, Matrix{}));  // nested, left open too
    EXPECT_TRUE(backend->fill_rect(0, 0, 2, 2, Color{ColorSpaceType::kRgb, {1, 0, 0, 0}, 1}, std::nullopt));
    EXPECT_TRUE(backend->end_page());
    EXPECT_TRUE(backend->end_render());
    ::testing::internal::GetCapturedStdout();
    auto bytes = backend->output();
    ASSERT_TRUE(bytes);
    if (type == BackendType::kSvg) {
      const std::string svg(bytes->begin(), bytes->end());
      pugi::xml_document doc;
      EXPECT_TRUE(doc.load_string(svg.c_str())) << svg;
      EXPECT_EQ(doc.select_nodes("//pattern").size(), 0u);
    } else {
      auto png = decode_image(*bytes);
      ASSERT_TRUE(png);
      EXPECT_EQ(png->width, 80u);
      EXPECT_EQ(png->height, 40u);
    }
  }
}

// A raster tile is drawn at the page's resolution up to 2048 × 2048
// pixels' worth; the tiles of one page together up to four such.
TEST(TilingPatternRenderTest, RasterTilesOfAPageAreBounded) {
  Page page;
  page.area.physical_box = "0 0 20 10";
  RenderConfig config;
  config.scale = 4;
  auto backend = make_skia_backend(config);
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(backend->begin_render(config));
  ASSERT_TRUE(backend->begin_page(page, config));
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(backend->begin_tile(1000, 1000, Matrix{})) << i;  // 4000 pixels a side at full size
    ASSERT_TRUE(backend->end_tile()) << i;
  }
  EXPECT_FALSE(backend->begin_tile(1000, 1000, Matrix{}));
  // A new page starts a new count.
  ASSERT_TRUE(backend->end_page());
  ASSERT_TRUE(backend->begin_page(page, config));
  EXPECT_TRUE(backend->begin_tile(1000, 1000, Matrix{}));
  EXPECT_TRUE(backend->end_tile());
  ::testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace ofd
