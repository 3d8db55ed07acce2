/*
 * Drives the SVG backend call by call and checks the text it writes, by exact substrings and,
 * where structure matters, by parsing it with pugixml. Many tests draw a single page through
 * one_page, which puts a callback between the opening and closing calls; tests that need several
 * pages, a rejected page or the counters hold a backend of their own. Parameters given to
 * set_draw_params are kept for later paint calls, so the order of calls in a test is part of what
 * it checks. Drawn elements are numbered in one sequence in which the first page takes 1, so the
 * first drawn element is expected with a 2, while clips and gradients get ids made from their
 * content.
 */
#include "ofd/render/svg/svg_backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <limits>
#include <set>
#include <string>

#include "ofd/render/image_codec.h"
#include "ofd/render/internal/sample_entry_for_tests.h"
#include "ofd/render/svg/svg_markup.h"

namespace ofd::svg {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The box is passed on as text, unchecked, so that the same helper can build pages that begin_page
// has to reject, such as a box with three numbers.
Page a4(std::string box = "0 0 210 297") {
  Page p;
  p.area.physical_box = std::move(box);
  return p;
}

// A failed output is recorded without ending the test and gives an empty text, so substring checks
// that follow fail too. The streamed error is evaluated just when the check fails, so error() is
// not called on a result that holds a value.
std::string text_of(RenderBackend& b) {
  auto out = b.output();
  EXPECT_TRUE(out) << out.error().display();
  return out ? std::string(out->begin(), out->end()) : std::string();
}

// Runs one page whose drawing is done by `draw`, and returns the SVG.
template <class F>
std::string one_page(F&& draw, RenderConfig config = {}, Page page = a4()) {
  SvgBackend b(config);
  EXPECT_TRUE(b.begin_render(config));
  EXPECT_TRUE(b.begin_page(page, config));
  // A failed ASSERT inside the callback returns from the callback alone, so the page and the run
  // are still ended and the text is still collected. This is also why the callbacks return
  // nothing: gtest's ASSERT macros need a void function.
  draw(b);
  EXPECT_TRUE(b.end_page());
  EXPECT_TRUE(b.end_render());
  return text_of(b);
}

// A parse failure prints the whole SVG. The returned document owns its nodes, so a caller that
// keeps nodes or attribute texts must keep the document alive for as long.
pugi::xml_document parse(const std::string& svg) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(svg.c_str())) << svg;
  return doc;
}

TEST(SvgBackendTest, PageHeaderAndBackground) {
  const std::string svg = one_page([](RenderBackend& b) {
    ASSERT_TRUE(b.fill_rect(0, 0, 210, 297, Color{ColorSpaceType::kRgb, {1, 1, 1, 0}, 1}, Matrix{}));
  });
  // The page size is given in CSS pixels at 96 to the inch: 210 mm * 96 / 25.4 = 793.70 and 297 mm
  // * 96 / 25.4 = 1122.52. The viewBox stays in millimetres, so drawing coordinates need no
  // scaling. The rectangle without an id is the background that the backend writes itself.
  EXPECT_THAT(svg, HasSubstr("version=\"1.1\" width=\"793.7007874015749\" height=\"1122.5196850393702\" "
                             "viewBox=\"0 0 210 297\" id=\"page1\">\n<rect x=\"0\" y=\"0\" width=\"210\" "
                             "height=\"297\" fill=\"#FFFFFF\"/>\n"));
  // The renderer's background rectangle is the second id; identity writes no transform.
  EXPECT_THAT(svg, HasSubstr("<rect id=\"rect2\" x=\"0\" y=\"0\" width=\"210\" height=\"297\" fill=\"#FFFFFF\"/>\n"));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  parse(svg);
  // The box origin is not used.
  EXPECT_THAT(one_page([](RenderBackend&) {}, {}, a4("10 20 100 50")), HasSubstr("viewBox=\"0 0 100 50\""));
  RenderConfig no_bg;
  no_bg.render_background = false;
  // The callback draws nothing, so a rectangle found here could come from the background alone.
  EXPECT_THAT(one_page([](RenderBackend&) {}, no_bg), Not(HasSubstr("<rect")));
}

TEST(SvgBackendTest, MalformedPageBoxFailsAndWritesNothing) {
  SvgBackend b({});
  ASSERT_TRUE(b.begin_render({}));
  auto s = b.begin_page(a4("0 0 210"), {});
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().kind(), OfdError::Kind::kRenderError);
  // The rejected page leaves nothing behind: there is no output to fetch, and the page counter
  // still stands at zero.
  EXPECT_FALSE(b.output());
  EXPECT_EQ(b.stats().page_count, 0u);
}

