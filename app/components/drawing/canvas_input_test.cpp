/*
 * Feeds the canvas input functions the event sequences of real gestures and checks both the points
 * returned and the state left behind. A gesture test passes one CanvasDrawing through its calls;
 * comparing it with a default one shows in a single step that the points are gone and the drawing
 * flag is off. Many positions are chosen to fall on one side or the other of the 2 mm free draw
 * step and the 10 mm closing distance. The last tests cover unit conversion, snapping and
 * grouping, which need no drawing state.
 */
#include "app/components/drawing/canvas_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

using Points = std::vector<Point>;

TEST(CanvasInputTest, BoxToolsFinishOnADragAndDropAClick) {
  // Four tools of the box group and the measurement tool, which is a group of its own but shares
  // the box rules for a drag.
  for (DrawTool tool : {DrawTool::kRectangle, DrawTool::kHighlight, DrawTool::kStar, DrawTool::kImage,
                        DrawTool::kMeasurement}) {
    CanvasDrawing d;
    canvas_press(d, tool, {1, 1});
    EXPECT_EQ(d.points, (Points{{1, 1}, {1, 1}}));
    EXPECT_TRUE(d.is_drawing);
    canvas_move(d, tool, {5, 6});
    EXPECT_EQ(d.points, (Points{{1, 1}, {5, 6}}));
    // The release point replaces the last moved one, so {5, 6} does not appear in the result.
    EXPECT_EQ(canvas_release(d, tool, {8, 9}), (Points{{1, 1}, {8, 9}})) << draw_tool_key(tool);
    EXPECT_EQ(d, CanvasDrawing{});

    // Press and release at one spot: nothing, and nothing left behind.
    canvas_press(d, tool, {3, 3});
    EXPECT_FALSE(canvas_release(d, tool, {3, 3}).has_value());
    EXPECT_EQ(d, CanvasDrawing{});
  }
}

TEST(CanvasInputTest, FreeDrawKeepsPointsMoreThanTwoMillimetresApart) {
  CanvasDrawing d;
  canvas_press(d, DrawTool::kFreeDraw, {0, 0});
  canvas_move(d, DrawTool::kFreeDraw, {1, 1});  // 1.41 mm: dropped
  canvas_move(d, DrawTool::kFreeDraw, {2, 0});  // exactly 2 mm: dropped
  canvas_move(d, DrawTool::kFreeDraw, {3, 0});  // kept
  EXPECT_EQ(d.points, (Points{{0, 0}, {3, 0}}));
  EXPECT_EQ(canvas_release(d, DrawTool::kFreeDraw, {3.5, 0}), (Points{{0, 0}, {3, 0}, {3.5, 0}}));

  // A stroke that never leaves its press point still ends with two points.
  canvas_press(d, DrawTool::kFreeDraw, {4, 4});
  // Only 0.5 mm from the press, so this move is dropped and the second point comes from the
  // release alone.
  canvas_move(d, DrawTool::kFreeDraw, {4.5, 4});
  EXPECT_EQ(canvas_release(d, DrawTool::kFreeDraw, {4.5, 4}), (Points{{4, 4}, {4.5, 4}}));
}

TEST(CanvasInputTest, CurvesPlaceControlPointsWhileDragging) {
  CanvasDrawing d;
  canvas_press(d, DrawTool::kCurve, {0, 0});
  // One move takes the curve from one point to three, the last two equal.
  canvas_move(d, DrawTool::kCurve, {5, 5});
  EXPECT_EQ(d.points, (Points{{0, 0}, {5, 5}, {5, 5}}));
  canvas_move(d, DrawTool::kCurve, {9, 2});
  EXPECT_EQ(d.points, (Points{{0, 0}, {5, 5}, {9, 2}}));
  // The release moves the second point, as every two-point tool does.
  EXPECT_EQ(canvas_release(d, DrawTool::kQuadraticCurve, {7, 7}), (Points{{0, 0}, {7, 7}, {9, 2}}));

  // Released before a move: one point, nothing finished.
  canvas_press(d, DrawTool::kCurve, {0, 0});
  // With a single point there is no second one to overwrite, and a curve needs three to finish.
  EXPECT_FALSE(canvas_release(d, DrawTool::kCurve, {1, 1}).has_value());
  EXPECT_TRUE(d.points.empty());
}

TEST(CanvasInputTest, CalloutFinishesAtItsFirstRelease) {
  CanvasDrawing d;
  canvas_press(d, DrawTool::kCallout, {0, 0});
  EXPECT_EQ(d.points.size(), 2u);
  canvas_move(d, DrawTool::kCallout, {30, 20});
  EXPECT_EQ(d.points, (Points{{0, 0}, {30, 20}}));
  // The move left two points, so the release adds its own as the third, which completes the
  // callout.
  EXPECT_EQ(canvas_release(d, DrawTool::kCallout, {40, 40}), (Points{{0, 0}, {30, 20}, {40, 40}}));
  EXPECT_TRUE(d.points.empty());
  // The release has emptied the points, so a double click finds nothing more to finish.
  EXPECT_FALSE(canvas_double_click(d, DrawTool::kCallout).has_value());
}

