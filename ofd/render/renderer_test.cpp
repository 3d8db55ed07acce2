/*
 * Drives the Renderer against a backend that records its calls, and checks what arrives there:
 * call order, drawing parameters, glyph runs and image transforms. Small helpers parse XML
 * fragments into pages and resources, document_of assembles them into a document, and a Harness
 * pairs a new renderer with the recording the test reads afterwards. Most cases render a whole
 * page; some hand single objects to render_object to see the error or nesting directly. Skipped
 * objects and cut pages are judged by the lines written to stderr, which is captured around the
 * render.
 */
#include "ofd/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ofd/document/testing/package_fixture.h"
#include "ofd/render/testing/recording_backend.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

using testing::ofd_part;
using testing::Recording;
using testing::RecordingBackend;

// Parses a page of 100 by 50 whose extra markup, such as a Template reference, goes between the
// Area and the content. A value must be returned, so a parse error is recorded with EXPECT and an
// empty page is handed back.
Page page_of(const std::string& content, const std::string& extra = "") {
  auto page = from_ofd_xml<Page>(ofd_part(
      "Page", "<ofd:Area><ofd:PhysicalBox>0 0 100 50</ofd:PhysicalBox></ofd:Area>" + extra + content));
  EXPECT_TRUE(page) << page.error().display();
  return page ? *page : Page{};
}

// Attributes are pasted straight after the ID, so they must begin with a space, as in "
// DrawParam=\"4\"".
std::string layer(const std::string& objects, const std::string& attrs = "") {
  return "<ofd:Content><ofd:Layer ID=\"L\"" + attrs + ">" + objects + "</ofd:Layer></ofd:Content>";
}

// BaseLoc is passed along with the element name. As in page_of, a parse error marks the test as
// failed and yields an empty Res, so a caller may go on to fill it.
Res res_of(const std::string& body) {
  auto res = from_ofd_xml<Res>(ofd_part("Res BaseLoc=\"Res\"", body));
  EXPECT_TRUE(res) << res.error().display();
  return res ? *res : Res{};
}

// Only a font given a file name gets bytes; without them text_params sets neither font data nor a
// MIME type, and the text is drawn by font name. The bytes are the same whatever extension the
// name has, which lets a test set the two against each other.
RFont font(const std::string& id, const std::string& name, std::optional<std::string> file = std::nullopt) {
  RFont f;
  f.id = id;
  f.font_name = name;
  f.font_file = std::move(file);
  // The start of a TrueType file: an sfnt header of version 1.0.
  if (f.font_file) f.data = std::vector<std::uint8_t>{0, 1, 0, 0, 0, 4, 0, 0x40, 0, 2, 0, 0};
  return f;
}

// One byte is enough: render_image refuses a media only when its data is unset, and leaves the
// bytes to the backend.
MultiMedia media(const std::string& id, std::optional<std::string> format) {
  MultiMedia m;
  m.id = id;
  m.type = "Image";
  m.format = std::move(format);
  m.data = std::vector<std::uint8_t>{9};
  return m;
}

// Registers font "1" in the public resources so that text objects can name it. A test that
// replaces public_res must add the font again, or its texts are skipped as having no resource.
OfdDocument document_of(std::vector<Page> pages) {
  OfdDocument doc;
  doc.document.pages.loaded_pages = std::move(pages);
  doc.public_res = Res{};
  doc.public_res->fonts.emplace().fonts.push_back(font("1", "SimSun"));
  return doc;
}

// The renderer takes ownership of its backend, so the recording is shared: the backend writes to
// it while the test keeps its own pointer to read. The member initializer makes rec before the
// constructor body hands it on.
struct Harness {
  std::shared_ptr<Recording> rec = std::make_shared<Recording>();
  std::unique_ptr<Renderer> renderer;
  explicit Harness(RenderConfig config = {}) {
    renderer = std::make_unique<Renderer>(std::make_unique<RecordingBackend>(rec), config);
  }
};

// Page indexes count from 0 and the end of a range is exclusive, so this document of two pages has
// valid starts 0 and 1.
TEST(RendererTest, PageRangeBounds) {
  OfdDocument doc = document_of({page_of(""), page_of("")});
  {
    Harness run;
    // A start equal to the page count is already an error, not an empty range.
    auto s = run.renderer->render_pages(doc, 2, 5);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().display(), OfdError::render_error("page_start (2) 超出文档总页数 (2)").display());
    // The range is checked after begin_render, and an error leaves without end_render.
    EXPECT_EQ(run.rec->calls, std::vector<std::string>{"begin_render"});
  }
  {
    Harness run;
    // An end past the last page is cut to the page count: 99 draws two pages.
    ASSERT_TRUE(run.renderer->render_pages(doc, 0, 99));
    EXPECT_EQ(run.rec->starting_with("begin_page").size(), 2u);
    EXPECT_EQ(run.rec->calls.back(), "end_render");
  }
  {
    Harness run;
    // An empty range inside the document is no error; rendering begins and ends with no page
    // between.
    ASSERT_TRUE(run.renderer->render_pages(doc, 1, 1));
    EXPECT_EQ(run.rec->calls, (std::vector<std::string>{"begin_render", "end_render"}));
  }
  {
    Harness run;
    // A single page out of range fails with a different kind of error than a range does, and its
    // message gives the index as passed, counted from 0.
    auto s = run.renderer->render_page(doc, 7);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().kind(), OfdError::Kind::kInvalidStructure);
    EXPECT_EQ(s.error().text(), "页面 7 不存在");
  }
}