TEST(SvgBackendTest, PathsWriteTheirDataAndParameters) {
  const std::string svg = one_page([](RenderBackend& b) {
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(0, 0));
    ASSERT_TRUE(b.line_to(10, 0));
    ASSERT_TRUE(b.close_path());
    // This path is filled before any parameters are stored, so it is written with no fill and no
    // stroke. It is still written and still takes an id.
    ASSERT_TRUE(b.fill_path(FillRule::kNonZero));
    DrawParams p;
    p.fill_color = Color{ColorSpaceType::kRgb, {1, 0, 0, 0}, 1};
    // The stored rule differs on purpose from the one passed to fill_and_stroke_path below. The
    // expected text has evenodd, so the stored parameters win over the argument.
    p.fill_rule = FillRule::kEvenOdd;
    p.stroke_width = 0.25;
    p.line_cap = LineCap::kRound;
    p.line_join = LineJoin::kBevel;
    ASSERT_TRUE(b.set_draw_params(p));
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(0, 0));
    ASSERT_TRUE(b.quad_to(5, 5, 10, 0));
    ASSERT_TRUE(b.arc_to(3, 4, 30, 1, 0, 7, 8));
    ASSERT_TRUE(b.cubic_to(1, 2, 3, 4, 5, 6));
    ASSERT_TRUE(b.close_path());
    ASSERT_TRUE(b.fill_and_stroke_path(FillRule::kNonZero));
  });
  EXPECT_THAT(svg, HasSubstr("<path id=\"path2\" d=\"M 0 0 L 10 0 Z\" fill-rule=\"nonzero\" fill=\"none\" "
                             "stroke=\"none\" stroke-width=\"1\" stroke-linecap=\"butt\" "
                             "stroke-linejoin=\"miter\"/>\n"));
  // The uneven spacing is part of the expected text. Moves, lines and cubics end with a space,
  // while quad and arc segments start with one and end without, which gives two spaces before Q
  // and none between the arc's 8 and the C. The stroke colour was not set and is expected as
  // black.
  EXPECT_THAT(svg, HasSubstr("<path id=\"path3\" d=\"M 0 0  Q 5,5 10,0 A 3,4 30,1,0,7,8C 1 2 3 4 5 6 Z\" "
                             "fill-rule=\"evenodd\" fill=\"#FF0000\" stroke=\"#000000\" stroke-width=\"0.25\" "
                             "stroke-linecap=\"round\" stroke-linejoin=\"bevel\"/>\n"));
}

TEST(SvgBackendTest, StrokeClearsTheFillUntilNextParameters) {
  const std::string svg = one_page([](RenderBackend& b) {
    DrawParams p;
    p.fill_color = Color{ColorSpaceType::kRgb, {1, 0, 0, 0}, 1};
    ASSERT_TRUE(b.set_draw_params(p));
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(b.begin_path());
      ASSERT_TRUE(b.move_to(0, 0));
      ASSERT_TRUE(b.line_to(1, 1));
      // Red is stored once, before the loop. The stroke replaces it with a transparent fill, and
      // since no new parameters arrive before the second pass, fill_path finds the transparent
      // fill too.
      ASSERT_TRUE(i == 0 ? b.stroke_path() : b.fill_path(FillRule::kNonZero));
    }
  });
  EXPECT_THAT(svg, HasSubstr("id=\"path2\" d=\"M 0 0 L 1 1\" fill-rule=\"nonzero\" fill=\"rgba(0, 0, 0, 0)\""));
  EXPECT_THAT(svg, HasSubstr("id=\"path3\" d=\"M 0 0 L 1 1\" fill-rule=\"nonzero\" fill=\"rgba(0, 0, 0, 0)\""));
}

