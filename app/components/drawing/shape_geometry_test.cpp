/*
 * Checks the path data, fill attribute and path element produced for drawn shapes. One helper
 * fixes the stroke, so a test states just the tool, the points and what it changes. Shapes with
 * short numbers are compared as whole strings, which also fixes spacing and number format; arrows
 * and stars depend on sines and cosines and go through a comparison with a tolerance. The last
 * tests cover colours and widths that must not reach the markup as they are.
 */
#include "app/components/drawing/shape_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

// Red and 1.5 reappear in the expected attributes below. The fill colour and the parameters keep
// their PathData defaults; a test that needs them sets them on the result.
PathData shape(DrawTool tool, std::vector<Point> points) {
  PathData d;
  d.tool = tool;
  d.points = std::move(points);
  d.stroke_color = "#FF0000";
  d.stroke_width = 1.5;
  return d;
}

struct ExactCase {
  const char* name;
  DrawTool tool;
  std::vector<Point> points;
  const char* expected;
};

// The squiggly from x 0 to 12 takes steps of 5 with the control point 3 above the line; its last
// step is cut to 10..12, with the control at 11. The circle in a 20 by 10 box gets radius 10, half
// the longer side. The heart is centred on its first point's x, 50, with control points at 40 and
// 60, not on the middle of its box at 60.
TEST(ShapePathDataTest, WritesEachToolsTemplate) {
  const std::vector<ExactCase> cases = {
      {"rectangle dragged up-left", DrawTool::kRectangle, {{10, 20}, {5, 8}}, "M 5 8 L 10 8 L 10 20 L 5 20 Z"},
      {"highlight is a box", DrawTool::kHighlight, {{0, 0}, {4, 2}}, "M 0 0 L 4 0 L 4 2 L 0 2 Z"},
      {"strikeout through the middle", DrawTool::kStrikeout, {{0, 0}, {10, 4}}, "M 0 2 L 10 2"},
      {"underline at the lower edge", DrawTool::kUnderline, {{0, 6}, {10, 4}}, "M 0 6 L 10 6"},
      {"squiggly", DrawTool::kSquiggly, {{0, 10}, {12, 10}}, "M 0 10 Q 2.5 7 5 10 Q 7.5 7 10 10 Q 11 7 12 10"},
      // Drawn right to left, the wave still starts at the first point and
      // runs to the right.
      {"squiggly leftwards", DrawTool::kSquiggly, {{12, 10}, {0, 10}},
       "M 12 10 Q 14.5 7 17 10 Q 19.5 7 22 10 Q 23 7 24 10"},
      {"free draw dot", DrawTool::kFreeDraw, {{3, 4}}, "M 3 4 L 4 4"},
      {"free draw stroke", DrawTool::kFreeDraw, {{0, 0}, {1, 1}, {2, 0}}, "M 0 0 L 1 1 L 2 0"},
      {"line", DrawTool::kLine, {{0, 0}, {7, 3}}, "M 0 0 L 7 3"},
      {"curve of two points", DrawTool::kCurve, {{0, 0}, {10, 10}}, "M 0 0 L 10 10"},
      {"curve of three repeats the end", DrawTool::kCurve, {{0, 0}, {5, 5}, {10, 0}}, "M 0 0 C 5 5 10 0 10 0"},
      {"curve reads four points", DrawTool::kCurve, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {9, 9}}, "M 0 0 C 1 1 2 2 3 3"},
      {"quadratic curve", DrawTool::kQuadraticCurve, {{0, 0}, {5, 5}, {10, 0}, {1, 1}}, "M 0 0 Q 5 5 10 0"},
      {"quadratic curve needs three", DrawTool::kQuadraticCurve, {{0, 0}, {5, 5}}, ""},
      {"rectangle 3d", DrawTool::kRectangle3d, {{0, 0}, {100, 50}},
       "M 15 0 L 100 0 L 85 50 L 0 50 Z M 0 50 L 85 50 L 100 35 L 15 35 Z M 100 0 L 115 -15 L 100 50"},
      {"ellipse", DrawTool::kEllipse, {{0, 0}, {20, 10}}, "M 0 5 A 10 5 0 1 1 20 5 A 10 5 0 1 1 0 5"},
      {"filled ellipse", DrawTool::kFilledEllipse, {{20, 10}, {0, 0}}, "M 0 5 A 10 5 0 1 1 20 5 A 10 5 0 1 1 0 5"},
      {"circle takes the longer side", DrawTool::kCircle, {{0, 0}, {20, 10}},
       "M 0 5 A 10 10 0 1 1 20 5 A 10 10 0 1 1 0 5"},
      {"polygon of one point is a dot", DrawTool::kPolygon, {{3, 4}}, "M 3 4 L 4 4"},
      {"polygon of two points is a dot", DrawTool::kPolygon, {{3, 4}, {9, 9}}, "M 3 4 L 4 4"},
      {"polygon closes", DrawTool::kFilledPolygon, {{0, 0}, {10, 0}, {5, 5}}, "M 0 0 L 10 0 L 5 5 Z"},
      {"triangle", DrawTool::kTriangle, {{0, 10}, {20, 0}}, "M 10 0 L 20 10 L 0 10 Z"},
      {"diamond", DrawTool::kDiamond, {{0, 0}, {20, 10}}, "M 10 0 L 20 5 L 10 10 L 0 5 Z"},
      {"trapezoid", DrawTool::kTrapezoid, {{0, 0}, {100, 50}}, "M 20 0 L 80 0 L 100 50 L 0 50 Z"},
      {"parallelogram leans past its box", DrawTool::kParallelogram, {{0, 0}, {100, 50}},
       "M 30 0 L 130 0 L 100 50 L 0 50 Z"},
      {"heart", DrawTool::kHeart, {{50, 50}, {70, 100}}, "M 50 65 C 40 40 50 20 50 65 C 50 20 60 40 50 65 Z"},
      {"cloud", DrawTool::kCloud, {{0, 0}, {100, 100}},
       "M 20 50 A 20 30 0 1 1 40 20 A 25 35 0 1 1 70 15 A 20 30 0 1 1 85 50 A 25 35 0 1 1 50 85"},
      {"callout uses the first two points", DrawTool::kCallout, {{0, 0}, {100, 50}, {300, 300}},
       "M 10 0 L 90 0 L 100 10 L 100 40 L 90 50 L 10 50 L 0 40 Z"},
      {"callout needs three", DrawTool::kCallout, {{0, 0}, {100, 50}}, ""},
      {"measurement", DrawTool::kMeasurement, {{0, 0}, {10, 0}}, "M 0 0 L 10 0 M 0 3 L 0 -3 M 10 3 L 10 -3"},
      // A zero-length measurement has no direction: its ticks shrink to
      // points rather than writing NaN.
      {"measurement of length zero", DrawTool::kMeasurement, {{5, 5}, {5, 5}},
       "M 5 5 L 5 5 M 5 5 L 5 5 M 5 5 L 5 5"},
      {"box tool needs two points", DrawTool::kRectangle, {{1, 1}}, ""},
      {"no points", DrawTool::kFreeDraw, {}, ""},
      {"link draws nothing", DrawTool::kLink, {{0, 0}, {10, 10}}, ""},
      {"watermark draws nothing", DrawTool::kWatermark, {{0, 0}, {10, 10}}, ""},
      {"path draws nothing", DrawTool::kPath, {{0, 0}, {10, 10}}, ""},
      {"NaN coordinate gives nothing", DrawTool::kRectangle, {{std::nan(""), 0}, {10, 10}}, ""},
      {"infinite coordinate gives nothing", DrawTool::kLine,
       {{0, 0}, {std::numeric_limits<double>::infinity(), 1}}, ""},
      {"infinite squiggly gives nothing", DrawTool::kSquiggly,
       {{0, 0}, {std::numeric_limits<double>::infinity(), 0}}, ""},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports each failing row by its name.
  for (const ExactCase& c : cases) {
    EXPECT_EQ(shape_path_data(shape(c.tool, c.points)), c.expected) << c.name;
  }
}

