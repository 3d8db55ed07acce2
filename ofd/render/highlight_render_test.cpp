// A highlight's appearance multiplies the page under it, so that what it
// marks shows through; the appearances of other annotations cover the page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ofd/model/path_object.h"
#include "ofd/render/testing/both_backends.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// An annotation of `type` whose appearance is an opaque yellow square of
// 20 mm at (x, 10).
Annotation yellow_square(const std::string& id, const std::string& type, double x) {
  Annotation annot;
  annot.id = id;
  annot.annot_type = type;
  annot.appearance.emplace();
  annot.appearance->boundary = std::to_string(x) + " 10 20 20";
  PathObject square;
  square.boundary = "0 0 20 20";
  square.abbreviated_data = "M 0 0 L 20 0 L 20 20 L 0 20 C";
  square.fill = true;
  square.stroke = false;
  square.fill_color = ColorValue{};
  square.fill_color->value = "255 255 0";
  annot.appearance->path_object = square;
  return annot;
}

TEST(HighlightRenderTest, HighlightMultipliesThePageAndOtherAnnotationsCoverIt) {
  // Two black bars, each half under a yellow square: the left one a
  // highlight, the right one a stamp.
  OfdDocument doc = testing::one_page_document(
      "<ofd:PathObject ID=\"10\" Boundary=\"10 15 60 5\" Stroke=\"false\" Fill=\"true\">"
      "<ofd:FillColor Value=\"0 0 0\"/><ofd:AbbreviatedData>M 0 0 L 60 0 L 60 5 L 0 5 C</ofd:AbbreviatedData></ofd:PathObject>");
  doc.document.annot_refs.emplace();
  doc.document.annot_refs->second.resize(1);
  doc.document.annot_refs->second[0].annots = {yellow_square("h", "Highlight", 20),
                                               yellow_square("s", "Stamp", 50)};
  testing::RenderedPage page;
  testing::render_both(doc, 0, page, "highlight fixture");

  // Under the highlight: the bar stays black, the white page turns yellow.
  EXPECT_EQ(page.at(25, 17), 0x000000FFu);
  EXPECT_EQ(page.at(25, 25), 0xFFFF00FFu);
  // Under the stamp: yellow everywhere, the bar hidden.
  EXPECT_EQ(page.at(55, 17), 0xFFFF00FFu);
  EXPECT_EQ(page.at(55, 25), 0xFFFF00FFu);
  // Outside both: the bar and the page as drawn.
  EXPECT_EQ(page.at(15, 17), 0x000000FFu);
  EXPECT_EQ(page.at(15, 25), 0xFFFFFFFFu);

  // The SVG blends the highlight's group, and only that one.
  EXPECT_THAT(page.svg_text, HasSubstr("<g transform=\"translate(20, 10)\" style=\"mix-blend-mode:multiply\">"));
  EXPECT_THAT(page.svg_text, HasSubstr("<g transform=\"translate(50, 10)\">"));
  EXPECT_EQ(page.svg_text.find("mix-blend-mode"), page.svg_text.rfind("mix-blend-mode"));
}

// A highlight over a darker colour darkens it further, never lightens it;
// its own transparency still applies.
TEST(HighlightRenderTest, TranslucentHighlightOverColour) {
  OfdDocument doc = testing::one_page_document(
      "<ofd:PathObject ID=\"10\" Boundary=\"10 10 80 30\" Stroke=\"false\" Fill=\"true\">"
      "<ofd:FillColor Value=\"128 128 255\"/>"
      "<ofd:AbbreviatedData>M 0 0 L 80 0 L 80 30 L 0 30 C</ofd:AbbreviatedData></ofd:PathObject>");
  Annotation half = yellow_square("h", "Highlight", 20);
  half.appearance->path_object->alpha = 128;
  doc.document.annot_refs.emplace();
  doc.document.annot_refs->second.resize(1);
  doc.document.annot_refs->second[0].annots = {yellow_square("h", "Highlight", 50), half};
  testing::RenderedPage page;
  testing::render_both(doc, 0, page, "translucent highlight fixture");

  // Opaque: (128, 128, 255) × (255, 255, 0) = (128, 128, 0).
  const std::uint32_t full = page.at(60, 20);
  EXPECT_NEAR(static_cast<int>(full >> 24), 128, 2);
  EXPECT_NEAR(static_cast<int>((full >> 16) & 0xFF), 128, 2);
  EXPECT_EQ((full >> 8) & 0xFF, 0u);
  // Half transparent: blue only halved.
  const std::uint32_t halfway = page.at(30, 20);
  EXPECT_NEAR(static_cast<int>(halfway >> 24), 128, 2);
  EXPECT_NEAR(static_cast<int>((halfway >> 8) & 0xFF), 127, 3);
  EXPECT_THAT(page.svg_text, Not(HasSubstr("mix-blend-mode:normal")));
}

}  // namespace
}  // namespace ofd