// An unpainted path (no fill or stroke asked, or a failed parse) must not be
// written later by an operation that ends it, with the next path's colours.
TEST(SvgBackendTest, OnlyPaintCallsWritePaths) {
  const std::string svg = one_page([](RenderBackend& b) {
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(0, 0));
    ASSERT_TRUE(b.line_to(5, 5));
    DrawParams red;
    red.fill_color = Color{ColorSpaceType::kRgb, {1, 0, 0, 0}, 1};
    ASSERT_TRUE(b.set_draw_params(red));
    ASSERT_TRUE(b.begin_path());  // abandons the first path
    ASSERT_TRUE(b.move_to(1, 1));
    ASSERT_TRUE(b.push_translate(3, 4, BlendMode::kNormal));  // abandons the second path
    ASSERT_TRUE(b.pop_translate());
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(2, 2));
    ASSERT_TRUE(b.fill_rect(0, 0, 1, 1, Color{}, std::nullopt));  // abandons the third
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(9, 9));  // open at end_page: abandoned
  });
  EXPECT_THAT(svg, Not(HasSubstr("<path")));
  // The group is written although nothing was drawn in it, so push_translate and pop_translate
  // stay a matching pair in the markup.
  EXPECT_THAT(svg, HasSubstr("<g transform=\"translate(3, 4)\"></g>\n"));
  // Segments without begin_path and a paint of an empty path write nothing
  // and take no id.
  const std::string svg2 = one_page([](RenderBackend& b) {
    ASSERT_TRUE(b.move_to(0, 0));
    ASSERT_TRUE(b.line_to(1, 0));
    ASSERT_TRUE(b.stroke_path());
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.fill_path(FillRule::kNonZero));
    ASSERT_TRUE(b.fill_rect(0, 0, 1, 1, Color{}, std::nullopt));
  });
  EXPECT_THAT(svg2, Not(HasSubstr("<path")));
  // The rectangle would be numbered higher if the stroke without a path or the fill of the empty
  // one had used up an id.
  EXPECT_THAT(svg2, HasSubstr("id=\"rect2\""));
}

TEST(SvgBackendTest, GlyphRunsUseStoredParametersAndEmbedFontsOnce) {
  Font font;
  font.size = "3.5";
  const Glyph glyphs[] = {{10.0, 20.0, U'A'}, {12.5, 20.0, U'B'}};
  SvgBackend b({});
  ASSERT_TRUE(b.begin_render({}));
  ASSERT_TRUE(b.begin_page(a4(), {}));
  // An empty run succeeds and writes nothing, even with no parameters stored yet.
  ASSERT_TRUE(b.draw_glyphs(10, 20, {}, font, Matrix{}));  // nothing at all
  DrawParams p;
  p.font_name = "DejaVu Sans";  // installed: drawn as it is
  p.fill_color = Color{ColorSpaceType::kRgb, {0, 0, 0, 0}, 1};
  ASSERT_TRUE(b.set_draw_params(p));
  ASSERT_TRUE(b.draw_glyphs(10, 20, glyphs, font, Matrix{}));
  // Three bytes that are no font: they have no outlines to draw from, so the runs stay text
  // elements, and their base64 form, Zm9v, is easy to find in the font rule.
  p.font_data = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'f', 'o', 'o'});
  ASSERT_TRUE(b.set_draw_params(p));
  ASSERT_TRUE(b.begin_path());
  // The path is opened before the two runs and painted after them. Unlike fill_rect, draw_glyphs
  // does not end an open path, so stroke_path still has one to write.
  ASSERT_TRUE(b.move_to(0, 0));
  ASSERT_TRUE(b.draw_glyphs(10, 20, glyphs, font, Matrix{}));
  ASSERT_TRUE(b.draw_glyphs(10, 20, glyphs, font, Matrix::create(2, 0, 0, 2, 0, 0)));
  ASSERT_TRUE(b.stroke_path());  // the glyphs left the path open
  ASSERT_TRUE(b.end_page());
  ASSERT_TRUE(b.end_render());
  const std::string svg = text_of(b);
  // The system faces as installed: the family's own, then the fallback face.
  EXPECT_THAT(svg, HasSubstr("<g transform=\"translate(10.000000, 20.000000)\"><text font-family=\"DejaVu Sans, "
                             "Noto Sans CJK SC\" font-size=\"3.5\" fill=\"#000000\"><tspan x=\"10.000000\" "
                             "y=\"20.000000\">A</tspan><tspan x=\"12.500000\" y=\"20.000000\">B</tspan></text>\n</g>\n"));
  // The embedded font first.
  EXPECT_THAT(svg, HasSubstr("<text transform=\"matrix(2 0 0 2 0 0)\" font-family=\"DejaVu Sans, Noto Sans CJK SC\""));
  // Counts the font rules in the whole SVG. Two runs use the embedded font, and the second must
  // reuse the rule of the first.
  std::size_t rules = 0;
  for (auto at = svg.find("@font-face"); at != std::string::npos; at = svg.find("@font-face", at + 1)) ++rules;
  EXPECT_EQ(rules, 1u);
  // No MIME type was set, and a glyph run's rule then says font/ttf. The rule written for
  // draw_text leaves the type empty instead, as the test of single texts shows.
  EXPECT_THAT(svg, HasSubstr("@font-face{font-family:\"DejaVu Sans\";src:url(\"data:font/ttf;base64,Zm9v\");}"));
  EXPECT_THAT(svg, HasSubstr("<path id=\"path2\" d=\"M 0 0\""));
  // Glyph runs do not add to text_count; the calls to draw_text do.
  EXPECT_EQ(b.stats().text_count, 0u);
  parse(svg);
}