TEST(RendererTest, BackgroundTemplatesLayersAndAnnotationsInOrder) {
  const std::string path = "<ofd:PathObject ID=\"{}\" Boundary=\"{} 0 10 10\"><ofd:AbbreviatedData>M 0 0 L 1 1"
                           "</ofd:AbbreviatedData></ofd:PathObject>";
  // The number fills both the ID and the x of the box, so it can be read back from the recorded
  // calls: path_at(2) draws from (0, 0) to (1, 1) in a box at x 2, which gives "move_to 2 0" and
  // "line_to 3 1".
  auto path_at = [&](int x) {
    std::string p = path;
    // Replacing the first placeholder lets the same search find the second on the next line.
    p.replace(p.find("{}"), 2, std::to_string(x));
    p.replace(p.find("{}"), 2, std::to_string(x));
    return p;
  };
  // One page for each template case: drawn underneath, which is what happens without a ZOrder,
  // named but not present, and drawn on top as Foreground.
  OfdDocument doc = document_of({page_of(layer(path_at(1)), "<ofd:Template TemplateID=\"T2\"/>"),
                                 page_of(layer(path_at(3)), "<ofd:Template TemplateID=\"missing\"/>"),
                                 page_of(layer(path_at(4)), "<ofd:Template TemplateID=\"T1\" ZOrder=\"Foreground\"/>")});
  doc.template_pages["T1"] = page_of(layer(path_at(90)));
  doc.template_pages["T2"] = page_of(layer(path_at(2)));
  Annotation annot;
  annot.id = "a1";
  annot.appearance.emplace();
  annot.appearance->boundary = "20 30 10 10";
  PathObject ap;
  ap.boundary = "0 0 5 5";
  ap.abbreviated_data = "M 0 0 L 5 5";
  annot.appearance->path_object = ap;
  doc.document.annot_refs.emplace();
  // The annotations are indexed by page. Two entries for three pages leave the last page without
  // one, and it must still render.
  doc.document.annot_refs->second.resize(2);
  doc.document.annot_refs->second[0].annots.push_back(annot);

  Harness run;
  ASSERT_TRUE(run.renderer->render_pages(doc, 0, 3));
  // The whole sequence is compared, since the order is what is being tested: page background,
  // template, own layer, then annotations. The annotation's box arrives as a translation around
  // its objects, so its path keeps its own coordinates, 0 0 to 5 5.
  const std::vector<std::string> expected = {
      "begin_render", "begin_page 0 0 100 50", "fill_rect 0 0 100 50",
      // the second template page, under the page's own layer
      "set_draw_params", "begin_path", "move_to 2 0", "line_to 3 1", "stroke_path",
      "set_draw_params", "begin_path", "move_to 1 0", "line_to 2 1", "stroke_path",
      "push_translate 20 30", "set_draw_params", "begin_path", "move_to 0 0", "line_to 5 5", "stroke_path",
      "pop_translate", "end_page",
      // a template that is not there is no failure
      "begin_page 0 0 100 50", "fill_rect 0 0 100 50",
      "set_draw_params", "begin_path", "move_to 3 0", "line_to 4 1", "stroke_path", "end_page",
      // a foreground template over the page's own layer
      "begin_page 0 0 100 50", "fill_rect 0 0 100 50",
      "set_draw_params", "begin_path", "move_to 4 0", "line_to 5 1", "stroke_path",
      "set_draw_params", "begin_path", "move_to 90 0", "line_to 91 1", "stroke_path", "end_page", "end_render"};
  EXPECT_EQ(run.rec->calls, expected);
  // Each saved transform has been restored by the end, so nothing leaks into a later page.
  EXPECT_TRUE(run.renderer->state().saved_ctms.empty());
}

// Pages that leave out their Area take the document's default page area.
TEST(RendererTest, PageWithoutBoxTakesTheDefaultPageArea) {
  Page bare;
  bare.content.emplace().layers.emplace_back();
  OfdDocument doc = document_of({bare});
  doc.document.common_data.page_area = PageArea{"0 0 210 297", std::nullopt, std::nullopt};
  Harness run;
  ASSERT_TRUE(run.renderer->render_page(doc, 0));
  // There is no begin_render or end_render here, because those belong to render_pages and not to a
  // single render_page.
  EXPECT_EQ(run.rec->calls, (std::vector<std::string>{"begin_page 0 0 210 297", "fill_rect 0 0 210 297", "end_page"}));
}

// A page box holding no usable size (NaN, infinity, no box and no usable
// default) costs the page its size, with one line: the default area, or
// A4 when that is no better, and the page is drawn.
TEST(RendererTest, UnusablePageBoxesTakeTheDefaults) {
  struct Case {
    const char* own;
    std::optional<std::string> default_area;
    const char* drawn_at;
    bool line;
  };
  // A page that simply states no box is normal and takes a usable default without a word, as in
  // the last row. A line is expected when a stated box is unusable, or when neither source gives a
  // size and A4, 210 by 297, has to serve.
  const Case cases[] = {
      {"0 0 NaN 297", "0 0 100 50", "0 0 100 50", true},
      {"0 0 inf 297", std::nullopt, "0 0 210 297", true},
      {"0 0 NaN 297", "0 0 nan 1", "0 0 210 297", true},
      {"", std::nullopt, "0 0 210 297", true},
      {"", "0 0 100 50", "0 0 100 50", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    Page page = page_of("");
    // Overwrites the valid box that page_of parsed, so the bad text is met only when the page is
    // rendered.
    page.area.physical_box = c.own;
    OfdDocument doc = document_of({page});
    if (c.default_area) doc.document.common_data.page_area = PageArea{*c.default_area, std::nullopt, std::nullopt};
    Harness run;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(run.renderer->render_page(doc, 0));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.rec->calls.front(), std::string("begin_page ") + c.drawn_at);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.line ? 1 : 0) << err;
  }
}

