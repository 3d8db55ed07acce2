// Where a clip lands when its object and its area are transformed: an
// object's clip areas are in the object's own space, measured from its
// Boundary, before the object's CTM (which maps an image's unit square, or
// a converter's points, onto its box); an area's CTM places its shape in
// that space.
#include <gtest/gtest.h>

#include <string>

#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/render/image_codec.h"
#include "ofd/render/testing/both_backends.h"

namespace ofd {
namespace {

bool red(int r, int g, int b) { return r > 200 && g < 60 && b < 60; }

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
  RgbaImage red_pixels{2, 2, {}};
  for (int i = 0; i < 4; ++i) red_pixels.pixels.insert(red_pixels.pixels.end(), {255, 0, 0, 255});
  auto red_png = encode_png(red_pixels);
  ASSERT_TRUE(red_png);
  MultiMedia media;
  media.id = "9";
  media.type = "Image";
  media.media_file = "red.png";
  media.data = *red_png;
  doc.public_res->multi_medias.emplace().multi_medias.push_back(media);
  testing::RenderedPage page;
  testing::render_both(doc, 0, page, "clipped image");
  EXPECT_EQ(page.pixels_where(11, 11, 29, 19, red), 72 * 32);
  EXPECT_EQ(page.pixels_where(31, 11, 49, 29, red), 0);
  EXPECT_EQ(page.pixels_where(11, 21, 29, 29, red), 0);
  // The SVG clip path is the same quarter, in page millimetres.
  EXPECT_NE(page.svg_text.find("<clipPath"), std::string::npos);
  EXPECT_NE(page.svg_text.find("M 10 10 L 30 10 L 30 20 L 10 20 Z"), std::string::npos) << page.svg_text;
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