TEST(ShapePathDataTest, RoundedRectangleRadiusComesFromTheParameterCappedByTheSides) {
  PathData d = shape(DrawTool::kRoundedRectangle, {{0, 0}, {100, 40}});
  EXPECT_EQ(shape_path_data(d),
            "M 10 0 L 90 0 A 10 10 0 0 1 100 10 L 100 30 A 10 10 0 0 1 90 40 L 10 40 A 10 10 0 0 1 0 30 "
            "L 0 10 A 10 10 0 0 1 10 0 Z");
  // Half the shorter side caps the radius: 50 becomes 40 / 2 = 20. The vertical edges then have no
  // length left, but their line commands are still written, as in L 100 20 after an arc ending
  // there.
  d.params = nlohmann::json{{"radius", 50}};
  EXPECT_EQ(shape_path_data(d),
            "M 20 0 L 80 0 A 20 20 0 0 1 100 20 L 100 20 A 20 20 0 0 1 80 40 L 20 40 A 20 20 0 0 1 0 20 "
            "L 0 20 A 20 20 0 0 1 20 0 Z");
  d.params = nlohmann::json{{"radius", "large"}};  // not a number: the default 10
  EXPECT_NE(shape_path_data(d).find("A 10 10"), std::string::npos);
}

// Splits path data into words and compares them with the expected words,
// numbers within 1e-6.
void expect_path_near(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::vector<std::string> aw, ew;
  for (std::string w; a >> w;) aw.push_back(w);
  for (std::string w; e >> w;) ew.push_back(w);
  // The loop indexes both lists with one counter, so a length mismatch has to end the helper here.
  ASSERT_EQ(aw.size(), ew.size()) << actual;
  for (std::size_t i = 0; i < aw.size(); ++i) {
    char* end = nullptr;
    const double ev = std::strtod(ew[i].c_str(), &end);
    // For a word such as L, strtod leaves end at its start; after a complete number, end is at the
    // terminating zero. The expected word thus decides how the pair is compared.
    if (end != ew[i].c_str() && *end == '\0') {
      // If the actual word is no number here, stod throws and the test fails by that exception.
      EXPECT_NEAR(std::stod(aw[i]), ev, 1e-6) << "word " << i << " of " << actual;
    } else {
      EXPECT_EQ(aw[i], ew[i]) << "word " << i << " of " << actual;
    }
  }
}