// A layer's parameter is its own: neither the next layer nor the page after
// a template inherits it, and one that names no resource leaves the
// defaults (black outlines 0.353 mm wide) in force.
TEST(RendererTest, LayerDrawParamAppliesToItsLayerOnly) {
  const std::string path =
      "<ofd:PathObject ID=\"2\" Boundary=\"0 0 1 1\"><ofd:AbbreviatedData>M 0 0</ofd:AbbreviatedData></ofd:PathObject>";
  const std::string text =
      "<ofd:TextObject ID=\"3\" Boundary=\"0 0 5 5\" Font=\"1\" Size=\"4\"><ofd:TextCode X=\"0\" Y=\"3\">a"
      "</ofd:TextCode></ofd:TextObject>";
  // Layer A's "+5" must find parameter 5, C's "x" is no ID at all, D's 602 names nothing, and E's
  // 7 stands in the document's own resources. B has no parameter and follows A directly, so it
  // shows whether A's settings leak; the template's layer, drawn first, does the same for the
  // page.
  Page page = page_of("<ofd:Content><ofd:Layer ID=\"A\" DrawParam=\"+5\">" + path + text +
                      "</ofd:Layer><ofd:Layer ID=\"B\">" + path + text + "</ofd:Layer><ofd:Layer ID=\"C\" DrawParam=\"x\">" +
                      path + "</ofd:Layer><ofd:Layer ID=\"D\" DrawParam=\"602\">" + path +
                      "</ofd:Layer><ofd:Layer ID=\"E\" DrawParam=\"7\">" + path + "</ofd:Layer></ofd:Content>",
                      "<ofd:Template TemplateID=\"T\"/>");
  OfdDocument doc = document_of({page});
  doc.template_pages["T"] = page_of("<ofd:Content><ofd:Layer ID=\"TL\" DrawParam=\"5\">" + path + "</ofd:Layer></ofd:Content>");
  // Parameter 5 builds on 4: it takes over the width 0.5 and the red stroke and adds a blue fill.
  // The rows expected for the template layer and layer A therefore hold values from both.
  doc.public_res = res_of(
      "<ofd:ColorSpaces><ofd:ColorSpace ID=\"1\" Type=\"RGB\"/></ofd:ColorSpaces>"
      "<ofd:DrawParams><ofd:DrawParam ID=\"4\" LineWidth=\"0.5\"><ofd:StrokeColor Value=\"255 0 0\" ColorSpace=\"1\"/>"
      "</ofd:DrawParam><ofd:DrawParam ID=\"5\" Relative=\"4\"><ofd:FillColor Value=\"0 0 255\" ColorSpace=\"1\"/>"
      "</ofd:DrawParam></ofd:DrawParams>");
  // Assigning public_res dropped the font that document_of had put there; without it both texts
  // would be skipped and their parameter sets would not appear.
  doc.public_res->fonts.emplace().fonts.push_back(font("1", "SimSun"));
  // Parameters of the document's own resources count too, and a colour
  // without a colour space is still a colour.
  doc.document_res = res_of(
      "<ofd:DrawParams><ofd:DrawParam ID=\"7\"><ofd:StrokeColor Value=\"0 128 0\"/></ofd:DrawParam></ofd:DrawParams>");
  Harness run;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(run.renderer->render_page(doc, 0));
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("layer draw_params: DrawParams {"), std::string::npos);
  EXPECT_NE(err.find("DrawParam \"x\""), std::string::npos);
  EXPECT_NE(err.find("no DrawParam 602"), std::string::npos);
  // One row for each parameter set the backend receives, in drawing order. Layer B shows how paths
  // and texts differ without a fill colour in force: the path's stays unset, while text_params
  // gives the text black.
  struct Expected {
    const char* what;
    double width;
    std::optional<std::string> fill;
    std::string stroke;
  } expected[] = {
      {"template layer", 0.5, "#0000FF", "#FF0000"},
      {"layer A path", 0.5, "#0000FF", "#FF0000"},
      {"layer A text", 0.5, "#0000FF", "#FF0000"},
      {"layer B path", 0.353, std::nullopt, "#000000"},
      {"layer B text", 0.353, "#000000", "#000000"},
      {"layer C path", 0.353, std::nullopt, "#000000"},
      {"layer D path", 0.353, std::nullopt, "#000000"},
      {"layer E path", 0.353, std::nullopt, "#008000"},
  };
  ASSERT_EQ(run.rec->params.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const DrawParams& p = run.rec->params[i];
    const Expected& e = expected[i];
    EXPECT_DOUBLE_EQ(p.stroke_width, e.width) << e.what;
    EXPECT_EQ(p.fill_color ? std::optional<std::string>(p.fill_color->to_css()) : std::nullopt, e.fill) << e.what;
    ASSERT_TRUE(p.stroke_color) << e.what;
    EXPECT_EQ(p.stroke_color->to_css(), e.stroke) << e.what;
  }
}

// An object's own DrawParam applies over its layer's and under its own
// attributes; its Alpha and its colours' Alpha (0 to 255) scale what it
// paints; its clips wrap its drawing.
TEST(RendererTest, ObjectsApplyTheirDrawParamAlphaAndClips) {
  // The first Clip has two areas, a path and a text, and the second has one path with the even-odd
  // rule. In the first path, point (1, 0) goes through its box to (2, 1), through the area's
  // doubling CTM to (4, 2), and through the object's box at 10 20 to (14, 22).
  const std::string clips =
      "<ofd:Clips><ofd:Clip><ofd:Area CTM=\"2 0 0 2 0 0\"><ofd:Path Boundary=\"1 1 5 5\"><ofd:AbbreviatedData>"
      "M 0 0 L 1 0 L 1 1 C</ofd:AbbreviatedData></ofd:Path></ofd:Area><ofd:Area><ofd:Text Boundary=\"0 0 1 1\" "
      "Font=\"1\" Size=\"1\"><ofd:TextCode X=\"0\" Y=\"1\">x</ofd:TextCode></ofd:Text></ofd:Area></ofd:Clip>"
      "<ofd:Clip><ofd:Area><ofd:Path Boundary=\"0 0 5 5\" Rule=\"Even-Odd\"><ofd:AbbreviatedData>M 0 0 L 3 0"
      "</ofd:AbbreviatedData></ofd:Path></ofd:Area></ofd:Clip></ofd:Clips>";
  // The four objects share a layer whose parameter 4 sets a width of 0.5 and a red stroke. Each
  // then overrides something different, and whatever it changes must be gone again for the next
  // object.
  OfdDocument doc = document_of({page_of(layer(
      "<ofd:PathObject ID=\"p1\" Boundary=\"10 20 5 5\" DrawParam=\"5\" LineWidth=\"2\">" + clips +
          "<ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData></ofd:PathObject>"
          "<ofd:PathObject ID=\"p2\" Boundary=\"0 0 5 5\" Alpha=\"51\" Fill=\"true\"><ofd:FillColor "
          "Value=\"0 0 255\" Alpha=\"128\"/><ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData></ofd:PathObject>"
          "<ofd:TextObject ID=\"t\" Boundary=\"0 0 5 5\" Font=\"1\" Size=\"4\" DrawParam=\"7\">"
          "<ofd:TextCode X=\"0\" Y=\"3\">a</ofd:TextCode></ofd:TextObject>"
          "<ofd:ImageObject ID=\"i\" Boundary=\"0 0 5 5\" ResourceID=\"20\" Alpha=\"127\"/>",
      " DrawParam=\"4\""))});
  doc.public_res = res_of(
      "<ofd:DrawParams><ofd:DrawParam ID=\"4\" LineWidth=\"0.5\"><ofd:StrokeColor Value=\"255 0 0\"/>"
      "</ofd:DrawParam><ofd:DrawParam ID=\"5\" Relative=\"4\" LineWidth=\"1\"><ofd:FillColor Value=\"0 0 255\"/>"
      "</ofd:DrawParam></ofd:DrawParams>");
  doc.public_res->fonts.emplace().fonts.push_back(font("1", "SimSun"));
  // The watermark of real files: a parameter of the document's resources
  // with a translucent grey.
  doc.document_res = res_of(
      "<ofd:DrawParams><ofd:DrawParam ID=\"7\"><ofd:FillColor Value=\"170 160 165\" Alpha=\"102\"/>"
      "</ofd:DrawParam></ofd:DrawParams>");
  doc.document_res->multi_medias.emplace().multi_medias.push_back(media("20", "PNG"));
  Harness run;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(run.renderer->render_page(doc, 0));
  ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(run.rec->params.size(), 5u);  // the first for the clip's text
  const DrawParams& p1 = run.rec->params[1];
  // Three widths compete for p1: 0.5 from the layer, 1 from its own parameter 5 and 2 from its
  // LineWidth attribute. The attribute wins, while the fill comes from 5 and the stroke from 4.
  EXPECT_DOUBLE_EQ(p1.stroke_width, 2);
  EXPECT_EQ(p1.fill_color->to_css(), "#0000FF");
  EXPECT_EQ(p1.stroke_color->to_css(), "#FF0000");
  const DrawParams& p2 = run.rec->params[2];
  // The colour's alpha and the object's are multiplied: 128/255 times 51/255 is about 0.1.
  EXPECT_DOUBLE_EQ(p2.fill_color->alpha, 128 / 255.0 * (51 / 255.0));
  EXPECT_DOUBLE_EQ(p2.stroke_width, 0.5);  // back to the layer's
  const DrawParams& t = run.rec->params[3];
  // The text has no colour of its own, so it takes the fill of parameter 7 with its alpha, 102/255
  // = 0.4.
  EXPECT_DOUBLE_EQ(t.fill_color->alpha, 0.4);
  EXPECT_EQ(t.fill_color->to_rgb().components[0], 170 / 255.0);
  // An image has no colour to carry its alpha, so render_image passes it as the opacity of the
  // parameters.
  EXPECT_DOUBLE_EQ(run.rec->params[4].opacity, 127 / 255.0);
  // The clips: the first Clip's path area through its own box, the area's
  // CTM and the object's box, with its text area's glyphs at the text's box
  // in the object's box; the second with its own rule. Then the path, then
  // both clips end.
  EXPECT_EQ(run.rec->params[0].font_name, "SimSun");
  // Skips begin_page and fill_rect and takes the 19 calls of the first object. Both areas of the
  // first Clip are gathered in one path before a single push_clip, whereas the second Clip gets a
  // push of its own; two pops must follow.
  const std::vector<std::string> first_object(run.rec->calls.begin() + 2, run.rec->calls.begin() + 21);
  EXPECT_EQ(first_object, (std::vector<std::string>{
                              "begin_path", "move_to 12 22", "line_to 14 22", "line_to 14 24", "close_path",
                              "set_draw_params", "add_glyph_outlines 0 0 [1 0 0 1 10 20]", "push_clip nonzero", "begin_path", "move_to 10 20", "line_to 13 20",
                              "push_clip evenodd", "set_draw_params", "begin_path", "move_to 10 20",
                              "line_to 11 21", "stroke_path", "pop_clip", "pop_clip"}));
}

