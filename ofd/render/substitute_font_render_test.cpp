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

// The first font-family of the page's first text.
std::string first_family(const testing::RenderedPage& page) {
  const std::string families = page.svg.select_node("//text").node().attribute("font-family").value();
  return families.substr(0, families.find(", "));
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

TEST(SubstituteFontRenderTest, PostScriptNamesAndFaceFlagsChooseTheFaceInBothBackends) {
  struct Case {
    const char* name;
    bool fixed_width, serif;
    SystemFont want;  // the face the text must be drawn in
    bool bold;        // in the bold style (the reference text asks for it by @Weight)
  };
  const FaceTraits none{};
  const Case cases[] = {
      {"CourierNewPSMT", true, false, find_system_font("Courier New"), false},
      {"TimesNewRomanPSMT", false, false, find_system_font("Times New Roman"), false},
      {"Arial-BoldMT", false, false, find_system_font("Arial", true), true},
      // A name the system knows nothing of: the resource's flags choose.
      {"NoSuchFaceAnywhere", true, false, find_system_font("NoSuchFaceAnywhere", false, false, {true, false}), false},
      {"NoSuchFaceAnywhere", false, true, find_system_font("NoSuchFaceAnywhere", false, false, {false, true}), false},
      {"NoSuchFaceAnywhere", false, false, find_system_font("NoSuchFaceAnywhere", false, false, none), false},
  };
  // The kinds of face the flags ask for: every Latin letter and digit as
  // wide as the others, and a serif face.
  const SystemFont& mono = cases[3].want;
  ASSERT_TRUE(mono.face);
  EXPECT_GT(mono.face->advance(U'i'), 0);
  EXPECT_EQ(mono.face->advance(U'i'), mono.face->advance(U'W'));
  EXPECT_EQ(mono.face->advance(U'1'), mono.face->advance(U'W'));
  ASSERT_TRUE(cases[4].want.face);
  EXPECT_NE(cases[4].want.face->family().find("Serif"), std::string::npos) << cases[4].want.face->family();
  EXPECT_NE(cases[4].want.face, cases[5].want.face);
  EXPECT_NE(cases[3].want.face, cases[5].want.face);

  const std::string codes = "<ofd:TextCode X=\"10\" Y=\"30\" DeltaX=\"7 7 7 7\">8-03*</ofd:TextCode>";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.fixed_width ? " fixed" : "") + (c.serif ? " serif" : ""));
    ASSERT_TRUE(c.want.face);
    OfdDocument doc = document_in(c.name, codes);
    doc.public_res->fonts->fonts.front().fixed_width = c.fixed_width;
    doc.public_res->fonts->fonts.front().serif = c.serif;
    testing::RenderedPage page;
    testing::render_both(doc, 0, page, c.name);
    EXPECT_EQ(first_family(page), c.want.face->family());
    EXPECT_EQ(page.svg.select_node("//text").node().attribute("font-weight").as_int(400), c.bold ? 700 : 400);

    // The raster page is the page drawn in that face, pixel for pixel.
    OfdDocument in_face = document_in(c.want.face->family(), codes);
    if (c.bold) {
      in_face.document.pages.loaded_pages[0].content->layers[0].objects[0].get_if<TextObject>()->font.weight = 700;
    }
    testing::RenderedPage drawn_in_face;
    testing::render_both(in_face, 0, drawn_in_face, c.want.face->family());
    EXPECT_GT(page.dark_pixels(10, 15, 50, 35), 50);
    EXPECT_TRUE(page.raster.pixels == drawn_in_face.raster.pixels);
  }
}

TEST(SubstituteFontRenderTest, CharactersNoChosenFaceHasAreDrawnByAFaceThatHasThem) {
  // Thai consonants (no marks to stack) in a family that is not installed:
  // its stand-in covers Chinese, not Thai.
  const std::u32string thai = U"กขคง";
  const std::shared_ptr<const SystemFace> thai_face = fallback_face_for(thai[0]);
  if (!thai_face) GTEST_SKIP() << "no installed face has Thai";
  for (char32_t c : thai) {
    EXPECT_TRUE(fallback_face_for(c)->has_glyph(c));
    EXPECT_EQ(face_drawing(c, find_system_font("Tahoma")).face, thai_face.get());
  }
  // Cells wide enough that no glyph is squeezed: the text is drawn as the
  // Thai face itself draws it, not as boxes.
  const std::string codes = "<ofd:TextCode X=\"10\" Y=\"30\" DeltaX=\"10 10 10\">กขคง</ofd:TextCode>";
  testing::RenderedPage page;
  testing::render_both(document_in("Tahoma", codes), 0, page, "Tahoma");
  testing::RenderedPage drawn_in_face;
  testing::render_both(document_in(thai_face->family(), codes), 0, drawn_in_face, thai_face->family());
  EXPECT_GT(page.dark_pixels(10, 15, 50, 35), 50);
  EXPECT_TRUE(page.raster.pixels == drawn_in_face.raster.pixels);
}

}  // namespace
}  // namespace ofd
