// Fonts a document names but neither embeds nor finds installed: both
// backends draw them in the same stand-in face, the closest kind there is,
// squeezed into the advances the document gives each glyph.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ofd/render/system_font.h"
#include "ofd/render/testing/both_backends.h"

namespace ofd {
namespace {

// One text object over the page in font "1" at size 10.
std::string text_object(const std::string& codes) {
  return "<ofd:TextObject ID=\"3\" Boundary=\"0 0 100 50\" Font=\"1\" Size=\"10\">" + codes + "</ofd:TextObject>";
}

OfdDocument document_in(const std::string& family, const std::string& codes) {
  OfdDocument doc = testing::one_page_document(text_object(codes));
  doc.public_res->fonts->fonts.front().font_name = family;
  return doc;
}

// "WMWMWMWM" on 5 mm cells at size 10 (its last letter ends at 50 mm when
// it keeps to its cell), and "iiii", narrower than its cells, below it.
constexpr const char* kOverlong =
    "<ofd:TextCode X=\"10\" Y=\"20\" DeltaX=\"g 7 5\">WMWMWMWM</ofd:TextCode>"
    "<ofd:TextCode X=\"10\" Y=\"40\" DeltaX=\"g 3 5\">iiii</ofd:TextCode>";

std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SubstituteFontRenderTest, OverlongStandInGlyphsFitTheirCells) {
  const SystemFont installed = find_system_font("DejaVu Sans");
  if (!installed.face || installed.substitute) GTEST_SKIP() << "DejaVu Sans is not installed";
  struct Case {
    const char* what;
    const char* family;
    bool embedded;  // with an installed face's file as the document's font
    bool fitted;
  };
  const Case cases[] = {
      {"a stand-in for a family the system lacks", "宋体", false, true},
      {"the installed face of the family asked for", "DejaVu Sans", false, false},
      {"a font the document embeds", "宋体", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OfdDocument doc = document_in(c.family, kOverlong);
    if (c.embedded) {
      RFont& font = doc.public_res->fonts->fonts.front();
      font.data = file_bytes(installed.face->file());
      font.font_file = "font.ttf";
    }
    testing::RenderedPage page;
    testing::render_both(doc, 0, page, c.what);

    // SVG: each overlong letter keeps its tspan and gets its cell's width;
    // the narrow letters keep theirs.
    const pugi::xpath_node_set fitted = page.svg.select_nodes("//text/tspan[@textLength]");
    EXPECT_EQ(fitted.size(), c.fitted ? 8u : 0u);
    for (const pugi::xpath_node& t : fitted) {
      EXPECT_STREQ(t.node().attribute("textLength").value(), "5.000000");
      EXPECT_STREQ(t.node().attribute("lengthAdjust").value(), "spacingAndGlyphs");
    }
    EXPECT_EQ(page.svg.select_nodes("//text/tspan").size(), 12u);

    // Raster: the run's ink ends at the last cell's end, or runs past it.
    EXPECT_GT(page.dark_pixels(10, 10, 50, 22), 200);
    const int past_the_cells = page.dark_pixels(50.5, 8, 60, 22);
    if (c.fitted) {
      EXPECT_EQ(past_the_cells, 0);
    } else {
      EXPECT_GT(past_the_cells, 10);
    }
  }
}

TEST(SubstituteFontRenderTest, FamiliesFallBackToTheirKindOfFaceInBothBackends) {
  // Courier New takes the face fontconfig's configuration gives it (a
  // metric-compatible one, where installed) in both backends.
  const SystemFont courier = find_system_font("Courier New");
  ASSERT_TRUE(courier.face);
  struct Case {
    std::string family;
    std::string face;
  };
  const std::string serif = "Noto Serif CJK SC";
  const std::string sans = "Noto Sans CJK SC";
  const Case cases[] = {
      {"宋体", serif},      {"SimSun", serif},      {"仿宋", serif},          {"仿宋_GB2312", serif},
      {"FangSong", serif},  {"楷体", serif},        {"楷体_GB2312", serif},   {"KaiTi", serif},
      {"STSong-Light", serif}, {"FZXiaoBiaoSong-B05", serif}, {"小标宋体", serif},
      {"黑体", sans},       {"SimHei", sans},       {"微软雅黑", sans},       {"Microsoft YaHei", sans},
      {"FZHei-B01", sans},  {"DengXian", sans},     {"Courier New", courier.face->family()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    const std::string codes = "<ofd:TextCode X=\"10\" Y=\"30\" DeltaX=\"10 10 10\">宋体Ag</ofd:TextCode>";
    testing::RenderedPage page;
    testing::render_both(document_in(c.family, codes), 0, page, c.family);
    const std::string family = page.svg.select_node("//text").node().attribute("font-family").value();
    EXPECT_TRUE(family == c.face || family.rfind(c.face + ", ", 0) == 0) << family;

    // The raster page is the page drawn in the face itself, pixel for pixel.
    testing::RenderedPage drawn_in_face;
    testing::render_both(document_in(c.face, codes), 0, drawn_in_face, c.face);
    EXPECT_GT(page.dark_pixels(10, 15, 50, 35), 100);
    EXPECT_TRUE(page.raster.pixels == drawn_in_face.raster.pixels);
  }
}

}  // namespace
}  // namespace ofd
