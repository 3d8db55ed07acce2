// Pages of real files that showed drawing faults, rendered through the whole
// pipeline with both backends: the SVG is parsed and searched, the raster
// page (4 pixels a millimetre) is sampled where the fault showed.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/render/testing/both_backends.h"

namespace ofd {
namespace {

using testing::RenderedPage;

// Renders page `index` of a sample with both backends.
void render_sample(const std::string& file, std::size_t index, RenderedPage& out) {
  auto doc = open_package(testing::read_sample(file));
  ASSERT_TRUE(doc) << file << ": " << doc.error().display();
  testing::render_both(*doc, index, out, file);
}

std::size_t count(const pugi::xml_document& doc, const char* xpath) { return doc.select_nodes(xpath).size(); }

// A template layer's DrawParam that names no resource left every table line
// without a stroke (pages 2 to 5).
TEST(RealPagesRenderTest, UnknownLayerDrawParamKeepsTheTableLines) {
  RenderedPage page;
  render_sample("ofdrw-conv-999.ofd", 1, page);
  EXPECT_GT(count(page.svg, "//path[@stroke='#000000']"), 10u);
  EXPECT_EQ(count(page.svg, "//path[@stroke='none']"), 0u);
  // The left border of the table, 0.25 mm wide at x = 4.5 mm.
  EXPECT_GT(page.dark_pixels(4.0, 150, 5.0, 151, 200), 0);
}

// The template layer's fill colour carried into the page and filled the
// "⊗" (a circle with a cross, Fill="true" without a colour of its own).
TEST(RealPagesRenderTest, LayerParametersStayInTheirLayer) {
  RenderedPage page;
  render_sample("ofdrw-conv-20240531141733-invoice.ofd", 0, page);
  EXPECT_EQ(count(page.svg, "//path[@fill='#800000']"), 0u);
  // Inside the circle, off its cross: paper, not dark red.
  EXPECT_EQ(page.at(60.44, 98.2), 0xFFFFFFFFu);
  // The template's labels take their layer's dark red.
  EXPECT_GT(count(page.svg, "//text[@fill='#800000']"), 5u);
}

// The QR code is JBIG2: drawn in raster, embedded as a real PNG in SVG; the
// vertical labels (DeltaY only) stand in a column.
TEST(RealPagesRenderTest, Jbig2ImagesAndVerticalLabels) {
  RenderedPage page;
  render_sample("ofdrw-conv-1-vat-einvoice.ofd", 0, page);
  auto image = page.svg.select_node("//image").node();
  ASSERT_TRUE(image);
  EXPECT_EQ(std::string(image.attribute("xlink:href").value()).rfind("data:image/png;base64,iVBOR", 0), 0u);
  const int qr_area = 20 * 20 * 16;
  EXPECT_GT(page.dark_pixels(8.5, 3.5, 28.5, 23.5), qr_area / 5);  // 8.5 3.5 20 20
  // 购买方 at x 6.85 mm, one glyph of 3.175 mm under the other.
  for (const char* glyph : {"购", "买", "方"}) {
    auto tspan = page.svg.select_node((std::string("//tspan[text()='") + glyph + "']").c_str()).node();
    ASSERT_TRUE(tspan) << glyph;
    EXPECT_STREQ(tspan.attribute("x").value(), "0.250000") << glyph;
  }
  for (double baseline : {35.95, 42.3, 48.65}) {
    EXPECT_GT(page.dark_pixels(6.85, baseline - 2.5, 10.0, baseline, 200), 8) << baseline;
  }
}

// "S" starts a subpath: the rules under the title were lost in SVG and
// drawn as long diagonals in raster. The title's colour is written in
// hexadecimal components ("#ee #20 #25").
TEST(RealPagesRenderTest, StartCommandAndHexadecimalColours) {
  RenderedPage page;
  render_sample("ofdrw-conv-n-vertical-text.ofd", 0, page);
  for (const auto& path : page.svg.select_nodes("//path")) {
    EXPECT_EQ(path.node().attribute("d").value()[0], 'M') << path.node().attribute("d").value();
  }
  EXPECT_GT(count(page.svg, "//text[@fill='#EE2025']"), 0u);
  EXPECT_EQ(page.dark_pixels(40, 15, 60, 30), 0);  // where the diagonal ran, above the title
  int red = 0;
  for (double x = 40; x < 180; x += 0.25) {
    const std::uint32_t c = page.at(x, 47);
    red += (c >> 24) > 200 && ((c >> 16) & 0xFF) < 80;
  }
  EXPECT_GT(red, 20);
}

// A line break before a run took a glyph box of its own.
TEST(RealPagesRenderTest, ControlCharactersAreNotDrawn) {
  RenderedPage page;
  render_sample("ofdrw-conv-z-outlines-actions.ofd", 1, page);
  for (const auto& tspan : page.svg.select_nodes("//tspan")) {
    for (const char* c = tspan.node().child_value(); *c != 0; ++c) {
      EXPECT_GE(static_cast<unsigned char>(*c), 0x20u);
    }
  }
  EXPECT_GT(count(page.svg, "//tspan[text()='H']"), 1u);
}

// Text watermarks with Alpha 51 (of 255) are faint; every embedded font has
// a family of its own.
TEST(RealPagesRenderTest, AlphaIsOutOf255AndFontsDoNotShareFamilies) {
  RenderedPage page;
  render_sample("ofdrw-conv-ano.ofd", 0, page);
  EXPECT_GT(count(page.svg, "//text[contains(@fill, ', 0.2)')]"), 10u);
  // Below the title only the watermark is drawn: a light grey at most.
  EXPECT_EQ(page.dark_pixels(0, 200, 210, 297, 180), 0);
  EXPECT_GT(page.dark_pixels(0, 200, 210, 297, 250), 100);
  std::set<std::string> families;
  std::size_t rules = 0;
  for (std::size_t at = page.svg_text.find("@font-face{font-family:\""); at != std::string::npos;
       at = page.svg_text.find("@font-face{font-family:\"", at + 1)) {
    const std::size_t begin = at + 24;
    families.insert(page.svg_text.substr(begin, page.svg_text.find('"', begin) - begin));
    ++rules;
  }
  EXPECT_GT(rules, 1u);
  EXPECT_EQ(families.size(), rules);
}

// An object's own DrawParam (in the document's resources, a translucent
// grey) draws the watermark texts, which were black.
TEST(RealPagesRenderTest, ObjectDrawParamsGiveTheWatermarkItsColour) {
  RenderedPage page;
  render_sample("ofdrw-tool-hello_watermark.ofd", 0, page);
  EXPECT_GT(count(page.svg, "//text[@fill='rgba(170, 160, 165, 0.4)']"), 40u);
  EXPECT_EQ(page.dark_pixels(0, 120, 210, 297, 150), 0);  // watermarks only down there
  EXPECT_GT(page.dark_pixels(0, 120, 210, 297, 235), 500);
}

// An image watermark with Alpha 135 lets the page show through.
TEST(RealPagesRenderTest, ImageAlphaIsHonoured) {
  RenderedPage page;
  render_sample("ofdrw-layout-AddWatermarkAnnot.ofd", 0, page);
  auto image = page.svg.select_node("//image").node();
  ASSERT_TRUE(image);
  EXPECT_STREQ(image.attribute("opacity").value(), "0.5294117647058824");
  // Over white paper no pixel of the image gets darker than 120 / 255.
  EXPECT_EQ(page.dark_pixels(52, 50.5, 88, 55, 115), 0);
  EXPECT_GT(page.dark_pixels(52, 50.5, 88, 55, 250), 100);
}

// Clips: bars 3.8 mm high were drawn where the clip leaves 0.25 mm lines;
// an emblem stood on the black square its clip cuts away (its red is a
// radial shading behind a black stand-in value); the composite of the
// resources (the seal) is drawn.
TEST(RealPagesRenderTest, ClipsLimitWhatIsDrawn) {
  {
    RenderedPage page;
    render_sample("ofdrw-hist-csfapiao1.ofd", 0, page);
    EXPECT_GT(count(page.svg, "//clipPath"), 40u);
    EXPECT_GT(count(page.svg, "//g[@clip-path]/path"), 20u);
    // The two brown bars under the title (17.98 to 21.76 mm): only a line
    // 0.25 mm high remains of each.
    EXPECT_LT(page.dark_pixels(100, 17.9, 101, 21.8, 200), 20);
    EXPECT_GT(page.dark_pixels(100, 17.9, 101, 21.8, 200), 0);
  }
  {
    RenderedPage page;
    render_sample("ofdrw-conv-testPathClip.ofd", 0, page);
    EXPECT_EQ(page.dark_pixels(181, 16, 184, 19), 0);  // a corner of the emblem's square
    // The emblem itself, red where its shading fills it.
    EXPECT_GT(page.pixels_where(195, 20, 225, 60, [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; }),
              100);
    EXPECT_EQ(count(page.svg, "//radialGradient"), 1u);
  }
}

// CompositeObject with a ResourceID draws its graphic unit: whole pages of
// text and three handwritten signatures were missing.
TEST(RealPagesRenderTest, CompositeGraphicUnitsAreDrawn) {
  {
    RenderedPage page;
    render_sample("ofdrw-conv-y-clips-composites.ofd", 1, page);
    // Text runs, and runs of glyphs its fonts reach only by number.
    EXPECT_GT(count(page.svg, "//text | //g[use]"), 100u);
    EXPECT_GT(page.dark_pixels(10, 20, 200, 280), 20000);
  }
  {
    RenderedPage page;
    render_sample("ofdrw-conv-signout.ofd", 0, page);
    EXPECT_GT(count(page.svg, "//path"), 700u);
    EXPECT_GT(page.dark_pixels(70.5, 145.5, 89.5, 160), 40);  // a signature in an annotation
  }
}

// Colours holding a shading or pattern: a tiling pattern (a watermark cell
// the model does not hold) painted its stand-in black over the whole page;
// an axial shading without a value filled nothing.
TEST(RealPagesRenderTest, ShadingsAndPatternsNeverPaintBlack) {
  {
    RenderedPage page;
    render_sample("ofdrw-conv-pattern.ofd", 0, page);
    EXPECT_EQ(count(page.svg, "//path[@fill='#000000']"), 0u);
    EXPECT_EQ(page.dark_pixels(0, 0, 210, 50), 0);
    EXPECT_EQ(page.dark_pixels(0, 90, 210, 190), 0);
    EXPECT_GT(page.dark_pixels(55, 60, 155, 72), 200);  // the title stays
  }
  {
    RenderedPage page;
    render_sample("xilou-path-axialshd.ofd", 0, page);
    auto path = page.svg.select_node("//path[starts-with(@fill, 'url(#')]").node();
    ASSERT_TRUE(path);
    // Two segments, and a transparent stop beyond each end: the shading
    // has no Extend, so nothing is painted past its ends.
    EXPECT_EQ(count(page.svg, "//linearGradient/stop"), 6u);
    // Green at the start of the bar, mostly red near its end.
    EXPECT_GT(page.pixels_where(17, 15, 20, 25, [](int r, int g, int b) { return g > 200 && r < 40 && b < 40; }), 50);
    EXPECT_GT(page.pixels_where(158, 15, 162, 25, [](int r, int g, int b) { return r > 180 && g < 80 && b < 40; }), 50);
  }
}
// The watermark annotation fills the page through a tiling pattern: a cell
// of "严禁复制" at alpha 51, turned 45 degrees, left out entirely before.
TEST(RealPagesRenderTest, PatternWatermarkRepeatsItsCell) {
  RenderedPage page;
  render_sample("ofdrw-conv-pattern.ofd", 0, page);
  const pugi::xml_node pattern = page.svg.select_node("//pattern").node();
  ASSERT_TRUE(pattern);
  EXPECT_STREQ(pattern.attribute("width").value(), "127.0079");
  EXPECT_STREQ(pattern.attribute("height").value(), "66.2257");
  std::string cell_text;
  for (const auto& run : pattern.select_nodes(".//text")) cell_text += run.node().child_value();
  for (const auto& run : pattern.select_nodes(".//tspan")) cell_text += run.node().child_value();
  for (const char* glyph : {"严", "禁", "复", "制"}) EXPECT_NE(cell_text.find(glyph), std::string::npos) << glyph;
  const std::string id = pattern.attribute("id").value();
  EXPECT_EQ(count(page.svg, ("//path[@fill='url(#" + id + ")']").c_str()), 1u);
  // Light grey strokes on paper that was blank, nowhere dark.
  auto tinted = [](int r, int g, int b) { return r > 150 && r < 245 && std::abs(r - g) < 8 && std::abs(r - b) < 8; };
  for (const auto& [x0, y0, x1, y1] : {std::array{0.0, 100.0, 60.0, 200.0}, std::array{0.0, 240.0, 210.0, 297.0}}) {
    EXPECT_GT(page.pixels_where(x0, y0, x1, y1, tinted), 2000) << x0 << " " << y0;
    EXPECT_EQ(page.dark_pixels(x0, y0, x1, y1, 150), 0) << x0 << " " << y0;
  }
}


// The window shows every page's SVG in one web page (thumbnails and the
// page view), where an id names one element: page 2's clips took page 1's
// clip paths of the same id. Rendered one page a renderer, as the
// application does, no id of a clip path or gradient names two contents.
TEST(RealPagesRenderTest, ClipPathIdsNameOneShapeAcrossPages) {
  auto doc = open_package(testing::read_sample("ofdrw-conv-y-clips-composites.ofd"));
  ASSERT_TRUE(doc);
  std::map<std::string, std::set<std::string>> contents;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  for (std::size_t index = 0; index < doc->page_count(); ++index) {
    RenderConfig config;
    Renderer renderer(make_svg_backend(config), config);
    ASSERT_TRUE(renderer.render_pages(*doc, index, index + 1));
    auto bytes = renderer.backend().output();
    ASSERT_TRUE(bytes);
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_buffer(bytes->data(), bytes->size()));
    for (const auto& clip : svg.select_nodes("//clipPath | //linearGradient | //radialGradient")) {
      std::ostringstream shapes;
      for (const pugi::xml_node child : clip.node().children()) child.print(shapes, "", pugi::format_raw);
      contents[clip.node().attribute("id").value()].insert(shapes.str());
    }
  }
  ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
  EXPECT_GT(contents.size(), 40u);
  for (const auto& [id, shapes] : contents) EXPECT_EQ(shapes.size(), 1u) << id;
}

}  // namespace
}  // namespace ofd