// A composite object of the format places its graphic unit's objects
// through its CTM at its box; its Alpha reaches them; a unit that places
// itself, or one that is not there, is skipped with one line.
TEST(RendererTest, CompositeUnitsDrawTheirResource) {
  const std::string unit_path =
      "<ofd:PathObject ID=\"u1\" Boundary=\"1 0 2 2\"><ofd:AbbreviatedData>M 0 0 L 1 0</ofd:AbbreviatedData>"
      "</ofd:PathObject>";
  // The first composite places unit 9 scaled and fully transparent, the second places unit 8,
  // which contains itself, and the third names a unit that does not exist.
  OfdDocument doc = document_of({page_of(layer(
      "<ofd:CompositeObject ID=\"c\" Boundary=\"10 20 5 5\" CTM=\"2 0 0 2 0 0\" ResourceID=\"9\" Alpha=\"0\"/>"
      "<ofd:CompositeObject ID=\"loop\" Boundary=\"0 0 5 5\" ResourceID=\"8\"/>"
      "<ofd:CompositeObject ID=\"gone\" Boundary=\"0 0 5 5\" ResourceID=\"404\"/>"))});
  doc.document_res = res_of(
      "<ofd:CompositeGraphicUnits><ofd:CompositeGraphicUnit ID=\"9\" Width=\"10\" Height=\"10\"><ofd:Content>" +
      unit_path +
      "</ofd:Content></ofd:CompositeGraphicUnit><ofd:CompositeGraphicUnit ID=\"8\" Width=\"10\" Height=\"10\">"
      "<ofd:Content>" + unit_path +
      "<ofd:CompositeObject ID=\"again\" Boundary=\"0 0 5 5\" ResourceID=\"8\"/></ofd:Content>"
      "</ofd:CompositeGraphicUnit></ofd:CompositeGraphicUnits>");
  // Checks that the units were parsed, since otherwise every composite would fail as an unknown
  // resource and the later checks would mislead.
  ASSERT_TRUE(doc.document_res->composite_graphic_units);
  Harness run;
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(run.renderer->render_page(doc, 0));
  const std::string err = ::testing::internal::GetCapturedStderr();
  // (0, 0) -> box 1 0 -> CTM x2 -> box 10 20.
  EXPECT_EQ(run.rec->starting_with("move_to"), (std::vector<std::string>{"move_to 12 20", "move_to 1 0"}));
  EXPECT_EQ(run.rec->starting_with("line_to"), (std::vector<std::string>{"line_to 14 20", "line_to 2 0"}));
  ASSERT_EQ(run.rec->params.size(), 2u);
  // Alpha 0 does not drop the object: it is still stroked, with a transparent colour.
  EXPECT_EQ(run.rec->params[0].stroke_color->alpha, 0.0);
  EXPECT_DOUBLE_EQ(run.rec->params[0].stroke_width, 0.353 * 2);  // widths scale with the CTM
  EXPECT_EQ(run.rec->params[1].stroke_color->alpha, 1.0);
  // The failure is charged to the inner object "again", so the path drawn before it in unit 8
  // stays on the page.
  EXPECT_NE(err.find("object again skipped: RenderError:graphic unit 8 places itself"), std::string::npos);
  EXPECT_NE(err.find("object gone skipped: Resource not found: 404"), std::string::npos);
}