TEST(ShapePathDataTest, ArrowsHaveTenUnitHeadsAtThirtyDegrees) {
  const double wing = 10 - 10 * std::cos(0.5235987755982988);  // 1.3397...
  // to_string keeps six decimals, giving 1.339746; its rounding error of at most 5e-7 fits within
  // the tolerance of 1e-6. The wings' y is 10 * sin(30°) = 5 to either side.
  expect_path_near(shape_path_data(shape(DrawTool::kArrow, {{0, 0}, {10, 0}})),
                   "M 0 0 L 10 0 M " + std::to_string(wing) + " 5 L 10 0 M " + std::to_string(wing) +
                       " -5 L 10 0");
  // Two heads and no shaft between them.
  const std::string both = shape_path_data(shape(DrawTool::kDoubleArrow, {{0, 0}, {10, 0}}));
  // The second head points left from its tip at 0 0, so its wings lie at 10 * cos(30°) = 8.66, and
  // the order of the sides turns round: -5 comes first.
  expect_path_near(both, "M 1.339745962155613 5 L 10 0 M 1.339745962155613 -5 L 10 0 "
                         "M 8.660254037844387 -5 L 0 0 M 8.660254037844387 5 L 0 0");
  EXPECT_EQ(both.find("M 0 0 L 10 0"), std::string::npos);
}

