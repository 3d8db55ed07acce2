// A clip area that is text limits drawing to the text's glyphs, in both
// backends: the SVG clip path holds the text, the raster clip its outlines.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

#include "ofd/render/testing/both_backends.h"

namespace ofd {
namespace {

// A red rectangle over the whole page, clipped by "H" 30 mm high placed by
// the area's CTM (moved 10 mm right) inside the object's box; a second clip
// area, a path, adds a 5 mm square at the page's right end.
constexpr const char* kClippedByText =
    "<ofd:PathObject ID=\"1\" Boundary=\"0 0 100 50\" Fill=\"true\" Stroke=\"false\">"
    "<ofd:FillColor Value=\"255 0 0\"/><ofd:Clips><ofd:Clip>"
    "<ofd:Area CTM=\"1 0 0 1 10 0\"><ofd:Text Boundary=\"0 5 40 40\" Font=\"1\" Size=\"30\">"
    "<ofd:TextCode X=\"0\" Y=\"30\">H</ofd:TextCode></ofd:Text></ofd:Area>"
    "<ofd:Area><ofd:Path Boundary=\"90 0 10 10\"><ofd:AbbreviatedData>M 0 0 L 5 0 L 5 5 L 0 5 C"
    "</ofd:AbbreviatedData></ofd:Path></ofd:Area>"
    "</ofd:Clip></ofd:Clips><ofd:AbbreviatedData>M 0 0 L 100 0 L 100 50 L 0 50 C</ofd:AbbreviatedData>"
    "</ofd:PathObject>";

TEST(TextClipRenderTest, TextAreasClipByTheirGlyphs) {
  testing::RenderedPage page;
  testing::render_both(testing::one_page_document(kClippedByText), 0, page, "text clip");
  const pugi::xml_node clip = page.svg.select_node("//clipPath").node();
  ASSERT_TRUE(clip);
  EXPECT_STREQ(clip.select_node("text/tspan").node().child_value(), "H");
  EXPECT_STREQ(clip.select_node("text").node().attribute("transform").value(), "matrix(1 0 0 1 10 5)");
  EXPECT_TRUE(clip.select_node("path"));
  const std::string clip_ref = std::string("url(#") + clip.attribute("id").value() + ")";
  EXPECT_TRUE(page.svg.select_node(("//g[@clip-path='" + clip_ref + "']/path[@fill='#FF0000']").c_str()));

  auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
  const int box = 30 * 30 * 16;  // where the H stands: 10 to 40 mm by 10 to 40 mm
  const int in_h = page.pixels_where(10, 10, 40, 40, red);
  EXPECT_GT(in_h, box / 10);
  EXPECT_LT(in_h, box * 8 / 10);  // glyph-shaped, not the text's box
  EXPECT_EQ(page.pixels_where(50, 10, 85, 50, red), 0);  // right of the H
  EXPECT_EQ(page.pixels_where(0, 0, 9, 50, red), 0);      // left of it, the area's CTM moved it
  EXPECT_GT(page.pixels_where(90.5, 0.5, 94.5, 4.5, red), 200);  // the path area
}

}  // namespace
}  // namespace ofd
