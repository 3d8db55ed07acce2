/*
 * Pins the SVG text and document writers by comparing short outputs as whole strings and by
 * parsing longer ones with pugixml and querying the tree. Fragments come from the glyph run, font
 * face and data URI builders, and an SvgDocument collects them into pages. A page is opened with
 * begin_page, filled through write_markup or write_element, and closed by the test itself writing
 * the svg end tag before combined() is read.
 */
#include "ofd/render/svg/svg_text.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "ofd/render/svg/svg_document.h"

namespace ofd::svg {
namespace {

const std::vector<std::uint8_t> kFontBytes = {0, 1, 2, 3, 'f', 'o', 'n', 't'};

TEST(SvgTextTest, GlyphRunMatchesTheWrittenForm) {
  TextRunStyle style;
  style.family = "SimSun";
  style.size = "3.5";
  style.fill = "#000000";
  style.opacity = 1.0;
  const Glyph glyphs[] = {{10.0, 20.0, U'A'}, {12.5, 20.0, U'B'}};
  // Glyph positions are written as given with six decimals, not made relative to the group's
  // translate. The size is text and stays as written, and an opacity of 1 leaves no attribute.
  EXPECT_EQ(glyph_run_markup(10, 20, style, glyphs),
            "<g transform=\"translate(10.000000, 20.000000)\"><text font-family=\"SimSun\" "
            "font-size=\"3.5\" fill=\"#000000\"><tspan x=\"10.000000\" y=\"20.000000\">A</tspan>"
            "<tspan x=\"12.500000\" y=\"20.000000\">B</tspan></text>\n</g>\n");
}

TEST(SvgTextTest, OptionalAttributesAndRunTails) {
  TextRunStyle style;
  style.transform = "matrix(2 0 0 2 0 0)";
  style.weight = 700;
  style.italic = true;
  style.opacity = 0.5;
  // Glyphs past the last offset carry no x: the viewer advances them.
  const Glyph glyphs[] = {{0.0, 1.0, U'&'}, {std::nullopt, 1.0, U'<'}, {std::nullopt, 1.0, U'中'}};
  const std::string m = glyph_run_markup(0, 0, style, glyphs);
  // Family, size and fill are unset here, so their attributes are missing altogether rather than
  // empty.
  EXPECT_NE(m.find("<text transform=\"matrix(2 0 0 2 0 0)\" font-weight=\"700\" font-style=\"italic\" "
                   "opacity=\"0.5\">"),
            std::string::npos)
      << m;
  EXPECT_NE(m.find("<tspan x=\"0.000000\" y=\"1.000000\">&amp;</tspan><tspan y=\"1.000000\">&lt;</tspan>"
                   "<tspan y=\"1.000000\">中</tspan>"),
            std::string::npos)
      << m;
  // 400 is the normal weight, so the attribute goes away.
  style.weight = 400;
  EXPECT_EQ(glyph_run_markup(0, 0, style, glyphs).find("font-weight"), std::string::npos);
}

// A document controls font names, text, colours as written, image bytes and
// MIME types; none of it may add elements, attributes or script.
TEST(SvgTextTest, HostileNamesAndTextStayInert) {
  // The quote would end an attribute or a CSS string, the ]]> would end the CDATA section of
  // font_face_block, and the backslash would start a CSS escape.
  const std::string evil_family = "X\"/><script>alert(1)</script><style>]]>\\";
  const std::string evil_mime = "font/ttf\");}</style><script>alert(2)</script>";
  SvgDocument doc;
  doc.begin_page(100, 50, 96, std::string("#FFFFFF\"/><script>alert(3)</script>"));
  doc.write_markup(font_face_rule(evil_family, evil_mime, kFontBytes));
  doc.write_markup(font_face_block(evil_family, evil_mime, kFontBytes));
  TextRunStyle style;
  style.family = evil_family;
  style.size = "3\" onload=\"alert(4)";
  style.fill = "red\" onclick=\"x";
  // U+0001 is not a legal character in XML 1.0, not even as a character reference.
  const Glyph glyphs[] = {{0.0, 0.0, U'<'}, {1.0, 0.0, U'>'}, {2.0, 0.0, U'&'}, {3.0, 0.0, 0x01}};
  doc.write_markup(glyph_run_markup(0, 0, style, glyphs));
  doc.write_element("text", {{"id", "t'1"}, {"font-family", evil_family}}, "]]><script>alert(5)</script>");
  doc.write_markup("</svg>\n");
  const std::string svg = doc.combined();

  pugi::xml_document xml;
  // The queries below need a parsed tree, so a failure here ends the test.
  ASSERT_TRUE(xml.load_string(svg.c_str())) << svg;
  EXPECT_TRUE(xml.select_nodes("//script").empty());
  EXPECT_TRUE(xml.select_nodes("//@onload").empty());
  EXPECT_TRUE(xml.select_nodes("//@onclick").empty());
  // One style comes from font_face_rule and one from font_face_block; likewise one text comes from
  // the glyph run and one from write_element.
  EXPECT_EQ(xml.select_nodes("//style").size(), 2u);
  EXPECT_EQ(xml.select_nodes("//text").size(), 2u);
  // Both style elements hold exactly one rule whose strings end where they
  // should: the family text holds no quote or angle bracket.
  for (const auto& node : xml.select_nodes("//style")) {
    const std::string css = node.node().child_value();
    EXPECT_EQ(css.find('<'), std::string::npos) << css;
    EXPECT_EQ(css.find('>'), std::string::npos) << css;
    // CSS hex escapes: 22 is the quote, 3e and 3c the angle brackets. The blank after each ends
    // the escape, so that following characters are not read as more hex digits.
    EXPECT_NE(css.find("\\22 /\\3e \\3c script\\3e "), std::string::npos) << css;
  }
  // The text comes back exactly as given.
  auto text = xml.select_node("//text[@id=\"t'1\"]").node();
  EXPECT_STREQ(text.child_value(), "]]><script>alert(5)</script>");
  EXPECT_EQ(std::string(text.attribute("font-family").value()), evil_family);
}

TEST(SvgTextTest, DataUrisAndFontRules) {
  // Three bytes fill one base64 group exactly, so no padding follows.
  EXPECT_EQ(data_uri("image/png", std::vector<std::uint8_t>{'f', 'o', 'o'}), "data:image/png;base64,Zm9v");
  EXPECT_EQ(font_face_rule("SimSun", "font/ttf", std::vector<std::uint8_t>{'f', 'o', 'o'}),
            "<defs><style>@font-face{font-family:\"SimSun\";src:url(\"data:font/ttf;base64,Zm9v\");}"
            "</style></defs>\n");
  // An empty MIME type leaves its place in the URI empty.
  EXPECT_EQ(font_face_block("Arial", "", std::vector<std::uint8_t>{'f', 'o', 'o'}),
            "<defs><style type=\"text/css\"><![CDATA[\n@font-face {\nfont-family: \"Arial\";\n"
            "src: url(\"data:;base64,Zm9v\");\n}\n]]></style>\n</defs>\n");
}

TEST(SvgDocumentTest, PagesAndTheCombinedDocument) {
  SvgDocument doc;
  EXPECT_EQ(doc.combined(), "");
  // Width and height are pixels, 210 / 25.4 * 96 = 793.70, while the viewBox keeps millimetres.
  doc.begin_page(210, 297, 96, std::string("#FFFFFF"));
  // The empty d is dropped from the element, as the expected text below shows.
  doc.write_element("path", {{"id", "p"}, {"d", ""}, {"fill", "none"}});
  doc.write_markup("</svg>\n");
  const std::string one = doc.combined();
  EXPECT_EQ(one,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
            "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "version=\"1.1\" width=\"793.7007874015749\" height=\"1122.5196850393702\" "
            "viewBox=\"0 0 210 297\" id=\"page1\">\n"
            "<rect x=\"0\" y=\"0\" width=\"210\" height=\"297\" fill=\"#FFFFFF\"/>\n"
            "<path id=\"p\" fill=\"none\"/>\n"
            "</svg>\n");
  doc.begin_page(210, 297, 96, std::nullopt);
  doc.write_markup("</svg>\n");
  const std::string two = doc.combined();
  EXPECT_NE(two.find("<!-- Page 1 -->\n<g id=\"page1\" transform=\"translate(0, 0)\">\n<svg"), std::string::npos);
  // The second page starts below the first: 297 of height plus a gap of 20 gives 317.
  EXPECT_NE(two.find("<!-- Page 2 -->\n<g id=\"page2\" transform=\"translate(0, 317)\">\n<svg"), std::string::npos);
  // Searching from offset 10 passes over a declaration at the very start, so this finds only ones
  // left inside the pages.
  EXPECT_EQ(two.find("<?xml", 10), std::string::npos);
  EXPECT_TRUE(two.ends_with("</g>\n</svg>"));
  pugi::xml_document xml;
  EXPECT_TRUE(xml.load_string(two.c_str()));
  // Besides dropping the pages, a reset starts the ids at 1 again.
  doc.reset();
  EXPECT_FALSE(doc.has_page());
  EXPECT_EQ(doc.next_id(), 1u);
}

}  // namespace
}  // namespace ofd::svg