// The first point is the centre and the second, 10 away, gives the outer radius; the inner
// vertices lie at 4.
TEST(ShapePathDataTest, StarHasTenVerticesAroundItsCentre) {
  const std::string star = shape_path_data(shape(DrawTool::kStar, {{50, 50}, {50, 60}}));
  std::string expected;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? 10 : 4;
    // Vertices are 36° apart. Since y grows downwards in SVG, starting at -90° puts the first one
    // straight above the centre, at 50 40.
    const double a = i * M_PI / 5 - M_PI / 2;
    expected += (i == 0 ? "M " : " L ") + std::to_string(50 + std::cos(a) * r) + " " +
                std::to_string(50 + std::sin(a) * r);
  }
  expect_path_near(star, expected + " Z");
  // Exact text works for this vertex: the residue of cos(-90°) * 10, near 6e-16, disappears when
  // added to 50.
  EXPECT_TRUE(star.starts_with("M 50 40"));
}

TEST(ShapePathDataTest, RelativeDataStartsAtTheBoxOrigin) {
  const PathData d = shape(DrawTool::kRectangle, {{5, 8}, {10, 20}});
  // With the box's corner as origin, its size remains: 10 - 5 = 5 wide and 20 - 8 = 12 high.
  EXPECT_EQ(shape_path_data_relative(d, 5, 8), "M 0 0 L 5 0 L 5 12 L 0 12 Z");
  // The shape itself is not moved.
  EXPECT_EQ(shape_path_data(d), "M 5 8 L 10 8 L 10 20 L 5 20 Z");
  // A NaN origin turns each x into NaN, so the result is empty although the shape's points are
  // finite.
  EXPECT_EQ(shape_path_data_relative(d, std::nan(""), 0), "");
}

TEST(ShapeFillAttrTest, FilledToolsFillWithTheStrokeWithoutAFillColour) {
  EXPECT_EQ(shape_fill_attr(shape(DrawTool::kFilledPolygon, {})), "fill=\"#FF0000\"");
  EXPECT_EQ(shape_fill_attr(shape(DrawTool::kFilledRectangle, {})), "fill=\"#FF0000\"");
  EXPECT_EQ(shape_fill_attr(shape(DrawTool::kPolygon, {})), "fill=\"none\"");
  PathData filled = shape(DrawTool::kRectangle, {});
  // An explicit fill colour is used even though the plain rectangle is not a filled tool.
  filled.fill_color = "#00FF00";
  EXPECT_EQ(shape_fill_attr(filled), "fill=\"#00FF00\"");
}

TEST(ShapePathElementTest, EscapesTheColoursTypedByTheUser) {
  PathData d = shape(DrawTool::kRectangle, {{0, 0}, {10, 10}});
  // Unescaped, the quote would end the stroke attribute and make onload an attribute of the
  // element.
  d.stroke_color = "red\" onload=\"alert(1)";
  d.fill_color = "</svg><script>x</script>";
  const std::string element = shape_path_element(d);
  EXPECT_EQ(element,
            "<path d=\"M 0 0 L 10 0 L 10 10 L 0 10 Z\" stroke=\"red&quot; onload=&quot;alert(1)\" "
            "stroke-width=\"1.5\" fill=\"&lt;/svg&gt;&lt;script&gt;x&lt;/script&gt;\" stroke-linecap=\"round\" "
            "stroke-linejoin=\"round\" vector-effect=\"non-scaling-stroke\"/>");
}

TEST(ShapePathElementTest, NeverWritesANonFiniteWidth) {
  PathData d = shape(DrawTool::kLine, {{0, 0}, {10, 10}});
  // This replaces the helper's 1.5, so the 1.5 found below is the default style's width.
  d.stroke_width = std::nan("");
  EXPECT_NE(shape_path_element(d).find("stroke-width=\"1.5\""), std::string::npos);
  d.stroke_width = 0.25;
  EXPECT_NE(shape_path_element(d).find("stroke-width=\"0.25\""), std::string::npos);
}

}  // namespace
}  // namespace app