TEST(SvgBackendTest, HostileDocumentTextStaysInert) {
  // The leading quote and bracket would end an attribute and its element if they were written
  // unescaped, and the rest would then become elements of its own, which the XPath checks below
  // look for.
  const std::string evil = "\"/><script>alert(1)</script><x a=\"";
  Font font;
  font.size = "3\"><script>alert(2)</script>";
  font.font_name = evil;
  const Glyph glyphs[] = {{0.0, 0.0, U'<'}, {std::nullopt, 0.0, U'&'}};
  const std::string svg = one_page([&](RenderBackend& b) {
    DrawParams p;
    // The added ]]> is what ends a CDATA section in XML, and the MIME type below tries to close
    // the CSS rule and the style element around it.
    p.font_name = evil + "]]>";
    p.font_data = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    p.mime_type = "font/ttf\");}</style><script>alert(3)</script>";
    ASSERT_TRUE(b.set_draw_params(p));
    ASSERT_TRUE(b.draw_glyphs(0, 0, glyphs, font, Matrix{}));
    ASSERT_TRUE(b.draw_text(1, 2, "<tspan>x</tspan><script>alert(4)</script>", font, Matrix{}));
    CachedImage img;
    img.data = {'n', 'o', 't'};
    img.format = ImageFormatCode::kJpeg;
    ASSERT_TRUE(b.draw_image(0, 0, 1, 1, img, std::nullopt));
  });
  pugi::xml_document doc = parse(svg);
  EXPECT_TRUE(doc.select_nodes("//script").empty()) << svg;
  EXPECT_TRUE(doc.select_nodes("//x").empty());
  // One style element comes from the glyph run and one from the single text: the two ways of
  // drawing text embed the font separately.
  EXPECT_EQ(doc.select_nodes("//style").size(), 2u);
  // The id tells the two text elements apart: draw_text gives its element one, the text of a glyph
  // run has none.
  auto t = doc.select_node("//text[@id]").node();
  EXPECT_STREQ(t.child_value(), "<tspan>x</tspan><script>alert(4)</script>");
  // The family here is the name in the Font, without the ]]> that the stored parameters add, so
  // draw_text takes it from its argument. The parser has undone the escaping, so the original text
  // must come back unchanged.
  EXPECT_EQ(std::string(t.attribute("font-family").value()), evil);
  EXPECT_EQ(std::string(t.attribute("font-size").value()), font.size);
  // The run tail glyph has no x of its own.
  EXPECT_THAT(svg, HasSubstr("<tspan x=\"0.000000\" y=\"0.000000\">&lt;</tspan><tspan y=\"0.000000\">&amp;</tspan>"));
}

TEST(SvgBackendTest, SingleTextsEmbedOncePerPage) {
  Font font;
  font.size = "4";
  font.weight = 700;
  font.italic = true;
  SvgBackend b({});
  ASSERT_TRUE(b.begin_render({}));
  DrawParams p;
  p.font_data = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'f', 'o', 'o'});
  // Stored before the first page and not again: the parameters outlive end_page, so the second
  // page still has a font to embed.
  ASSERT_TRUE(b.set_draw_params(p));
  for (int page = 0; page < 2; ++page) {
    ASSERT_TRUE(b.begin_page(a4(), {}));
    ASSERT_TRUE(b.draw_text(1, 2, "a<b", font, Matrix{}));
    ASSERT_TRUE(b.draw_text(1, 2, "c", font, Matrix{}));
    ASSERT_TRUE(b.end_page());
  }
  ASSERT_TRUE(b.end_render());
  const std::string svg = text_of(b);
  std::size_t rules = 0;
  // The space before the brace belongs to the rule that draw_text writes; the rule of a glyph run
  // has none, so this search would miss it.
  for (auto at = svg.find("@font-face {"); at != std::string::npos; at = svg.find("@font-face {", at + 1)) ++rules;
  EXPECT_EQ(rules, 2u);  // once on each page
  // Neither the Font nor the parameters name a family here, and Arial is what the text is expected
  // to fall back to.
  EXPECT_THAT(svg, HasSubstr("font-family=\"Arial\" font-size=\"4\" font-weight=\"700\" font-style=\"italic\">a&lt;b</text>"));
  EXPECT_THAT(svg, HasSubstr("src: url(\"data:;base64,Zm9v\");"));
  EXPECT_EQ(b.stats().text_count, 4u);
  // Two pages with two texts each give four draw calls; embedding the font adds none.
  EXPECT_EQ(b.stats().draw_call_count, 4u);
  parse(svg);
}