// A page's own content is drawn whole, however large; what the page places
// again (a graphic unit, a template page named twice) is drawn up to a
// bound, past which the page is cut and says so. Each path below costs
// 4.5 MiB of data (padding) but draws one segment.
TEST(RendererTest, OnlyRepeatedContentIsBoundedAndACutPageIsReported) {
  // 9 shifted left by 19 is 4,718,592 spaces, or 4.5 MiB. They count as path data but add no
  // segment, so each path still gives exactly one stroke to count.
  const std::string big_data = "M 0 0" + std::string(std::size_t{9} << 19, ' ') + "L 1 1";
  // Swaps the data in after parsing, which keeps the huge strings out of the XML. Only paths
  // directly in the list are changed; composites in it are passed over.
  auto pad = [&](std::vector<ContentObject>& objects) {
    for (ContentObject& o : objects) {
      if (auto* path = o.get_if<PathObject>()) path->abbreviated_data = big_data;
    }
  };
  auto path = [](const std::string& id) {
    return "<ofd:PathObject ID=\"" + id + "\" Boundary=\"0 0 10 10\"><ofd:AbbreviatedData>M 0 0 L 1 1"
           "</ofd:AbbreviatedData></ofd:PathObject>";
  };
  auto placements = [](int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "<ofd:CompositeObject ID=\"c\" Boundary=\"0 0 5 5\" ResourceID=\"9\"/>";
    return out;
  };
  std::string own;
  for (int i = 0; i < 4; ++i) own += path("p" + std::to_string(i));
  Res units = res_of("<ofd:CompositeGraphicUnits><ofd:CompositeGraphicUnit ID=\"9\" Width=\"10\" Height=\"10\">"
                     "<ofd:Content>" + path("u") + "</ofd:Content></ofd:CompositeGraphicUnit></ofd:CompositeGraphicUnits>");
  pad(units.composite_graphic_units->units.at(0).content.objects);
  Page tpl = page_of(layer(path("t")));
  pad(tpl.content->layers.at(0).objects);
  const Page next = page_of(layer(path("next")));

  // The bound is 16,777,216 bytes. Placements two to four bring the repeated total to 4.5, 9 and
  // 13.5 MiB; the fifth would make 18 and is not drawn, which leaves 4 strokes. The page's own
  // four paths also come to 18 MiB, yet all are drawn because none is a repeat.
  const struct {
    const char* what;
    std::string objects;
    int templates;  // how often the page names template page "T"
    std::size_t strokes;
    bool cut;
  } cases[] = {
      {"18 MiB of the page's own paths", own, 0, 4, false},
      // The first placement is free; three more fill 13.5 of the 16 MiB.
      {"a unit placed 5 times", placements(5), 0, 4, true},
      {"a template named 5 times", "", 5, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Page page = page_of(layer(c.objects));
    pad(page.content->layers.at(0).objects);
    // A page keeps its first template reference apart from the further ones, so both places have
    // to be filled to name T several times.
    for (int i = 0; i < c.templates; ++i) {
      if (i == 0) page.template_ref = Template{"T", "", {}};
      else page.more_templates.push_back(Template{"T", "", {}});
    }
    OfdDocument doc = document_of({std::move(page), next});
    doc.document_res = units;
    doc.template_pages["T"] = tpl;
    Harness run;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(run.renderer->render_pages(doc, 0, 2));
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The second page draws its own path whatever the first page did.
    EXPECT_EQ(run.rec->starting_with("stroke_path").size(), c.strokes + 1);
    // cut_pages counts pages from 0, while the message checked below calls the same page 1.
    EXPECT_EQ(run.renderer->cut_pages(), c.cut ? std::vector<std::size_t>{0} : std::vector<std::size_t>{});
    // Compared with the flag both ways, so an uncut page must also stay silent.
    EXPECT_EQ(err.find("page 1: more than 16777216 bytes of paths and text placed again on one page: the rest is "
                       "not drawn") != std::string::npos,
              c.cut)
        << err;
  }
}

// A path's own transform maps its points into its box; the box origin then
// places them, as for text.
TEST(RendererTest, PathTransformAppliesBeforeTheBoxOffset) {
  // This CTM is a quarter turn that sends (x, y) to (-y, x). Point (1, 0) becomes (0, 1), and the
  // box then moves it to (10, 21); adding the box first would have given (-20, 11).
  OfdDocument doc = document_of({page_of(layer(
      "<ofd:PathObject ID=\"2\" Boundary=\"10 20 5 5\" CTM=\"0 1 -1 0 0 0\"><ofd:AbbreviatedData>M 1 0 L 2 0"
      "</ofd:AbbreviatedData></ofd:PathObject>"))});
  Harness run;
  ASSERT_TRUE(run.renderer->render_page(doc, 0));
  EXPECT_EQ(run.rec->starting_with("move_to"), std::vector<std::string>{"move_to 10 21"});
  EXPECT_EQ(run.rec->starting_with("line_to"), std::vector<std::string>{"line_to 10 22"});
}

// The image fills the unit square its CTM maps into the box.
TEST(RendererTest, ImageTransformMapsTheUnitSquareIntoTheBox) {
  struct Case {
    std::string box;
    std::string ctm;
    std::vector<std::array<double, 4>> corners;  // unit (u, v) -> page (x, y)
  };
  // In the rotated case the unit point (1, 0) maps to (20, 30) in the box, and the box corner at
  // 10 10 makes that (30, 40) on the page.
  const std::vector<Case> cases = {
      {"0 0 20 10", "20 0 0 10 5 5", {{0, 0, 5, 5}, {1, 1, 25, 15}}},
      {"100 50 20 10", "20 0 0 10 0 0", {{0, 0, 100, 50}, {1, 1, 120, 60}}},
      // rotated a quarter turn: the image's width runs down the page
      {"10 10 20 30", "0 30 -20 0 20 0", {{0, 0, 30, 10}, {1, 0, 30, 40}, {0, 1, 10, 10}}},
  };
  for (const Case& c : cases) {
    OfdDocument doc = document_of({page_of(layer("<ofd:ImageObject ID=\"2\" Boundary=\"" + c.box + "\" CTM=\"" + c.ctm +
                                                 "\" ResourceID=\"7\"/>"))});
    doc.document_res = Res{};
    doc.document_res->multi_medias.emplace().multi_medias.push_back(media("7", "PNG"));
    Harness run;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(run.renderer->render_page(doc, 0));
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(run.rec->image_transforms.size(), 1u) << c.ctm;
    const Matrix& m = run.rec->image_transforms[0];
    auto box = Boundary::parse(c.box);
    for (const auto& k : c.corners) {
      // The backend stretches the image over its box before the transform applies, so a unit point
      // is first turned into a box point and then sent through the recorded matrix. Checking the
      // matrix entries directly would not show that the two steps together land correctly.
      const double x = box->x + k[0] * box->width;
      const double y = box->y + k[1] * box->height;
      EXPECT_NEAR(m.a * x + m.c * y + m.e, k[2], 1e-9) << c.ctm;
      EXPECT_NEAR(m.b * x + m.d * y + m.f, k[3], 1e-9) << c.ctm;
    }
  }
  // The scale-only case gives exactly the plain translation.
  OfdDocument doc = document_of({page_of(
      layer("<ofd:ImageObject ID=\"2\" Boundary=\"0.1 0.7 20 10\" CTM=\"20 0 0 10 0.2 5\" ResourceID=\"7\"/>"))});
  doc.document_res = Res{};
  doc.document_res->multi_medias.emplace().multi_medias.push_back(media("7", "PNG"));
  Harness run;
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(run.renderer->render_page(doc, 0));
  ::testing::internal::GetCapturedStdout();
  const Matrix& m = run.rec->image_transforms.at(0);
  // Compared without tolerance: the scale is 20/20 and 10/10, so image_matrix adds exactly zero to
  // the offsets. Computing 0.2 + 0.1 - 0.1 from left to right instead would leave a rounding error
  // in the x offset.
  EXPECT_EQ(std::vector<double>({m.a, m.b, m.c, m.d, m.e, m.f}), std::vector<double>({1, 0, 0, 1, 0.2, 5}));
}

TEST(RendererTest, TextParametersAndGlyphs) {
  struct Case {
    std::string attrs;
    std::string css;
    double alpha;
  };
  // Each attrs text is cut short before its last bracket, which the markup added after it
  // supplies. With a colour that bracket closes the FillColor element; with empty attrs it closes
  // the TextObject start tag itself.
  const std::vector<Case> cases = {
      // Alpha runs from 0 to 255, as everywhere in the format.
      {" Alpha=\"51\"><ofd:FillColor Value=\"255 0 0\"/", "#FF0000", 0.2},
      {" Alpha=\"255\"><ofd:FillColor Value=\"255 0 0\"/", "#FF0000", 1.0},
      {" Alpha=\"300\"><ofd:FillColor Value=\"255 0 0\"/", "#FF0000", 1.0},
      {"><ofd:FillColor Value=\"255 0 0\"/", "#FF0000", 1.0},
      {"", "#000000", 1.0},
  };
  for (const Case& c : cases) {
    OfdDocument doc = document_of({page_of(layer(
        "<ofd:TextObject ID=\"2\" Boundary=\"10 20 50 10\" Font=\"1\" Size=\"4\"" + c.attrs +
        "><ofd:TextCode X=\"1\" Y=\"3\" DeltaX=\"2\">abcd</ofd:TextCode><ofd:TextCode X=\"0\" Y=\"6\">e</ofd:TextCode>"
        "<ofd:TextCode X=\"0\" Y=\"9\">f</ofd:TextCode></ofd:TextObject>"))});
    Harness run;
    ASSERT_TRUE(run.renderer->render_page(doc, 0));
    ASSERT_EQ(run.rec->params.size(), 1u);
    const DrawParams& p = run.rec->params[0];
    ASSERT_TRUE(p.fill_color);
    // Alpha 51 gives 51/255 = 0.2, and 300 is held at 1 instead of exceeding it.
    EXPECT_DOUBLE_EQ(p.fill_color->alpha, c.alpha) << c.attrs;
    // The alpha has been checked on its own, so it is set to 1 to compare the colour alone.
    Color opaque = *p.fill_color;
    opaque.alpha = 1;
    EXPECT_EQ(opaque.to_css(), c.css) << c.attrs;
    EXPECT_EQ(p.font_name, "SimSun");
    EXPECT_EQ(p.font_size, "4");
    // The three TextCodes become three glyph runs, although the parameters were set just once for
    // the whole text.
    EXPECT_EQ(run.rec->starting_with("draw_glyphs").size(), 3u);
    ASSERT_EQ(run.rec->glyph_runs.size(), 3u);
    // Only "a" and "b" have positions: the rest follow by their advance.
    const std::vector<Glyph> first = {{1.0, 3, U'a'}, {3.0, 3, U'b'}, {std::nullopt, 3, U'c'}, {std::nullopt, 3, U'd'}};
    EXPECT_EQ(run.rec->glyph_runs[0], first);
  }
}

// A font is embedded under the type its bytes have, whatever its file is
// called; a bare CFF program (which web views do not load) is not embedded
// at all, so its text falls back to a system font in both backends.
TEST(RendererTest, FontsAreEmbeddedUnderTheTypeOfTheirBytes) {
  const std::string run = "<ofd:TextCode X=\"0\" Y=\"3\">a</ofd:TextCode></ofd:TextObject>";
  OfdDocument doc = document_of({page_of(layer(
      "<ofd:TextObject ID=\"1\" Boundary=\"0 0 5 5\" Font=\"7\" Size=\"4\">" + run +
      "<ofd:TextObject ID=\"2\" Boundary=\"0 0 5 5\" Font=\"8\" Size=\"4\">" + run +
      "<ofd:TextObject ID=\"3\" Boundary=\"0 0 5 5\" Font=\"8\" Size=\"4\">" + run))});
  // The file is called .otf but its bytes are a TrueType header, so "font/ttf" below can only come
  // from the bytes. Font 8 is set up the other way round, with a .ttf name on bytes that cannot be
  // embedded.
  doc.public_res->fonts->fonts.push_back(font("7", "Song", "font_7.otf"));
  RFont cff = font("8", "Song", "font_8.ttf");
  cff.data = std::vector<std::uint8_t>{1, 0, 4, 2, 0, 1, 1, 1, 3, 'A', 'B', 'C'};
  doc.public_res->fonts->fonts.push_back(cff);
  Harness h;
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(h.renderer->render_page(doc, 0));
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(h.rec->params.size(), 3u);
  EXPECT_EQ(h.rec->params[0].mime_type, "font/ttf");
  EXPECT_TRUE(h.rec->params[0].font_data);
  EXPECT_EQ(h.rec->params[0].font_id, "7");
  for (int i : {1, 2}) {
    EXPECT_FALSE(h.rec->params[i].font_data);
    EXPECT_FALSE(h.rec->params[i].mime_type);
    EXPECT_EQ(h.rec->params[i].font_name, "Song");
  }
  // Two texts use font 8 but a single line is expected, because the renderer remembers which fonts
  // it has reported. Exact equality also shows that font 7 causes no message.
  EXPECT_EQ(err, "font 8 drawn with a system font: its file is no font format that can be embedded\n");
}

// A run broken into lines by @DeltaY (the cipher block of invoices).
TEST(RendererTest, DeltaYMovesTheFollowingGlyphs) {
  OfdDocument doc = document_of({page_of(layer(
      "<ofd:TextObject ID=\"2\" Boundary=\"0 0 50 10\" Font=\"1\" Size=\"4\"><ofd:TextCode X=\"1\" Y=\"2\" "
      "DeltaX=\"2 -2 2\" DeltaY=\"0 4\">abcde</ofd:TextCode></ofd:TextObject>"))});
  Harness run;
  ASSERT_TRUE(run.renderer->render_page(doc, 0));
  // Deltas add up from the start point (1, 2). The third glyph moves back to x 3 - 2 = 1 and down
  // to y 2 + 4 = 6. DeltaY has then run out, so the later glyphs stay at y 6; DeltaX has no value
  // left for "e", which follows by its advance.
  const std::vector<Glyph> expected = {
      {1.0, 2, U'a'}, {3.0, 2, U'b'}, {1.0, 6, U'c'}, {3.0, 6, U'd'}, {std::nullopt, 6, U'e'}};
  ASSERT_EQ(run.rec->glyph_runs.size(), 1u);
  EXPECT_EQ(run.rec->glyph_runs[0], expected);
}

TEST(RendererTest, TextTransformTravelsToTheBackend) {
  OfdDocument doc = document_of({page_of(layer(
      "<ofd:TextObject ID=\"2\" Boundary=\"10 20 50 10\" Font=\"1\" Size=\"4\" CTM=\"0 1 -1 0 3 4\">"
      "<ofd:TextCode X=\"0\" Y=\"3\">a</ofd:TextCode></ofd:TextObject>"))});
  Harness run;
  ASSERT_TRUE(run.renderer->render_page(doc, 0));
  // With no outer transform in force, the text's own CTM reaches the backend unchanged, next to
  // the box corner and not combined with it.
  EXPECT_EQ(run.rec->starting_with("draw_glyphs"), std::vector<std::string>{"draw_glyphs 10 20 [0 1 -1 0 3 4]"});
}

TEST(RendererTest, ResourcesAreFoundInBothPartsAndMissingOnesSkipOnlyTheirObject) {
  // Of the nine objects four can be drawn. The others each fail differently: t2 and i3 name
  // unknown resources, p1 has a box of three numbers, and p2 has a move with one coordinate.
  OfdDocument doc = document_of({page_of(layer(
      "<ofd:TextObject ID=\"t1\" Boundary=\"0 0 5 5\" Font=\"9\" Size=\"4\"><ofd:TextCode X=\"0\" Y=\"3\">a"
      "</ofd:TextCode></ofd:TextObject>"
      "<ofd:TextObject ID=\"t2\" Boundary=\"0 0 5 5\" Font=\"404\" Size=\"4\"><ofd:TextCode X=\"0\" Y=\"3\">b"
      "</ofd:TextCode></ofd:TextObject>"
      "<ofd:ImageObject ID=\"i1\" Boundary=\"0 0 5 5\" ResourceID=\"20\"/>"
      "<ofd:ImageObject ID=\"i2\" Boundary=\"0 0 5 5\" ResourceID=\"21\"/>"
      "<ofd:ImageObject ID=\"i3\" Boundary=\"0 0 5 5\" ResourceID=\"405\"/>"
      "<ofd:PathObject ID=\"p1\" Boundary=\"0 0 5\"><ofd:AbbreviatedData>M 0 0</ofd:AbbreviatedData></ofd:PathObject>"
      "<ofd:PathObject ID=\"p2\" Boundary=\"0 0 5 5\"><ofd:AbbreviatedData>M 1</ofd:AbbreviatedData></ofd:PathObject>"
      "<ofd:PathObject ID=\"p3\" Boundary=\"0 0 5 5\"><ofd:AbbreviatedData>M 0 0 L 1 1</ofd:AbbreviatedData>"
      "</ofd:PathObject>"))});
  // Each lookup is made to reach its second choice: fonts are sought in the public resources
  // first, yet font 9 is only in the document's, and images are sought in the document's first,
  // yet 21 is only in the public ones.
  doc.document_res = Res{};
  doc.document_res->fonts.emplace().fonts.push_back(font("9", "DocFont", "a.TTF"));
  doc.document_res->multi_medias.emplace().multi_medias.push_back(media("20", "JPG"));
  doc.public_res->multi_medias.emplace().multi_medias.push_back(media("21", std::nullopt));
  Harness run;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(run.renderer->render_page(doc, 0));
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.rec->starting_with("draw_glyphs").size(), 1u);
  EXPECT_EQ(run.rec->params.at(0).font_name, "DocFont");
  EXPECT_EQ(run.rec->params.at(0).mime_type, "font/ttf");
  EXPECT_EQ(run.rec->starting_with("draw_image"),
            (std::vector<std::string>{"draw_image 20 0 0 5 5", "draw_image 21 0 0 5 5"}));
  EXPECT_NE(out.find("media format:-------Some(\"JPG\")\n"), std::string::npos);
  EXPECT_NE(out.find("media format:-------None\n"), std::string::npos);
  EXPECT_EQ(run.rec->starting_with("stroke_path").size(), 1u);
  for (const std::string id : {"t2", "i3", "p1", "p2"}) {
    EXPECT_NE(err.find("object " + id + " skipped: "), std::string::npos) << id << "\n" << err;
  }
  EXPECT_NE(err.find("Resource not found: 404"), std::string::npos) << err;
  // The page is completed normally in spite of the skipped objects.
  EXPECT_EQ(run.rec->calls.back(), "end_page");
}

