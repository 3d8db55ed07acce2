// A text object's drawing fields in both backends: @Fill and @Stroke with
// @LineWidth, @HScale, @Weight and @Italic, and glyph mappings drawn from
// the embedded font by glyph number (as shapes in the SVG where no
// character reaches the glyph).
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/render/internal/font_outlines.h"
#include "ofd/render/testing/both_backends.h"

namespace ofd {
namespace {

using testing::RenderedPage;

auto red = [](int r, int g, int b) { return r > 180 && g < 90 && b < 90; };
auto black = [](int r, int g, int b) { return r < 90 && g < 90 && b < 90; };
auto inked = [](int r, int g, int b) { return r < 200 || g < 200 || b < 200; };

RenderedPage render(const OfdDocument& doc, const std::string& what) {
  RenderedPage page;
  testing::render_both(doc, 0, page, what);
  return page;
}

std::string text_object(const std::string& attributes, const std::string& text, const std::string& children = "") {
  return "<ofd:TextObject ID=\"7\" Boundary=\"0 0 100 50\" Font=\"1\" Size=\"30\" " + attributes + ">" + children +
         "<ofd:TextCode X=\"10\" Y=\"35\">" + text + "</ofd:TextCode></ofd:TextObject>";
}

TEST(TextFieldsRenderTest, StrokeOutlinesTheGlyphsAndFillFalseLeavesThemOpen) {
  const RenderedPage open = render(testing::one_page_document(text_object(
                                       "Fill=\"false\" Stroke=\"true\" LineWidth=\"0.8\"", "O",
                                       "<ofd:FillColor Value=\"0 0 0\"/><ofd:StrokeColor Value=\"255 0 0\"/>")),
                                   "stroked");
  const pugi::xml_node text = open.svg.select_node("//text").node();
  EXPECT_STREQ(text.attribute("fill").value(), "none");
  EXPECT_STREQ(text.attribute("stroke").value(), "#FF0000");
  EXPECT_STREQ(text.attribute("stroke-width").value(), "0.8");
  // The "O" (about 10 to 33 mm across, 13 to 36 mm down): a red ring,
  // nothing black, its middle blank.
  EXPECT_GT(open.pixels_where(8, 10, 36, 37, red), 300);
  EXPECT_EQ(open.pixels_where(8, 10, 36, 37, black), 0);
  EXPECT_EQ(open.pixels_where(18, 20, 24, 28, inked), 0);

  const RenderedPage both = render(testing::one_page_document(text_object(
                                       "Stroke=\"true\" LineWidth=\"0.8\"", "O",
                                       "<ofd:FillColor Value=\"0 0 0\"/><ofd:StrokeColor Value=\"255 0 0\"/>")),
                                   "filled and stroked");
  EXPECT_STREQ(both.svg.select_node("//text").node().attribute("fill").value(), "#000000");
  EXPECT_GT(both.pixels_where(8, 10, 36, 37, red), 300);
  EXPECT_GT(both.pixels_where(8, 10, 36, 37, black), 300);

  const RenderedPage neither =
      render(testing::one_page_document(text_object("Fill=\"false\"", "O")), "neither filled nor stroked");
  EXPECT_FALSE(neither.svg.select_node("//text"));
  EXPECT_EQ(neither.pixels_where(0, 0, 100, 50, inked), 0);
}

// Where the ink of a page's glyphs ends on the right (millimetres).
double ink_right_edge(const RenderedPage& page) {
  for (double x = 99.75; x > 0; x -= 0.25) {
    if (page.pixels_where(x, 0, x + 0.25, 50, inked) > 0) return x + 0.25;
  }
  return 0;
}

TEST(TextFieldsRenderTest, HScaleNarrowsEachGlyphAboutItsOrigin) {
  const RenderedPage plain = render(testing::one_page_document(text_object("", "MM")), "plain");
  const RenderedPage narrow = render(testing::one_page_document(text_object("HScale=\"0.5\"", "MM")), "HScale");
  // The second M follows the first by its advance, which scales as well.
  const double plain_width = ink_right_edge(plain) - 10;
  const double narrow_width = ink_right_edge(narrow) - 10;
  EXPECT_GT(plain_width, 30);
  EXPECT_NEAR(narrow_width, plain_width / 2, 1.5);
  const pugi::xml_node text = narrow.svg.select_node("//text").node();
  EXPECT_STREQ(text.attribute("transform").value(), "matrix(0.5 0 0 1 0 0)");
  EXPECT_STREQ(text.select_node("tspan").node().attribute("x").value(), "20.000000");
}

// The mean x of the ink in a band of rows of the page (millimetres).
double ink_mean_x(const RenderedPage& page, double y0, double y1) {
  double sum = 0;
  int n = 0;
  for (double y = y0; y < y1; y += 0.25) {
    for (double x = 0; x < 100; x += 0.25) {
      if (page.pixels_where(x, y, x + 0.25, y + 0.25, inked) > 0) sum += x, ++n;
    }
  }
  return n == 0 ? 0 : sum / n;
}

std::vector<std::uint8_t> system_font_bytes() {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Font "1" of `doc` made an embedded copy of DejaVu Sans (regular only).
void embed_font(OfdDocument& doc, const std::vector<std::uint8_t>& bytes) {
  RFont& font = doc.public_res->fonts->fonts.front();
  font.font_name = "Embedded";
  font.font_file = "font.ttf";
  font.data = bytes;
}

TEST(TextFieldsRenderTest, WeightAndItalicUseTheFaceOrMakeThemUp) {
  const std::vector<std::uint8_t> font = system_font_bytes();
  if (font.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  for (bool embedded : {false, true}) {
    SCOPED_TRACE(embedded ? "embedded font" : "system font");
    auto document = [&](const std::string& attributes) {
      OfdDocument doc = testing::one_page_document(text_object(attributes, "I"));
      if (embedded) embed_font(doc, font);
      return doc;
    };
    const RenderedPage regular = render(document("Weight=\"400\""), "regular");
    const RenderedPage bold = render(document("Weight=\"700\""), "bold");
    const RenderedPage italic = render(document("Italic=\"true\""), "italic");
    EXPECT_GT(bold.pixels_where(0, 0, 100, 50, inked), regular.pixels_where(0, 0, 100, 50, inked) * 5 / 4);
    EXPECT_STREQ(bold.svg.select_node("//text").node().attribute("font-weight").value(), "700");
    EXPECT_FALSE(regular.svg.select_node("//text").node().attribute("font-weight"));
    // Upright, the top of the I stands over its foot; slanted, right of it.
    EXPECT_NEAR(ink_mean_x(regular, 14, 20), ink_mean_x(regular, 29, 35), 0.3);
    EXPECT_GT(ink_mean_x(italic, 14, 20) - ink_mean_x(italic, 29, 35), 2);
    EXPECT_STREQ(italic.svg.select_node("//text").node().attribute("font-style").value(), "italic");
  }
}

TEST(TextFieldsRenderTest, MappedGlyphsAreDrawnByNumberFromTheEmbeddedFont) {
  const std::vector<std::uint8_t> font = system_font_bytes();
  if (font.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  const auto outlines = internal::FontOutlines::load(font);
  ASSERT_TRUE(outlines);
  const std::uint32_t fi = outlines->glyph_for(U'\uFB01');
  ASSERT_NE(fi, 0u);
  // "fix": the ligature for "fi", then "x" one step (of 25 mm) on.
  const std::string mapped =
      "<ofd:TextObject ID=\"7\" Boundary=\"0 0 100 50\" Font=\"1\" Size=\"20\" Weight=\"700\">"
      "<ofd:CGTransform CodePosition=\"0\" CodeCount=\"2\" GlyphCount=\"1\"><ofd:Glyphs>" +
      std::to_string(fi) +
      "</ofd:Glyphs></ofd:CGTransform><ofd:TextCode X=\"10\" Y=\"35\" DeltaX=\"25\">fix</ofd:TextCode>"
      "</ofd:TextObject>";

  OfdDocument doc = testing::one_page_document(mapped);
  embed_font(doc, font);
  const RenderedPage shapes = render(doc, "embedded");
  // No character reaches the ligature: the run is drawn as glyph shapes,
  // and the font itself is not embedded into the page.
  EXPECT_FALSE(shapes.svg.select_node("//text"));
  EXPECT_EQ(shapes.svg_text.find("@font-face"), std::string::npos);
  const pugi::xpath_node_set uses = shapes.svg.select_nodes("//use");
  ASSERT_EQ(uses.size(), 2u);
  for (const auto& use : uses) {
    const std::string id = std::string(use.node().attribute("xlink:href").value()).substr(1);
    EXPECT_TRUE(shapes.svg.select_node(("//defs/path[@id='" + id + "']").c_str())) << id;
  }
  const pugi::xml_node run = uses.first().parent();
  EXPECT_STREQ(run.attribute("stroke-linejoin").value(), "round");  // the synthetic bold
  // The ligature is one glyph (ink from 10 mm, under 25 mm on), the x at 35 mm.
  EXPECT_GT(shapes.pixels_where(10, 15, 20, 36, inked), 50);
  EXPECT_EQ(shapes.pixels_where(25, 10, 34.5, 40, inked), 0);
  EXPECT_GT(shapes.pixels_where(35, 20, 48, 36, inked), 50);

  // A font of the system knows nothing of the glyph number: its characters
  // are drawn in its place, the steps still one per glyph.
  const RenderedPage system = render(testing::one_page_document(mapped), "system font");
  const pugi::xpath_node_set spans = system.svg.select_nodes("//tspan");
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_STREQ(spans[0].node().attribute("x").value(), "10.000000");
  EXPECT_FALSE(spans[1].node().attribute("x"));
  EXPECT_STREQ(spans[2].node().attribute("x").value(), "35.000000");
  EXPECT_EQ(system.pixels_where(25, 10, 34.5, 40, inked), 0);
  EXPECT_GT(system.pixels_where(35, 20, 48, 36, inked), 50);
}

}  // namespace
}  // namespace ofd

namespace ofd {
namespace {

RenderedPage render_sample(const std::string& name, std::size_t index) {
  RenderedPage page;
  auto doc = open_package(testing::read_sample(name));
  EXPECT_TRUE(doc) << name;
  if (doc) testing::render_both(*doc, index, page, name);
  return page;
}

// The text elements whose glyphs spell `text`.
std::vector<pugi::xml_node> texts_spelling(const RenderedPage& page, const std::string& text) {
  std::vector<pugi::xml_node> found;
  for (const auto& t : page.svg.select_nodes("//text")) {
    std::string spelled;
    for (const auto& span : t.node().select_nodes("tspan")) spelled += span.node().child_value();
    if (spelled == text) found.push_back(t.node());
  }
  return found;
}

TEST(TextFieldsSamplesTest, LigaturesOfAGlyphMappingTakeOneStep) {
  // "He affixed his fine sign." set with two "fi" ligatures of a font that
  // is not embedded: each ligature's characters stand at one glyph's place.
  const RenderedPage page = render_sample("ofdrw-conv-z-outlines-actions.ofd", 1);
  // The page sets the line twice: as plain characters, then with the mapping.
  const std::vector<pugi::xml_node> runs = texts_spelling(page, "Heaffixedhisfinesign.");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_STREQ(runs[1].parent().attribute("transform").value(), "translate(31.750000, 210.470000)");
  const pugi::xpath_node_set spans = runs[1].select_nodes("tspan");
  ASSERT_EQ(spans.size(), 21u);
  EXPECT_STREQ(spans[4].node().attribute("x").value(), "32.260000");  // the first fi, four steps on
  EXPECT_FALSE(spans[5].node().attribute("x"));                        // its i follows the f
  EXPECT_STREQ(spans[6].node().attribute("x").value(), "41.320000");  // x: the next step
  EXPECT_FALSE(spans[13].node().attribute("x"));                       // the i of the second fi
  EXPECT_STREQ(spans[20].node().attribute("x").value(), "139.950000");  // the stop: the 18th step
}

TEST(TextFieldsSamplesTest, FontsReachedOnlyByGlyphNumbersDrawTheirOwnGlyphs) {
  // The KaiTi subset of the conformance samples has no usable character
  // map: every run is drawn as its glyph shapes, and the font is not embedded.
  const RenderedPage kaiti = render_sample("c5-6.2.001-normal-structure.ofd", 0);
  EXPECT_FALSE(kaiti.svg.select_node("//text"));
  EXPECT_EQ(kaiti.svg_text.find("@font-face"), std::string::npos);
  EXPECT_GT(kaiti.svg.select_nodes("//use").size(), 20u);
  EXPECT_GT(kaiti.dark_pixels(31, 28.6, 40, 33.5), 40);  // "BMP" of the first table cell

  // A stroke font: the glyph shapes filled and stroked with @LineWidth.
  const RenderedPage stroke = render_sample("xilou-embedded-stroke-font.ofd", 0);
  const pugi::xml_node run = stroke.svg.select_node("//g[use]").node();
  ASSERT_TRUE(run);
  EXPECT_EQ(run.select_nodes("use").size(), 8u);
  EXPECT_STREQ(run.attribute("fill").value(), "#000000");
  EXPECT_STREQ(run.attribute("stroke").value(), "#000000");
  EXPECT_GT(stroke.dark_pixels(79, 12, 132, 21), 400);
}

TEST(TextFieldsSamplesTest, HorizontallyScaledTitleStaysInItsBox) {
  // The title's glyphs are 0.64 of their size wide: unscaled they overlapped
  // and ran past the box (to 172.85 mm) to about 177 mm.
  const RenderedPage page = render_sample("ofdrw-conv-n-vertical-text.ofd", 0);
  EXPECT_TRUE(page.svg.select_node("//text[starts-with(@transform, 'matrix(0.64 0 0 1 ')]"));
  EXPECT_GT(page.pixels_where(39, 37, 170, 54, red), 1000);
  EXPECT_EQ(page.pixels_where(173, 37, 178, 54, red), 0);
}

TEST(TextFieldsSamplesTest, StrokedTextOfRealFilesIsStroked) {
  for (const auto& [name, index] : {std::pair{"ofdrw-conv-signout.ofd", 0}, std::pair{"ofdrw-conv-ano.ofd", 1}}) {
    SCOPED_TRACE(name);
    const RenderedPage page = render_sample(name, index);
    EXPECT_TRUE(page.svg.select_node("//text[@stroke] | //g[use][@stroke]")) << name;
  }
}

}  // namespace
}  // namespace ofd