// An image goes in under the MIME type of its bytes, whatever its resource
// calls it; TIFF and JBIG2, which web views do not show, go in as PNG; bytes
// that are no image are left out with one line.
TEST(SvgBackendTest, ImagesAreEmbeddedUnderTheTypeOfTheirBytes) {
  auto tif = internal::sample_entry("c5-6.1.001-entries-all-stored.ofd", "Doc_0/Res/image_20.tif");
  auto jb2 = internal::sample_entry("ofdrw-conv-1-vat-einvoice.ofd", "Doc_0/Res/image_78.jb2");
  auto png = encode_png(RgbaImage{1, 1, {0, 0, 255, 255}});
  // The samples are checked before the capture starts, because a return after it would leave
  // stdout and stderr captured for the tests that follow.
  ASSERT_FALSE(tif.empty());
  ASSERT_FALSE(jb2.empty());
  ASSERT_TRUE(png);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const std::string svg = one_page([&](RenderBackend& b) {
    // The first three bytes are the JPEG signature and are enough to settle the type. The rest is
    // no picture, which does no harm because a JPEG is embedded without being decoded.
    CachedImage jpeg{{0xFF, 0xD8, 0xFF, 'f', 'o', 'o'}, "r1", 1, 1, ImageFormatCode::kJpeg};
    ASSERT_TRUE(b.draw_image(1, 2, 3, 4, jpeg, Matrix{}));
    CachedImage good_tiff{tif, "r2", 1, 1, ImageFormatCode::kTiff};
    ASSERT_TRUE(b.draw_image(0, 0, 5, 5, good_tiff, Matrix::create(1, 0, 0, 1, 5, 5)));
    // The bytes begin with a TIFF signature, so the image is taken for a TIFF and fails in the
    // conversion. The call still succeeds: an image that cannot be shown is skipped and reported
    // on stderr, and the page goes on.
    CachedImage bad_tiff{{'I', 'I', '*', 0, 'f', 'o', 'o'}, "r3", 1, 1, ImageFormatCode::kTiff};
    ASSERT_TRUE(b.draw_image(0, 0, 5, 5, bad_tiff, std::nullopt));
    CachedImage png_named_jpg{*png, "r4", 1, 1, ImageFormatCode::kJpeg};
    ASSERT_TRUE(b.draw_image(0, 0, 6, 6, png_named_jpg, std::nullopt));
    CachedImage garbage{{'f', 'o', 'o'}, "r5", 1, 1, ImageFormatCode::kPng};
    // The sizes 6, 7 and 8 serve as markers, so that the checks below can tell which image was
    // written and which was left out.
    ASSERT_TRUE(b.draw_image(0, 0, 7, 7, garbage, std::nullopt));
    CachedImage qr{jb2, "r6", 1, 1, ImageFormatCode::kJbig2};
    // Stored just before the last image, so the opacity applies to that one and not to those drawn
    // earlier.
    DrawParams half;
    half.opacity = 0.5;
    ASSERT_TRUE(b.set_draw_params(half));
    ASSERT_TRUE(b.draw_image(0, 0, 8, 8, qr, std::nullopt));
  });
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(svg, HasSubstr("<image id=\"img2\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" preserveAspectRatio=\"none\" "
                             "xlink:href=\"data:image/jpeg;base64,/9j/Zm9v\"/>\n"));
  EXPECT_THAT(svg, HasSubstr("transform=\"matrix(1 0 0 1 5 5)\""));
  EXPECT_THAT(svg, HasSubstr("width=\"6\" height=\"6\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,iVBOR"));
  EXPECT_THAT(svg, HasSubstr("width=\"8\" height=\"8\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,iVBOR"));
  EXPECT_THAT(svg, HasSubstr("opacity=\"0.5\"/>"));
  EXPECT_THAT(svg, Not(HasSubstr("image/tiff")));
  EXPECT_THAT(svg, Not(HasSubstr("width=\"7\"")));
  EXPECT_THAT(out, HasSubstr("tiff转换格式为PNG\n原始图像格式: png\n"));
  EXPECT_THAT(err, HasSubstr("image r3 skipped: 解码失败: "));
  EXPECT_THAT(err, HasSubstr("image r5 skipped: "));
  pugi::xml_document doc = parse(svg);
  // Six images were drawn. The JPEG, the good TIFF, the PNG with the wrong format code and the
  // JBIG2 remain; r3 and r5 were skipped.
  EXPECT_EQ(doc.select_nodes("//image").size(), 4u);
}