TEST(CanvasInputTest, PolygonPlacesOneVertexPerClickAndClosesNearItsStart) {
  CanvasDrawing d;
  const DrawTool tool = DrawTool::kPolygon;
  // Plays the order in which a page reports a click: press, release, click. The release must keep
  // the vertices placed so far and return nothing, or the polygon would be lost between clicks.
  auto click = [&](Point p) {
    canvas_press(d, tool, p);
    EXPECT_FALSE(canvas_release(d, tool, p).has_value());
    return canvas_click(d, tool, p);
  };
  // The later positions {3, 3} and {5, 5} lie about 4.24 and 7.07 mm from this first vertex, both
  // inside the closing distance, so only the vertex count decides what they do.
  EXPECT_FALSE(click({0, 0}));
  EXPECT_FALSE(click({50, 0}));
  // Near the first vertex with only two placed: a vertex, not a close.
  EXPECT_FALSE(click({3, 3}));
  EXPECT_EQ(d.points.size(), 3u);
  EXPECT_TRUE(d.is_drawing);
  // Near the first vertex with three placed: closed, the click not added.
  EXPECT_EQ(click({5, 5}), (Points{{0, 0}, {50, 0}, {3, 3}}));
  EXPECT_EQ(d, CanvasDrawing{});
}

TEST(CanvasInputTest, PolygonEndsByEnterOrDoubleClickAndIsDroppedByEscape) {
  CanvasDrawing d;
  const DrawTool tool = DrawTool::kFilledPolygon;
  // Clicks alone are enough here, since a press adds no polygon vertex.
  for (Point p : {Point{0, 0}, Point{50, 0}}) canvas_click(d, tool, p);
  EXPECT_FALSE(canvas_key(d, tool, "Enter").has_value());  // two vertices are not enough
  EXPECT_FALSE(canvas_double_click(d, tool).has_value());
  canvas_click(d, tool, {50, 50});
  EXPECT_EQ(canvas_key(d, tool, "Enter"), (Points{{0, 0}, {50, 0}, {50, 50}}));
  EXPECT_EQ(d, CanvasDrawing{});

  // The repeated point is the second click of a double click. It lies about 70.7 mm from the first
  // vertex, so it does not close the polygon.
  for (Point p : {Point{0, 0}, Point{50, 0}, Point{50, 50}, Point{50, 50}}) canvas_click(d, tool, p);
  EXPECT_EQ(canvas_double_click(d, tool)->size(), 4u);  // both clicks of the double-click placed a vertex

  for (Point p : {Point{0, 0}, Point{50, 0}, Point{50, 50}}) canvas_click(d, tool, p);
  EXPECT_FALSE(canvas_key(d, tool, "Escape").has_value());
  EXPECT_EQ(d, CanvasDrawing{});
}

TEST(CanvasInputTest, EscapeDuringADragLeavesNothingForTheRelease) {
  CanvasDrawing d;
  canvas_press(d, DrawTool::kRectangle, {0, 0});
  canvas_move(d, DrawTool::kRectangle, {10, 10});
  canvas_key(d, DrawTool::kRectangle, "Escape");
  // The cancel has lowered the drawing flag, so the release returns before it looks at the points.
  EXPECT_FALSE(canvas_release(d, DrawTool::kRectangle, {10, 10}).has_value());
}

TEST(CanvasInputTest, ToolsThatDrawNothingPlaceNoPoints) {
  for (DrawTool tool : {DrawTool::kLink, DrawTool::kWatermark, DrawTool::kPath, DrawTool::kNone}) {
    CanvasDrawing d;
    canvas_press(d, tool, {1, 1});
    // A press raises the flag for every tool; for these the release lowers it again, which is why
    // the state ends up equal to the default.
    EXPECT_TRUE(d.is_drawing);
    canvas_move(d, tool, {9, 9});
    EXPECT_FALSE(canvas_release(d, tool, {9, 9}).has_value());
    EXPECT_FALSE(canvas_click(d, tool, {9, 9}).has_value());
    EXPECT_EQ(d, CanvasDrawing{});
  }
}

TEST(CanvasInputTest, PointerPositionsBecomeMillimetresAndSnap) {
  const Point p = canvas_point(96, 48, false, 10);
  EXPECT_DOUBLE_EQ(p.x, 25.4);
  EXPECT_DOUBLE_EQ(p.y, 12.7);
  // 25.4 / 10 = 2.54 rounds to 3 and gives 30; 12.7 / 10 = 1.27 rounds to 1 and gives 10.
  EXPECT_EQ(canvas_point(96, 48, true, 10), (Point{30, 10}));
  EXPECT_EQ(snap_to_grid(14.9, 10), 10);
  EXPECT_EQ(snap_to_grid(15, 10), 20);
  // -1.5 rounds away from zero to -2, the mirror image of the line above.
  EXPECT_EQ(snap_to_grid(-15, 10), -20);
  EXPECT_EQ(snap_to_grid(14.9, 0), 14.9);
}

TEST(CanvasInputTest, ToolGroupsFollowTheTable) {
  int box = 0, nothing = 0;
  // The cast relies on the tools being numbered from 0 without gaps. A new tool counted by
  // `kDrawToolCount` but given no case in `tool_group` raises `nothing` and fails the test.
  for (int i = 0; i < kDrawToolCount; ++i) {
    const ToolGroup g = tool_group(static_cast<DrawTool>(i));
    box += g == ToolGroup::kBox;
    nothing += g == ToolGroup::kNothing;
  }
  EXPECT_EQ(box, 23);
  EXPECT_EQ(nothing, 14);
}

}  // namespace
}  // namespace app
