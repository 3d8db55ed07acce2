// Colours that hold a shading or a pattern, drawn through the whole pipeline
// (reader, renderer, both backends): shadings as gradients with their
// segments, patterns with their cells, and never the colour's stand-in @Value.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ofd/render/testing/both_backends.h"

namespace ofd {
namespace {

// A raster sample: the colour expected at (x, y) millimetres, each channel
// within `tolerance`.
struct Sample {
  double x, y;
  std::uint32_t rgb;
  int tolerance = 24;
};

struct Case {
  const char* what;
  std::string object;  // one PathObject of a 100 × 50 mm page
  // The painting attribute of the SVG path that holds a gradient or pattern
  // ("fill" or "stroke") and the element it refers to; empty when nothing is
  // painted.
  const char* paint = "";
  const char* gradient = "";
  std::size_t stops = 0;
  std::vector<Sample> samples;
  // Whether the other painting attribute paints nothing.
  bool other_unpainted = true;
};

constexpr std::uint32_t kWhite = 0xFFFFFF;
// On a thin black line of a pattern's cell, antialiased.
constexpr Sample on_line(double x, double y) { return {x, y, 0x000000, 110}; }

std::string path_object(const std::string& attrs, const std::string& colour, const std::string& data) {
  return "<ofd:PathObject ID=\"1\" " + attrs + ">" + colour + "<ofd:AbbreviatedData>" + data +
         "</ofd:AbbreviatedData></ofd:PathObject>";
}

// Red to blue along x, across the path's own 80 mm.
const std::string kRedToBlue =
    "<ofd:AxialShd StartPoint=\"0 0\" EndPoint=\"80 0\"><ofd:Segment><ofd:Color Value=\"255 0 0\"/></ofd:Segment>"
    "<ofd:Segment><ofd:Color Value=\"0 0 255\"/></ofd:Segment></ofd:AxialShd>";

// A diagonal line through every 10 mm cell, from its top left corner.
const std::string kPattern =
    "<ofd:Pattern Width=\"10\" Height=\"10\"><ofd:CellContent><ofd:PathObject ID=\"9\" Boundary=\"0 0 10 10\">"
    "<ofd:AbbreviatedData>M 0 0 L 10 10</ofd:AbbreviatedData></ofd:PathObject></ofd:CellContent></ofd:Pattern>";

const std::string kBox = "M 0 0 L 80 0 L 80 30 L 0 30 C";

std::vector<Case> cases() {
  return {
      {"axial fill behind a black stand-in value",
       path_object("Boundary=\"10 10 80 30\" Fill=\"true\" Stroke=\"false\"",
                   "<ofd:FillColor Value=\"0 0 0\">" + kRedToBlue + "</ofd:FillColor>", kBox),
       "fill", "linearGradient", 6,
       {{10.5, 25, 0xFC0003}, {50, 25, 0x800080}, {89.5, 25, 0x0300FC}, {50, 45, kWhite}}},
      // Extend 3 continues the end colours past both ends; 2 past the end
      // only, so that the path's part before the start stays unpainted.
      {"axial fill extended both ways",
       path_object("Boundary=\"10 10 80 30\" Fill=\"true\" Stroke=\"false\"",
                   "<ofd:FillColor Value=\"0 0 0\"><ofd:AxialShd Extend=\"3\" StartPoint=\"20 0\" EndPoint=\"60 0\">"
                   "<ofd:Segment><ofd:Color Value=\"255 0 0\"/></ofd:Segment><ofd:Segment><ofd:Color Value=\"0 0 255\"/>"
                   "</ofd:Segment></ofd:AxialShd></ofd:FillColor>", kBox),
       "fill", "linearGradient", 2, {{15, 25, 0xFF0000}, {85, 25, 0x0000FF}}},
      {"axial fill extended past its end",
       path_object("Boundary=\"10 10 80 30\" Fill=\"true\" Stroke=\"false\"",
                   "<ofd:FillColor Value=\"0 0 0\"><ofd:AxialShd Extend=\"2\" StartPoint=\"20 0\" EndPoint=\"60 0\">"
                   "<ofd:Segment><ofd:Color Value=\"255 0 0\"/></ofd:Segment><ofd:Segment><ofd:Color Value=\"0 0 255\"/>"
                   "</ofd:Segment></ofd:AxialShd></ofd:FillColor>", kBox),
       "fill", "linearGradient", 4, {{15, 25, kWhite}, {31, 25, 0xFF0000, 40}, {85, 25, 0x0000FF}}},
      // Without @Value the reader keeps the whole colour as written; its
      // segments' Position places the colours, its CTM moves the centre.
      {"radial fill of a colour without a value",
       path_object("Boundary=\"30 5 40 40\" CTM=\"0.5 0 0 0.5 0 0\" Fill=\"true\" Stroke=\"false\"",
                   "<ofd:FillColor><ofd:RadialShd StartPoint=\"40 40\" EndPoint=\"40 40\" EndRadius=\"40\">"
                   "<ofd:Segment Position=\"0\"><ofd:Color Value=\"255 255 0\"/></ofd:Segment>"
                   "<ofd:Segment Position=\"0.5\"><ofd:Color Value=\"0 128 0\"/></ofd:Segment>"
                   "</ofd:RadialShd></ofd:FillColor>",
                   "M 0 0 L 80 0 L 80 80 L 0 80 C"),
       "fill", "radialGradient", 6,
       {{50.1, 25.1, 0xFFFF00, 40}, {50 + 12, 25, 0x008000}, {50 + 19, 25, 0x008000}, {31, 6, kWhite},
        {20, 25, kWhite}}},
      // The cells start at the path's box corner (10, 10).
      {"pattern fill repeats its cell",
       path_object("Boundary=\"10 10 80 30\" Fill=\"true\" Stroke=\"false\"",
                   "<ofd:FillColor Value=\"0 0 0\">" + kPattern + "</ofd:FillColor>", kBox),
       "fill", "pattern", 0, {on_line(15.1, 15.1), on_line(35.1, 25.1), {17, 13, kWhite}, {50, 45, kWhite}}},
      {"axial stroke",
       path_object("Boundary=\"10 30 80 10\" LineWidth=\"3\"",
                   "<ofd:StrokeColor Value=\"0 0 0\">" + kRedToBlue + "</ofd:StrokeColor>", "M 0 5 L 80 5"),
       "stroke", "linearGradient", 6, {{11, 35, 0xF0000F}, {89, 35, 0x0F00F0}, {50, 38, kWhite}}},
      {"pattern stroke over a plain fill",
       path_object("Boundary=\"10 10 80 30\" Fill=\"true\" LineWidth=\"4\"",
                   "<ofd:FillColor Value=\"0 128 0\"/><ofd:StrokeColor>" + kPattern + "</ofd:StrokeColor>", kBox),
       "stroke", "pattern", 0, {{50, 25, 0x008000}, {11, 15, 0x008000}, on_line(9.1, 19.1), {9, 15, kWhite}},
       false},
  };
}

using testing::near;

TEST(ShadedPaintRenderTest, ShadingsAreGradientsAndPatternsRepeatTheirCells) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    OfdDocument doc = testing::one_page_document(c.object);
    testing::RenderedPage page;
    testing::render_both(doc, 0, page, c.what);
    // The page's own paths, not those of a pattern's cell or a clip.
    const auto paths = page.svg.select_nodes("//path[not(ancestor::pattern) and not(ancestor::clipPath)]");
    if (*c.paint == 0) {
      // Nothing painted with the stand-in black.
      for (const auto& p : paths) {
        EXPECT_STRNE(p.node().attribute("fill").value(), "#000000");
        EXPECT_STRNE(p.node().attribute("stroke").value(), "#000000");
      }
      EXPECT_EQ(page.svg.select_nodes("//linearGradient | //radialGradient").size(), 0u);
    } else {
      ASSERT_EQ(paths.size(), 1u);
      const std::string paint = paths.first().node().attribute(c.paint).value();
      ASSERT_TRUE(paint.starts_with("url(#")) << paint;
      const std::string id = paint.substr(5, paint.size() - 6);
      const pugi::xml_node gradient = page.svg.select_node(("//*[@id='" + id + "']").c_str()).node();
      EXPECT_STREQ(gradient.name(), c.gradient);
      EXPECT_EQ(gradient.select_nodes("stop").size(), c.stops);
      const char* other = std::string_view(c.paint) == "fill" ? "stroke" : "fill";
      const std::string unpainted = paths.first().node().attribute(other).value();
      if (c.other_unpainted) EXPECT_TRUE(unpainted == "none" || unpainted == "rgba(0, 0, 0, 0)") << unpainted;
    }
    for (const Sample& s : c.samples) {
      EXPECT_TRUE(near(page.at(s.x, s.y), s.rgb, s.tolerance))
          << "at " << s.x << ", " << s.y << ": " << std::hex << page.at(s.x, s.y) << " for " << s.rgb;
    }
  }
}

