/*
 * Checks the icon table and the mapping from annotation texts to tools. Icons are compared with
 * their UTF-8 bytes spelled out, apart from the escapes used in the table. The mapping tests
 * capture standard error around each call, because the returned tool alone cannot tell a matched
 * rectangle from the fallback: one test expects silence, the other the full message.
 */
#include "app/state/draw_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace app {
namespace {

// Must equal the text printed by annotation_to_draw_tool byte for byte, final newline included,
// since the whole captured output is compared with it.
constexpr std::string_view kNoToolMessage =
    "无法将 DrawTool 转换为 AnnotationType 和 AnnotationSubtype\n";

TEST(DrawToolTest, IconsAreWholeTextsWithTheirVariationSelectors) {
  struct Case {
    DrawTool tool;
    std::string_view icon;
  };
  // Some icons are two code points: U+3030 is E3 80 B0 and U+FE0F is EF B8 8F, six bytes together.
  // Losing the selector would change the length and fail the comparison.
  const Case cases[] = {
      {DrawTool::kWatermark, "\xF0\x9F\x8C\x8A"},          // U+1F30A
      {DrawTool::kSquiggly, "\xE3\x80\xB0\xEF\xB8\x8F"},   // U+3030 U+FE0F
      {DrawTool::kSignature, "\xF0\x9F\x96\x8A\xEF\xB8\x8F"},
      {DrawTool::kNone, "\xE2\x9D\x8C"},                   // shared with strikeout
      {DrawTool::kFreeDraw, "\xE2\x9C\x8F\xEF\xB8\x8F"},   // U+270F U+FE0F
      {DrawTool::kDoubleArrow, "\xE2\xAC\x8C"},            // U+2B0C
      {DrawTool::kRectangle, "\xE2\x96\xAD"},              // U+25AD
      {DrawTool::kHeart, "\xE2\x9D\xA4\xEF\xB8\x8F"},
      {DrawTool::kImage, "\xF0\x9F\x96\xBC\xEF\xB8\x8F"},  // U+1F5BC U+FE0F
  };
  for (const Case& c : cases) EXPECT_EQ(draw_tool_icon(c.tool), c.icon) << draw_tool_key(c.tool);

  // Tools that share an icon are still told apart by their keys.
  EXPECT_EQ(draw_tool_icon(DrawTool::kStrikeout), draw_tool_icon(DrawTool::kNone));
  EXPECT_EQ(draw_tool_icon(DrawTool::kUnderline), draw_tool_icon(DrawTool::kMeasurement));
  EXPECT_EQ(draw_tool_icon(DrawTool::kPath), draw_tool_icon(DrawTool::kTriangle));
  EXPECT_EQ(draw_tool_key(DrawTool::kNone), "none");
  // Rows left out at the end of the table would compile and hold empty views, which this loop
  // would catch.
  for (int i = 0; i < kDrawToolCount; ++i) {
    EXPECT_FALSE(draw_tool_icon(static_cast<DrawTool>(i)).empty()) << i;
  }
}

TEST(DrawToolTest, EveryMappedAnnotationKindGivesItsTool) {
  struct Case {
    std::string_view type, subtype;
    DrawTool tool;
  };
  // Covers the pairs of kMappings, two alternative spellings and the fallbacks. "path" in lower
  // case is an unknown type and counts as "Path", so with "Ink" it still gives kFreeDraw.
  const Case cases[] = {
      {"Link", "URI", DrawTool::kLink},
      {"Link", "GoTo", DrawTool::kLink},
      {"Link", "Uri", DrawTool::kLink},
      {"Link", "Goto", DrawTool::kLink},
      {"Path", "Line", DrawTool::kLine},
      {"Path", "Rectangle", DrawTool::kRectangle},
      {"Path", "Ellipse", DrawTool::kEllipse},
      {"Path", "Polygon", DrawTool::kPolygon},
      {"Path", "Bezier", DrawTool::kCurve},
      {"Path", "Ink", DrawTool::kFreeDraw},
      {"Path", "Arrow", DrawTool::kArrow},
      {"Highlight", "Highlight", DrawTool::kHighlight},
      {"Highlight", "Underline", DrawTool::kUnderline},
      {"Highlight", "Strikeout", DrawTool::kStrikeout},
      {"Highlight", "Squiggly", DrawTool::kSquiggly},
      {"Stamp", "Image", DrawTool::kStamp},
      {"Stamp", "Text", DrawTool::kStamp},
      {"Stamp", "Composite", DrawTool::kStamp},
      {"Stamp", "SignatureInFile", DrawTool::kSignature},
      {"Stamp", "SignatureOutside", DrawTool::kSignature},
      {"Watermark", "Text", DrawTool::kWatermark},
      {"Watermark", "Image", DrawTool::kStamp},
      {"Text", "Comment", DrawTool::kText},
      {"Text", "TextBox", DrawTool::kFormField},
      {"Text", "Callout", DrawTool::kCallout},
      {"Text", "FreeText", DrawTool::kFreeText},
      // Unknown types count as "Path", unknown subtypes as "Rectangle":
      // these need no message.
      {"path", "Ink", DrawTool::kFreeDraw},
      {"", "", DrawTool::kRectangle},
      {"Path", "Path", DrawTool::kRectangle},
      {"Custom", "Whatever", DrawTool::kRectangle},
  };
  for (const Case& c : cases) {
    // Capture begins and ends around a single call, so a message is charged to the case that
    // caused it. GoogleTest allows one stderr capture at a time, so each must be fetched before
    // the next starts.
    testing::internal::CaptureStderr();
    DrawTool tool = annotation_to_draw_tool(c.type, c.subtype);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tool, c.tool) << c.type << "/" << c.subtype;
    // Without this check, the rows that expect kRectangle would also pass when the lookup had
    // missed.
    EXPECT_EQ(err, "") << c.type << "/" << c.subtype;
  }
}

TEST(DrawToolTest, PairsWithoutAToolGiveRectangleWithOneMessage) {
  struct Case {
    std::string_view type, subtype;
  };
  // In these pairs the type is known but has no row for the resulting subtype: "Stamp" with an
  // empty subtype is looked up as a stamp rectangle, which kMappings lacks.
  const Case cases[] = {
      {"Link", "uri"},  // case matters: "uri" is unknown, hence "Rectangle"
      {"Highlight", "Line"},
      {"Watermark", "Composite"},
      {"Stamp", ""},
      {"Text", "Path"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    DrawTool tool = annotation_to_draw_tool(c.type, c.subtype);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tool, DrawTool::kRectangle) << c.type << "/" << c.subtype;
    // Comparing the whole output, not searching in it, also proves that the message is printed
    // just once.
    EXPECT_EQ(err, kNoToolMessage) << c.type << "/" << c.subtype;
  }
}

}  // namespace
}  // namespace app