TEST(RendererTest, ImagesArePreparedOncePerRenderer) {
  const std::string images = "<ofd:ImageObject ID=\"1\" Boundary=\"0 0 5 5\" ResourceID=\"20\"/>"
                             "<ofd:ImageObject ID=\"2\" Boundary=\"0 0 5 5\" ResourceID=\"21\"/>"
                             "<ofd:ImageObject ID=\"3\" Boundary=\"0 0 5 5\" ResourceID=\"20\"/>";
  auto run_with = [&](std::size_t cache_size) {
    OfdDocument doc = document_of({page_of(layer(images)), page_of(layer(images))});
    doc.document_res = Res{};
    // Both pages show the images in the order 20, 21, 20, so a repeat occurs within a page and
    // also across the page break.
    doc.document_res->multi_medias.emplace().multi_medias = {media("20", "png"), media("21", "gif")};
    RenderConfig config;
    config.image_cache_size = cache_size;
    Harness run(config);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(run.renderer->render_pages(doc, 0, 2));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(run.rec->starting_with("draw_image").size(), 6u);
    std::size_t lines = 0;
    // render_image prints this line only when the renderer's own image cache has no entry, so
    // counting lines counts the misses. It is printed before the document's cache is asked, and a
    // find there does not hide it.
    for (auto at = out.find("media format"); at != std::string::npos; at = out.find("media format", at + 1)) ++lines;
    return std::pair{lines, run.renderer->image_cache_capacity()};
  };
  EXPECT_EQ(run_with(100), (std::pair<std::size_t, std::size_t>{2, 100}));
  // One entry: every change of image prepares it again (20 21 20 | 20 21 20).
  EXPECT_EQ(run_with(0), (std::pair<std::size_t, std::size_t>{5, 1}));
}