// Clips open a group limited by a clip path, closed by pop_clip; a clip path
// with a point that is not finite clips everything away.
TEST(SvgBackendTest, ClipsWrapWhatTheyLimit) {
  const std::string svg = one_page([](RenderBackend& b) {
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(0, 0));
    ASSERT_TRUE(b.line_to(10, 0));
    ASSERT_TRUE(b.line_to(10, 10));
    ASSERT_TRUE(b.close_path());
    ASSERT_TRUE(b.push_clip(FillRule::kEvenOdd));
    ASSERT_TRUE(b.fill_rect(0, 0, 5, 5, Color{}, std::nullopt));
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(std::numeric_limits<double>::infinity(), 0));
    ASSERT_TRUE(b.line_to(1, 1));
    ASSERT_TRUE(b.push_clip(FillRule::kNonZero));
    ASSERT_TRUE(b.pop_clip());
    ASSERT_TRUE(b.pop_clip());
  });
  // Rebuilds the id from the expected markup with the backend's own function. A change in how the
  // clip's path is written therefore changes the id as well as the text. The rectangle inside is
  // still rect2, since clips take no number from the element sequence.
  const std::string first = content_id("clip", "<path d=\"M 0 0 L 10 0 L 10 10 Z\" clip-rule=\"evenodd\"/>");
  EXPECT_THAT(svg, HasSubstr("<clipPath id=\"" + first +
                             "\"><path d=\"M 0 0 L 10 0 L 10 10 Z\" clip-rule=\"evenodd\"/>"
                             "</clipPath>\n<g clip-path=\"url(#" + first + ")\">\n<rect id=\"rect2\""));
  // The path with the infinite point is replaced by a single closed point. That has no area, so
  // nothing drawn inside this clip would show.
  EXPECT_THAT(svg, HasSubstr("\"><path d=\"M 0 0 Z\" clip-rule=\"nonzero\"/>"));
  EXPECT_THAT(svg, Not(HasSubstr("inf")));
  pugi::xml_document doc = parse(svg);
  // The second clip was pushed before the first was popped, so its group must lie inside the
  // other. The rectangle drawn between the two pushes is a child of the outer group.
  EXPECT_EQ(doc.select_nodes("//g[@clip-path]/g[@clip-path]").size(), 1u);
  EXPECT_EQ(doc.select_nodes("//g[@clip-path]/rect").size(), 1u);
}

// No infinite or undefined number reaches the page: such a path, rectangle,
// image, run or page is left out, as in the raster backend.
TEST(SvgBackendTest, NonFiniteNumbersNeverReachThePage) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  auto png = encode_png(RgbaImage{1, 1, {0, 0, 255, 255}});
  ASSERT_TRUE(png);
  const std::string svg = one_page([&](RenderBackend& b) {
    DrawParams p;
    // These values spoil the parameters and not the geometry: the finite path further down must
    // still be written, with its stroke set to none, and the finite run must still appear.
    p.stroke_width = kNaN;
    p.opacity = kNaN;
    p.dash_pattern = std::vector<double>{kInf, 1};
    p.fill_color = Color{};
    ASSERT_TRUE(b.set_draw_params(p));
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(0, kNaN));
    ASSERT_TRUE(b.line_to(1, 1));
    ASSERT_TRUE(b.fill_path(FillRule::kNonZero));
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(0, 0));
    ASSERT_TRUE(b.line_to(1, 1));
    ASSERT_TRUE(b.fill_and_stroke_path(FillRule::kNonZero));
    ASSERT_TRUE(b.fill_rect(0, 0, kInf, 1, Color{}, std::nullopt));
    ASSERT_TRUE(b.fill_rect(0, 0, 1, 1, Color{}, Matrix::create(kNaN, 0, 0, 1, 0, 0)));
    ASSERT_TRUE(b.stroke_rect(0, 0, 1, 1, Color{}, kInf));
    ASSERT_TRUE(b.draw_image(0, kNaN, 1, 1, CachedImage{*png, "i", 1, 1, ImageFormatCode::kPng}, std::nullopt));
    Font font;
    font.size = "3";
    const Glyph g[] = {{0.0, 0.0, U'A'}};
    ASSERT_TRUE(b.draw_glyphs(kInf, 0, g, font, Matrix{}));
    ASSERT_TRUE(b.draw_glyphs(0, 0, g, font, Matrix::create(1, 0, 0, 1, kNaN, 0)));
    ASSERT_TRUE(b.draw_glyphs(0, 0, g, font, Matrix{}));
    // A translation that is not finite must still be matched by its pop, and the page has to parse
    // afterwards.
    ASSERT_TRUE(b.push_translate(kInf, 0, BlendMode::kNormal));
    ASSERT_TRUE(b.pop_translate());
  });
  for (const char* bad : {"inf", "NaN", "nan"}) EXPECT_THAT(svg, Not(HasSubstr(bad))) << bad;
  pugi::xml_document doc = parse(svg);
  EXPECT_EQ(doc.select_nodes("//path").size(), 1u);  // the finite one, without a stroke
  EXPECT_STREQ(doc.select_node("//path").node().attribute("stroke").value(), "none");
  // The page background has no id, so this counts rectangles that came from drawing calls. Both
  // fill_rect calls and the stroke_rect must be missing.
  EXPECT_TRUE(doc.select_nodes("//rect[@id]").empty());
  EXPECT_TRUE(doc.select_nodes("//image").empty());
  EXPECT_EQ(doc.select_nodes("//text").size(), 1u);
  // The NaN opacity becomes 0, so the run is written but cannot be seen.
  EXPECT_STREQ(doc.select_node("//text").node().attribute("opacity").value(), "0");
  SvgBackend b({});
  ASSERT_TRUE(b.begin_render({}));
  // 1e400 is written as an ordinary number but lies beyond the range of a double, which ends near
  // 1.8e308.
  EXPECT_FALSE(b.begin_page(a4("0 0 1e400 10"), {}));
  EXPECT_FALSE(b.begin_page(a4("0 0 10 nan"), {}));
}

