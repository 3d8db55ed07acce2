/*
 * Builds annotations from one sample rectangle, altered per test, and compares them field by field
 * with literal texts and numbers. The tests cover the plain case, the fallbacks for style and box,
 * the inputs that give nothing, the identifiers, and the mapping from tools to annotation kinds.
 * Messages on standard output are captured and compared exactly, so a change in their wording
 * fails here.
 */
#include "app/components/drawing/path_annotation_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "app/components/drawing/path_data.h"

namespace app {
namespace {

// The common starting shape: its box is 10 20 20 30, its colour and width are set and its fill is
// not, so each test changes only what it is about.
PathData rectangle_shape() {
  PathData d;
  d.tool = DrawTool::kRectangle;
  d.points = {{10, 20}, {30, 50}};
  d.stroke_color = "#00FF00";
  d.stroke_width = 0.5;
  d.boundary = points_bounding_box(d.points);
  // A plain rectangle ignores the radius: the expected path data below has square corners.
  d.params = nlohmann::json{{"radius", 10}};
  return d;
}

TEST(PathAnnotationBuilderTest, RectangleBecomesAPathAnnotationRelativeToItsBox) {
  const auto built = PathAnnotationBuilder::create(DrawStyle{}).build(rectangle_shape());
  ASSERT_TRUE(built.has_value());
  const ofd::Annotation& a = *built;
  EXPECT_TRUE(std::regex_match(a.id, std::regex("path_[0-9a-f]{8}"))) << a.id;
  EXPECT_EQ(a.annot_type, "Path");
  EXPECT_EQ(a.subtype, "Rectangle");
  EXPECT_EQ(a.creator, "未知用户");
  ASSERT_TRUE(a.last_mod_date.has_value());
  EXPECT_TRUE(std::regex_match(*a.last_mod_date, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
  EXPECT_EQ(a.read_only, false);
  EXPECT_EQ(a.no_rotate, false);
  EXPECT_FALSE(a.remark.has_value());
  EXPECT_TRUE(a.parameters.parameters.empty());

  ASSERT_TRUE(a.appearance.has_value());
  // The points (10, 20) and (30, 50) span 20 by 30, and a valid box is used without any margin.
  EXPECT_EQ(a.appearance->boundary, "10 20 20 30");
  EXPECT_FALSE(a.appearance->text_object.has_value());
  EXPECT_FALSE(a.appearance->image_object.has_value());
  ASSERT_TRUE(a.appearance->path_object.has_value());
  const ofd::PathObject& p = *a.appearance->path_object;
  EXPECT_EQ(p.id, a.id + "_path");
  EXPECT_EQ(p.boundary, "0 0 20 30");
  // Relative to the corner 10, 20 the first point becomes 0 0 and the opposite one 20 30.
  EXPECT_EQ(p.abbreviated_data, "M 0 0 L 20 0 L 20 30 L 0 30 Z");
  EXPECT_EQ(p.fill, false);
  EXPECT_FALSE(p.fill_color.has_value());
  EXPECT_EQ(p.stroke, true);
  EXPECT_EQ(p.stroke_color, ofd::ColorValue::create("#00FF00"));
  EXPECT_EQ(p.line_width, 0.5);
  // Cap, join and miter limit are not part of the shape, so these are the defaults of DrawStyle.
  EXPECT_EQ(p.line_cap, ofd::LineCap::kRound);
  EXPECT_EQ(p.line_join, ofd::LineJoin::kRound);
  EXPECT_EQ(p.miter_limit, 10.0);
  EXPECT_FALSE(p.dash_offset.has_value());
  EXPECT_FALSE(p.dash_pattern.has_value());
  EXPECT_FALSE(p.ctm.has_value());
}

TEST(PathAnnotationBuilderTest, StyleFillsInWhatTheShapeLacks) {
  DrawStyle style;
  style.stroke_color = "#123456";
  style.stroke_width = 2.5;
  style.fill_color = "#ABCDEF";
  style.dash_pattern = std::vector<double>{2, 1};
  PathData d = rectangle_shape();
  // An empty colour and a width of 0 both count as missing, and the sample has no fill, so all
  // three must come from the style.
  d.stroke_color.clear();
  d.stroke_width = 0;
  auto a = PathAnnotationBuilder::create(style).build(d);
  ASSERT_TRUE(a && a->appearance && a->appearance->path_object);
  const ofd::PathObject& p = *a->appearance->path_object;
  EXPECT_EQ(p.stroke_color->value, "#123456");
  EXPECT_EQ(p.line_width, 2.5);
  EXPECT_EQ(p.fill, true);
  EXPECT_EQ(p.fill_color->value, "#ABCDEF");
  EXPECT_EQ(p.dash_pattern, (std::vector<double>{2, 1}));

  // The shape's own fill wins over the style's; a width that is not a
  // number falls back like zero.
  d.fill_color = "#111111";
  // Neither width is usable now, the shape's being NaN and the style's infinite, which leads to
  // the last fallback of 1.5.
  d.stroke_width = std::nan("");
  style.stroke_width = std::numeric_limits<double>::infinity();
  // A new builder is needed because the earlier one holds its own copy of the style.
  a = PathAnnotationBuilder::create(style).build(d);
  EXPECT_EQ(a->appearance->path_object->fill_color->value, "#111111");
  EXPECT_EQ(a->appearance->path_object->line_width, 1.5);
}

TEST(PathAnnotationBuilderTest, CreatorIsTheUsersName) {
  UserInfo user;
  user.name = "alice";
  auto a = PathAnnotationBuilder::create(DrawStyle{}).with_user(user).build(rectangle_shape());
  ASSERT_TRUE(a);
  EXPECT_EQ(a->creator, "alice");
}

TEST(PathAnnotationBuilderTest, InvalidBoxIsTakenFromThePointsWithAMargin) {
  PathData d = rectangle_shape();
  // One NaN in the box is enough to make it invalid; the corner, though still finite, is then
  // discarded as well.
  d.boundary.width = std::nan("");
  // Capturing encloses just the build call, so that the comparison sees this one message and
  // nothing else.
  testing::internal::CaptureStdout();
  auto a = PathAnnotationBuilder::create(DrawStyle{}).build(d);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Warning: Path annotation boundary is not provided. Calculating from points.\n");
  ASSERT_TRUE(a);
  // 10 - 2 and 20 - 2 give the corner, 20 + 4 and 30 + 4 the size. The path then starts at 2 2,
  // since the first point lies 2 inside the enlarged box.
  EXPECT_EQ(a->appearance->boundary, "8 18 24 34");
  EXPECT_EQ(a->appearance->path_object->abbreviated_data, "M 2 2 L 22 2 L 22 32 L 2 32 Z");
}

TEST(PathAnnotationBuilderTest, BuildsNothingWithoutDrawableData) {
  PathData empty = rectangle_shape();
  empty.points.clear();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(PathAnnotationBuilder::create(DrawStyle{}).build(empty));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "PathData has no points, skipping\n");

  // A tool that draws nothing, or a point that is not finite, would leave
  // an annotation without an appearance: none is made.
  PathData link = rectangle_shape();
  // Points and box are still valid, so the shape passes the earlier checks and is rejected only
  // for its empty path data.
  link.tool = DrawTool::kLink;
  EXPECT_FALSE(PathAnnotationBuilder::create(DrawStyle{}).build(link));
  PathData broken = rectangle_shape();
  // The box was computed before this change and stays valid, so the infinite coordinate is caught
  // while the path data is written, not by the box check.
  broken.points[1].x = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(PathAnnotationBuilder::create(DrawStyle{}).build(broken));
}

// Both shapes are equal, so the difference can come only from the random part. With 8 hexadecimal
// digits a chance match is about 1 in 4.3 billion.
TEST(PathAnnotationBuilderTest, TwoShapesGetDifferentIds) {
  auto builder = PathAnnotationBuilder::create(DrawStyle{});
  EXPECT_NE(builder.build(rectangle_shape())->id, builder.build(rectangle_shape())->id);
}

TEST(AnnotationKindTest, ToolsMapToTypeAndSubtypeTexts) {
  struct Case {
    DrawTool tool;
    const char* type;
    const char* subtype;
  };
  // Groups of tools that share a result may be represented by one member: kDoubleArrow stands for
  // kArrow too.
  const std::vector<Case> cases = {
      {DrawTool::kWatermark, "Watermark", "Text"},     {DrawTool::kHighlight, "Highlight", "Highlight"},
      {DrawTool::kRectHighlight, "Highlight", "Highlight"}, {DrawTool::kStrikeout, "Highlight", "Strikeout"},
      {DrawTool::kUnderline, "Highlight", "Underline"}, {DrawTool::kSquiggly, "Highlight", "Squiggly"},
      {DrawTool::kLink, "Link", "URI"},                {DrawTool::kFileAttachment, "Link", "URI"},
      {DrawTool::kStamp, "Stamp", "Image"},            {DrawTool::kSignature, "Stamp", "SignatureInFile"},
      {DrawTool::kSound, "Stamp", "Composite"},        {DrawTool::kVideo, "Stamp", "Composite"},
      {DrawTool::kText, "Text", "Comment"},            {DrawTool::kFreeText, "Text", "FreeText"},
      {DrawTool::kFormField, "Text", "TextBox"},       {DrawTool::kCallout, "Text", "Callout"},
      {DrawTool::kNone, "Path", "Ink"},                {DrawTool::kFreeDraw, "Path", "Ink"},
      {DrawTool::kCurve, "Path", "Bezier"},            {DrawTool::kPath, "Path", "Bezier"},
      {DrawTool::kLine, "Path", "Line"},               {DrawTool::kMeasurement, "Path", "Line"},
      {DrawTool::kDoubleArrow, "Path", "Arrow"},       {DrawTool::kRectangle3d, "Path", "Rectangle"},
      {DrawTool::kImage, "Path", "Rectangle"},         {DrawTool::kCircle, "Path", "Ellipse"},
      {DrawTool::kStar, "Path", "Polygon"},            {DrawTool::kCloud, "Path", "Polygon"},
  };
  for (const Case& c : cases) {
    const AnnotationKind kind = annotation_kind_of_tool(c.tool);
    // The tool's key is added to the message because a failure inside the loop would not show
    // which row it came from.
    EXPECT_EQ(ofd::to_string(kind.type), c.type) << draw_tool_key(c.tool);
    EXPECT_EQ(ofd::to_string(kind.subtype), c.subtype) << draw_tool_key(c.tool);
  }
}

}  // namespace
}  // namespace app