TEST(RendererTest, CompositesNestUnderTheirTransformUpToABound) {
  auto leaf = [] {
    PathObject p;
    p.id = "leaf";
    p.boundary = "1 0 1 1";
    p.abbreviated_data = "M 0 0";
    return ContentObject(p);
  };
  // Wraps the leaf from the inside out in composites that each shift by 1 in x. The objects are
  // held inline, so no resource is looked up for them.
  auto nest = [&](int depth) {
    ContentObject object = leaf();
    for (int i = 0; i < depth; ++i) {
      CompositeObject c;
      c.id = "c" + std::to_string(i);
      c.ctm = Matrix::create(1, 0, 0, 1, 1, 0);
      c.objects.push_back(std::move(object));
      object = ContentObject(std::move(c));
    }
    return object;
  };
  OfdDocument doc = document_of({Page{}});
  {
    Harness run;
    ASSERT_TRUE(run.renderer->render_object(nest(3), doc));
    // Three shifts of 1 and the leaf's own box at x 1 add up to 4.
    EXPECT_EQ(run.rec->starting_with("move_to"), std::vector<std::string>{"move_to 4 0"});
    EXPECT_TRUE(run.renderer->state().saved_ctms.empty());
  }
  {
    // The child's own placement (its box origin) applies before the
    // composite's transform, a quarter turn here.
    CompositeObject turn;
    turn.id = "turn";
    turn.ctm = Matrix::create(0, 1, -1, 0, 0, 0);
    turn.objects.push_back(leaf());
    TextObject text;
    text.id = "t";
    text.boundary = "1 0 5 5";
    text.font.font_id = "1";
    text.font.size = "3";
    TextCode code;
    code.text = "a";
    code.x = 2.0;
    code.y = 0.0;
    text.text_codes.push_back(code);
    turn.objects.push_back(text);
    Harness run;
    ASSERT_TRUE(run.renderer->render_object(ContentObject(turn), doc));
    EXPECT_EQ(run.rec->starting_with("move_to"), std::vector<std::string>{"move_to 0 1"});
    // The run is placed at its box origin, then transformed: the glyph at
    // (1 + 2, 0) in the composite lands at (0, 3).
    ASSERT_EQ(run.rec->starting_with("draw_glyphs").size(), 1u);
    // The outer turn is moved inside the box at (1, 0): shift by the box, turn, shift back, so (x,
    // y) goes to (-y - 1, x + 1). The glyph at (2, 0) becomes (-1, 3), and the box corner the
    // backend adds brings it to (0, 3).
    EXPECT_EQ(run.rec->starting_with("draw_glyphs")[0], "draw_glyphs 1 0 [0 1 -1 0 -1 1]");
  }
  {
    Harness run;
    ::testing::internal::CaptureStderr();
    // Beyond the bound the inner content is left out with a message, but the call still succeeds,
    // and the saved transforms must have been unwound from every level entered.
    ASSERT_TRUE(run.renderer->render_object(nest(300), doc));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(run.rec->starting_with("move_to").empty());
    EXPECT_NE(err.find("nested deeper than 256"), std::string::npos);
    EXPECT_TRUE(run.renderer->state().saved_ctms.empty());
  }
}