TEST(SvgBackendTest, GradientsAreWrittenBeforeThePathsTheyFill) {
  const std::string svg = one_page([](RenderBackend& b) {
    DrawParams p;
    p.fill_gradient = Gradient{Gradient::Kind::kAxial, 0, 0, 0, 180, 0, 0,
                               {{0, Color{ColorSpaceType::kRgb, {0, 1, 0, 0}, 1}},
                                {1, Color{ColorSpaceType::kRgb, {1, 0, 0, 0}, 0.5}}}};
    ASSERT_TRUE(b.set_draw_params(p));
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(0, 0));
    ASSERT_TRUE(b.line_to(10, 10));
    ASSERT_TRUE(b.fill_path(FillRule::kNonZero));
    // The numbers are the start circle (x, y, radius) and then the end circle. In the SVG the
    // start circle 1, 2, 0 becomes the focal point fx, fy, fr, and the end circle 3, 4, 5 becomes
    // cx, cy, r.
    p.fill_gradient = Gradient{Gradient::Kind::kRadial, 1, 2, 0, 3, 4, 5, {{0.5, Color{}}}};
    ASSERT_TRUE(b.set_draw_params(p));
    ASSERT_TRUE(b.begin_path());
    ASSERT_TRUE(b.move_to(0, 0));
    ASSERT_TRUE(b.line_to(10, 10));
    ASSERT_TRUE(b.fill_path(FillRule::kNonZero));
  });
  pugi::xml_document doc = parse(svg);
  const std::string linear = doc.select_node("//linearGradient").node().attribute("id").value();
  EXPECT_TRUE(linear.starts_with("grad-")) << linear;
  // The definition stands directly before the path that uses it, and the path is still path2, so a
  // gradient takes no number. The opaque first stop has no stop-opacity; the second, with alpha
  // 0.5, has one.
  EXPECT_THAT(svg, HasSubstr("<linearGradient id=\"" + linear + "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
                             "x2=\"180\" y2=\"0\"><stop offset=\"0\" stop-color=\"#00FF00\"/><stop offset=\"1\" "
                             "stop-color=\"#FF0000\" stop-opacity=\"0.5\"/></linearGradient>\n<path id=\"path2\""));
  EXPECT_THAT(svg, HasSubstr("fill=\"url(#" + linear + ")\""));
  EXPECT_THAT(svg, HasSubstr("gradientUnits=\"userSpaceOnUse\" cx=\"3\" cy=\"4\" r=\"5\" fx=\"1\" fy=\"2\" fr=\"0\">"));
}

