// Line widths as both backends draw them: a negative width is drawn at its
// magnitude, whether the path states it or inherits it from its layer's
// drawing parameter; zero and positive widths are drawn as stated.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ofd/render/testing/both_backends.h"

namespace ofd {
namespace {

using testing::RenderedPage;

// The stroke-width written for the one path of the page.
std::string svg_stroke_width(const RenderedPage& page) {
  return page.svg.select_node("//path[@stroke-width]").node().attribute("stroke-width").value();
}

// How many raster rows of the column at x = 50 mm the horizontal line
// through y = 25 mm darkens.
int dark_rows(const RenderedPage& page) { return page.dark_pixels(50, 20, 50.2, 30); }

TEST(StrokeWidthRenderTest, EveryWidthIsDrawnAtItsMagnitudeInBothBackends) {
  struct Case {
    const char* what;
    std::optional<std::string> own;         // the path's @LineWidth
    std::optional<float> layer;             // its layer's DrawParam @LineWidth
    const char* svg;                        // stroke-width written
    int min_rows, max_rows;                 // raster rows at 4 pixels a millimetre
  } cases[] = {
      {"negative", "-1", std::nullopt, "1", 4, 5},
      {"negative inherited", std::nullopt, -1.0f, "1", 4, 5},
      {"positive", "1", std::nullopt, "1", 4, 5},
      {"positive over a negative layer width", "2", -1.0f, "2", 8, 9},
      // Zero is drawn as each backend drew it before: nothing in the SVG
      // (stroke-width 0), a one-pixel hairline in the raster image.
      {"zero", "0", std::nullopt, "0", 1, 2},
  };
  for (const Case& c : cases) {
    std::string path = "<ofd:PathObject ID=\"3\" Boundary=\"0 0 100 50\"";
    if (c.own) path += " LineWidth=\"" + *c.own + "\"";
    path += "><ofd:AbbreviatedData>M 10 25 L 90 25</ofd:AbbreviatedData></ofd:PathObject>";
    OfdDocument doc = testing::one_page_document(path);
    if (c.layer) {
      DrawParam param;
      param.id = 7;
      param.line_width = *c.layer;
      doc.public_res->draw_params.emplace().draw_params.push_back(param);
      doc.document.pages.loaded_pages[0].content->layers[0].draw_param = "7";
    }
    RenderedPage page;
    testing::render_both(doc, 0, page, c.what);
    EXPECT_EQ(svg_stroke_width(page), c.svg) << c.what;
    const int rows = dark_rows(page);
    EXPECT_GE(rows, c.min_rows) << c.what;
    EXPECT_LE(rows, c.max_rows) << c.what;
  }
}

}  // namespace
}  // namespace ofd