TEST(RendererTest, AnnotationsDrawEveryObjectAndSurviveFailures) {
  Annotation annot;
  annot.id = "a";
  annot.appearance.emplace();
  annot.appearance->boundary = "5 6 10 10";
  TextObject missing_font;
  missing_font.boundary = "0 0 1 1";
  missing_font.font.font_id = "404";
  missing_font.text_codes.emplace_back().text = "x";
  annot.appearance->text_object = missing_font;
  PathObject path;
  path.boundary = "0 0 1 1";
  path.abbreviated_data = "M 0 0";
  annot.appearance->path_object = path;
  PathObject second = path;
  second.boundary = "2 0 1 1";
  annot.appearance->more_objects.push_back(second);
  // A copy of the full annotation with a box of two numbers. It stands first in the list, so the
  // good annotation after it shows that the failure did not end the drawing.
  Annotation bad_box = annot;
  bad_box.id = "b";
  bad_box.appearance->boundary = "1 2";

  OfdDocument doc = document_of({Page{}});
  doc.document.annot_refs.emplace();
  doc.document.annot_refs->second.push_back(PageAnnot{{bad_box, annot}});
  Harness run;
  // Asks the backend to fail the translation. The objects are still expected to be drawn and the
  // matching pop_translate to be called. Only one push is expected, since annotation b is given up
  // before it reaches the backend.
  run.rec->fail_on = {"push_translate"};
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(run.renderer->render_page(doc, 0));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.rec->starting_with("push_translate"), std::vector<std::string>{"push_translate 5 6"});
  EXPECT_EQ(run.rec->starting_with("move_to"), (std::vector<std::string>{"move_to 0 0", "move_to 2 0"}));
  EXPECT_EQ(run.rec->starting_with("pop_translate").size(), 1u);
  EXPECT_NE(err.find("annotation b skipped"), std::string::npos);
  // The text with the unknown font comes first in the appearance, so the two paths counted above
  // were drawn after its failure.
  EXPECT_NE(err.find("annotation a object skipped: Resource not found: 404"), std::string::npos);
}

TEST(RendererTest, NonFiniteNumbersSkipTheObject) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double kNan = std::nan("");
  TextObject text;
  text.id = "t";
  text.boundary = "0 0 1 1";
  text.font.font_id = "1";
  text.text_codes.emplace_back().text = "x";
  text.ctm = Matrix::create(kNan, 0, 0, 1, 0, 0);
  // Copied from the text with the NaN transform, which is cleared so that the alpha is the only
  // bad number left.
  TextObject alpha = text;
  alpha.ctm.reset();
  alpha.alpha = kNan;
  PathObject path;
  path.boundary = "0 0 1 1";
  path.abbreviated_data = "M 0 0";
  path.ctm = Matrix::create(1, 0, 0, 1, kInf, 0);
  ImageObject image;
  // The box has no width. With a CTM present, image_matrix would divide by it, so render_image
  // refuses the box before it looks up the resource; the document needs no media for this.
  image.boundary = "0 0 0 1";
  image.resource_id = "1";
  image.ctm = Matrix::create(1, 0, 0, 1, 0, 0);
  OfdDocument doc = document_of({Page{}});
  Harness run;
  ::testing::internal::CaptureStderr();
  // Called directly, render_object returns the error to its caller, so failure is seen in the
  // result and not in a skip message.
  EXPECT_FALSE(run.renderer->render_object(text, doc));
  EXPECT_FALSE(run.renderer->render_object(path, doc));
  EXPECT_FALSE(run.renderer->render_object(image, doc));
  ASSERT_TRUE(run.renderer->render_object(alpha, doc));
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(run.rec->starting_with("move_to").empty());
  EXPECT_TRUE(run.rec->starting_with("draw_image").empty());
  EXPECT_EQ(run.rec->starting_with("draw_glyphs").size(), 1u);
  // A NaN alpha is taken as 0: the text is still sent to the backend, fully transparent, and the
  // NaN does not spread into the colour it multiplies.
  EXPECT_EQ(run.rec->params.back().fill_color->alpha, 0.0);
}

}  // namespace
}  // namespace ofd