// Pages are shown side by side in one web page (thumbnails and the page
// view), so a clip path or gradient id names what it holds: the same
// definition gets the same id on every page and is written once a page,
// another one never shares its id (page 2's clips took page 1's shapes).
TEST(SvgBackendTest, DefinitionIdsNameTheirContentAcrossPages) {
  auto page_with = [](double size) {
    // Each call builds a fresh backend, so equal ids on two pages cannot come from shared state.
    // The size goes into both the clip path and the gradient, so another size has to change both
    // ids.
    return one_page([size](RenderBackend& b) {
      for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(b.begin_path());
        ASSERT_TRUE(b.move_to(0, 0));
        ASSERT_TRUE(b.line_to(size, size));
        ASSERT_TRUE(b.push_clip(FillRule::kNonZero));
        DrawParams p;
        p.fill_gradient = Gradient{Gradient::Kind::kAxial, 0, 0, 0, size, 0, 0, {{0, Color{}}}};
        ASSERT_TRUE(b.set_draw_params(p));
        ASSERT_TRUE(b.begin_path());
        ASSERT_TRUE(b.move_to(0, 0));
        ASSERT_TRUE(b.line_to(1, 1));
        ASSERT_TRUE(b.fill_path(FillRule::kNonZero));
        ASSERT_TRUE(b.pop_clip());
      }
    });
  };
  auto ids = [](const std::string& svg, const char* element) {
    std::set<std::string> out;
    pugi::xml_document doc = parse(svg);
    for (const auto& n : doc.select_nodes((std::string("//") + element).c_str())) {
      out.insert(n.node().attribute("id").value());
    }
    // The page pushes the same clip and fills with the same gradient twice, yet each definition
    // must appear once. Counting the nodes matters because the set alone would hide a repeated id.
    EXPECT_EQ(doc.select_nodes((std::string("//") + element).c_str()).size(), 1u) << element;
    return out;
  };
  const std::string one = page_with(10);
  const std::string same = page_with(10);
  const std::string other = page_with(20);
  for (const char* element : {"clipPath", "linearGradient"}) {
    EXPECT_EQ(ids(one, element), ids(same, element)) << element;
    EXPECT_NE(ids(one, element), ids(other, element)) << element;
  }
  // The definition is shared, but each push_clip still opens a group of its own that refers to it.
  EXPECT_EQ(parse(one).select_nodes("//g[@clip-path]").size(), 2u);
}

TEST(SvgBackendTest, RunsOutputsAndCounters) {
  auto png = encode_png(RgbaImage{1, 1, {0, 0, 255, 255}});
  ASSERT_TRUE(png);
  SvgBackend b({});
  EXPECT_FALSE(b.is_raster());
  ASSERT_TRUE(b.begin_render({}));
  EXPECT_EQ(b.stats(), RenderStats{});
  auto none = b.output();
  ASSERT_FALSE(none);
  // begin_render alone gives no output: before the first page, asking for it is an error with this
  // exact text.
  EXPECT_EQ(none.error().display(), "RenderError:没有渲染内容");
  for (int page = 0; page < 2; ++page) {
    ASSERT_TRUE(b.begin_page(a4(), {}));
    ASSERT_TRUE(b.fill_rect(0, 0, 210, 297, Color{}, std::nullopt));
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(b.begin_path());
      ASSERT_TRUE(b.move_to(0, 0));
      ASSERT_TRUE(b.line_to(1, 1));
      ASSERT_TRUE(b.stroke_path());
    }
    ASSERT_TRUE(b.draw_image(0, 0, 1, 1, CachedImage{*png, "i", 1, 1, ImageFormatCode::kPng}, std::nullopt));
    ASSERT_TRUE(b.end_page());
    if (page == 0) {
      EXPECT_EQ(b.stats(), (RenderStats{1, 0, 2, 1, 2}));
      // Before end_render, output is the current page.
      EXPECT_THAT(text_of(b), HasSubstr("id=\"page1\""));
    }
  }
  ASSERT_TRUE(b.end_render());
  const std::string svg = text_of(b);
  // The pages are stacked in one document: the second starts below the first page's 297 units plus
  // a gap of 20, which gives 317.
  EXPECT_THAT(svg, HasSubstr("transform=\"translate(0, 317)\""));
  parse(svg);
  // A new run starts the ids and counters over.
  ASSERT_TRUE(b.begin_render({}));
  ASSERT_TRUE(b.begin_page(a4(), {}));
  // No end_page has been called in this run, so a page is counted when it begins. The count is 1
  // and not 3, because begin_render reset it.
  EXPECT_EQ(b.stats().page_count, 1u);
  EXPECT_THAT(text_of(b), HasSubstr("id=\"page1\""));
}

}  // namespace
}  // namespace ofd::svg