// Text fills its glyphs with the gradient or pattern of its fill colour, in
// the coordinates of its box; never with the stand-in black.
TEST(ShadedPaintRenderTest, TextFillsWithShadingsAndPatterns) {
  auto text = [](const std::string& colour) {
    return "<ofd:TextObject ID=\"1\" Boundary=\"10 5 80 40\" Font=\"1\" Size=\"30\">" + colour +
           "<ofd:TextCode X=\"0\" Y=\"30\" DeltaX=\"27 27\">HHH</ofd:TextCode></ofd:TextObject>";
  };
  auto reddish = [](int r, int g, int b) { return r > 150 && g < 100 && b < 100; };
  auto bluish = [](int r, int g, int b) { return b > 150 && g < 100 && r < 100; };
  auto painted = [](int r, int g, int b) { return r < 250 || g < 250 || b < 250; };
  {
    testing::RenderedPage page;
    testing::render_both(testing::one_page_document(text("<ofd:FillColor Value=\"0 0 0\">" + kRedToBlue + "</ofd:FillColor>")),
                      0, page, "axial text");
    const std::string fill = page.svg.select_node("//text").node().attribute("fill").value();
    ASSERT_TRUE(fill.starts_with("url(#")) << fill;
    EXPECT_STREQ(page.svg.select_node(("//*[@id='" + fill.substr(5, fill.size() - 6) + "']").c_str()).node().name(),
                 "linearGradient");
    EXPECT_GT(page.pixels_where(10, 5, 30, 45, reddish), 20);  // the first H
    EXPECT_GT(page.pixels_where(64, 5, 85, 45, bluish), 20);   // the last H
    EXPECT_EQ(page.dark_pixels(0, 0, 100, 50, 60), 0);
  }
  {
    testing::RenderedPage page;
    testing::render_both(testing::one_page_document(text("<ofd:FillColor Value=\"0 0 0\">" + kPattern + "</ofd:FillColor>")),
                      0, page, "pattern text");
    const std::string fill = page.svg.select_node("//text").node().attribute("fill").value();
    ASSERT_TRUE(fill.starts_with("url(#pattern-")) << fill;
    // The glyphs show the cell's thin lines where they cross them: some
    // pixels, far fewer than the solid letters would paint.
    const int lines = page.pixels_where(10, 5, 90, 45, painted);
    EXPECT_GT(lines, 20);
    EXPECT_LT(lines, 1500);
  }
}

}  // namespace
}  // namespace ofd
