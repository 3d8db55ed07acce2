// Where a clip lands when its object and its area are transformed: an
// object's clip areas are in the object's own space, measured from its
// Boundary, before the object's CTM (which maps an image's unit square, or
// a converter's points, onto its box); an area's CTM places its shape in
// that space. Clips marked TransFlag="true" go through the object's CTM as
// well.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string>

#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/render/image_codec.h"
#include "ofd/render/testing/both_backends.h"

namespace ofd {
namespace {

bool red(int r, int g, int b) { return r > 200 && g < 60 && b < 60; }

// A 2 × 2 PNG of one colour as image resource "9" of `doc`.
void add_plain_image(OfdDocument& doc, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  RgbaImage pixels{2, 2, {}};
  for (int i = 0; i < 4; ++i) pixels.pixels.insert(pixels.pixels.end(), {r, g, b, 255});
  auto png = encode_png(pixels);
  ASSERT_TRUE(png);
  MultiMedia media;
  media.id = "9";
  media.type = "Image";
  media.media_file = "plain.png";
  media.data = *png;
  doc.public_res->multi_medias.emplace().multi_medias.push_back(media);
}

// The bounds (x0, y0, x1, y1) of the points of the first clip path of an
// SVG page; all zero when it has none.
std::array<double, 4> clip_path_bounds(const pugi::xml_document& svg) {
  const pugi::xpath_node node = svg.select_node("//*[local-name()='clipPath']/*[local-name()='path']/@d");
  if (!node) return {};
  std::array<double, 4> b{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  const char* p = node.attribute().value();
  int coordinate = 0;
  while (*p != '\0') {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) {
      ++p;  // a command letter or a separator
      continue;
    }
    const int axis = coordinate++ % 2;
    b[axis] = std::min(b[axis], v);
    b[axis + 2] = std::max(b[axis + 2], v);
    p = end;
  }
  return b;
}

// A red image stretched over a 40 × 20 mm box by its CTM, clipped by a box
// of 40 × 20 units that the area's CTM halves: the clip is the box's
// top-left quarter. Through the image's CTM as well it would be 800 × 200
// mm, and the whole image would show.
TEST(ClipPlacementRenderTest, AreaIsInTheObjectsSpaceBeforeItsCtm) {
  OfdDocument doc = testing::one_page_document(
      "<ofd:ImageObject ID=\"5\" ResourceID=\"9\" Boundary=\"10 10 40 20\" CTM=\"40 0 0 20 0 0\">"
      "<ofd:Clips><ofd:Clip><ofd:Area CTM=\"0.5 0 0 0.5 0 0\">"
      "<ofd:Path Boundary=\"0 0 40 20\"><ofd:AbbreviatedData>M 0 0 L 40 0 L 40 20 L 0 20 C</ofd:AbbreviatedData>"
      "</ofd:Path></ofd:Area></ofd:Clip></ofd:Clips></ofd:ImageObject>");
  add_plain_image(doc, 255, 0, 0);
  testing::RenderedPage page;
  testing::render_both(doc, 0, page, "clipped image");
  EXPECT_EQ(page.pixels_where(11, 11, 29, 19, red), 72 * 32);
  EXPECT_EQ(page.pixels_where(31, 11, 49, 29, red), 0);
  EXPECT_EQ(page.pixels_where(11, 21, 29, 29, red), 0);
  // The SVG clip path is the same quarter, in page millimetres.
  EXPECT_NE(page.svg_text.find("<clipPath"), std::string::npos);
  EXPECT_NE(page.svg_text.find("M 10 10 L 30 10 L 30 20 L 10 20 Z"), std::string::npos) << page.svg_text;
}

// A certificate's background: an image whose CTM stretches its unit square
// over a 275 × 189 mm box, clipped by the unit square. With
// TransFlag="true" the clip goes through the CTM too and the whole image
// shows; otherwise the clip stays a 1 mm square at the box corner, as files
// that write the flag false or not at all are drawn.
TEST(ClipPlacementRenderTest, TransFlagPutsTheClipThroughTheObjectsCtm) {
  struct Case {
    std::string clips_attributes;
    bool through_ctm;
  };
  const Case cases[] = {
      {R"( TransFlag="true")", true},
      {R"( TransFlag="1")", true},
      {R"( TransFlag="false")", false},
      {"", false},
  };
  const auto tan = [](int r, int g, int b) { return std::abs(r - 230) < 12 && std::abs(g - 200) < 12 && std::abs(b - 140) < 12; };
  for (const Case& c : cases) {
    SCOPED_TRACE("Clips" + c.clips_attributes);
    OfdDocument doc = testing::one_page_document(
        "<ofd:ImageObject ID=\"5\" ResourceID=\"9\" Boundary=\"10 10 275.3954 189.04\" CTM=\"275.3954 0 0 189.04 0 0\">"
        "<ofd:Clips" + c.clips_attributes + "><ofd:Clip><ofd:Area><ofd:Path Boundary=\"0 0 1 1\">"
        "<ofd:AbbreviatedData>M 0 1 L 1 1 L 1 0 L 0 0 C</ofd:AbbreviatedData>"
        "</ofd:Path></ofd:Area></ofd:Clip></ofd:Clips></ofd:ImageObject>");
    doc.document.pages.loaded_pages.front().area.physical_box = "0 0 297 210";
    add_plain_image(doc, 230, 200, 140);
    testing::RenderedPage page;
    testing::render_both(doc, 0, page, "certificate background");
    // The box's first millimetre shows either way; beyond it only through the CTM.
    EXPECT_EQ(page.pixels_where(10.25, 10.25, 10.75, 10.75, tan), 4);
    const int beyond = page.pixels_where(12, 12, 284, 198, tan);
    if (c.through_ctm) {
      EXPECT_EQ(beyond, page.pixels_where(12, 12, 284, 198, [](int, int, int) { return true; }));
    } else {
      EXPECT_EQ(beyond, 0);
    }
    EXPECT_EQ(page.pixels_where(0, 0, 297, 9.75, tan) + page.pixels_where(285.75, 0, 297, 210, tan), 0);
    // The SVG's clip path spans the same square, in page millimetres.
    const std::array<double, 4> bounds = clip_path_bounds(page.svg);
    const std::array<double, 4> expected =
        c.through_ctm ? std::array<double, 4>{10, 10, 285.3954, 199.04} : std::array<double, 4>{10, 10, 11, 11};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(bounds[i], expected[i], 1e-6) << page.svg_text.substr(0, 2000);
  }
}

// The sample's full-page background (an image whose CTM scales its unit
// square to the page, clipped by a page-sized area written in points with an
// area CTM of 0.3528) covers the page inside its border.
TEST(ClipPlacementRenderTest, SampleBackgroundImageCoversThePage) {
  auto doc = open_package(testing::read_sample("ofdrw-conv-testPathClip.ofd"));
  ASSERT_TRUE(doc) << doc.error().display();
  testing::RenderedPage page;
  testing::render_both(*doc, 0, page, "testPathClip");
  // Inside the border, left of the text: the background's grey pattern.
  const int tinted = page.pixels_where(30, 150, 45, 200, [](int r, int g, int b) { return r < 245 || g < 245 || b < 245; });
  EXPECT_GT(tinted, 15 * 50 * 16 / 2);  // of 12,000 pixels; none without the image
}

}  // namespace
}  // namespace ofd
