/*
 * Drives a mounted PathCanvas with simulated pointer and key events and checks what it draws and
 * what it hands to its callback. The fixture owns the application state, passes it down as context
 * through a small host component, and collects finished shapes in completed_. Tests find the
 * canvas's layers by their attributes and styles, send events in CSS pixels, and read results back
 * in millimetres. A test that changes the state after mounting flushes the runtime before the next
 * pointer event, so that the canvas has taken up the change.
 */
#include "app/components/drawing/path_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/state/app_state.h"
#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

using ui::testing::TestApp;

// Equality looks at the canvas properties alone. The state is left out of the comparison, so a
// different state by itself does not make two sets of properties unequal.
struct CanvasHostProps {
  AppState state;
  PathCanvasProps canvas;
  bool operator==(const CanvasHostProps& o) const { return canvas == o.canvas; }
};

// PathCanvas reads its tool and style from the context, so the state has to be provided above it
// before it is rendered.
ui::Node CanvasHost(const CanvasHostProps& p) {
  ui::provide_context(p.state);
  return ui::component(PathCanvas, p.canvas);
}

class PathCanvasTest : public testing::Test {
 protected:
  // Sets the tool in the UI state before mounting, so the first render already sees it; the same
  // tool goes into the properties. Any on_complete in the given properties is replaced by the one
  // that fills completed_.
  void mount(DrawTool tool, PathCanvasProps props = {}) {
    state_.ui_state.update([&](UiState& s) { s.current_tool = tool; });
    props.tool = tool;
    props.on_complete = ui::Callback<PathData>([this](PathData d) { completed_.push_back(std::move(d)); });
    t_.mount(ui::component(CanvasHost, CanvasHostProps{state_, props}));
    ASSERT_TRUE(t_.failures().empty());
  }

  // The canvas root (focusable) and its input layer (the pointer listener).
  ui::NodeId root() {
    for (ui::NodeId id : t_.dom().find_tag("div")) {
      if (t_.dom().attr(id, "tabindex") == "0") return id;
    }
    // Records the failure but lets the test run on, so the caller gets 0 as the node.
    ADD_FAILURE() << "no canvas root";
    return 0;
  }
  ui::NodeId input() {
    for (ui::NodeId id : t_.dom().find_tag("div")) {
      // The context menu listener is what tells the input layer from the other div elements.
      if (t_.dom().node(id).listeners.contains("contextmenu")) return id;
    }
    ADD_FAILURE() << "no input layer";
    return 0;
  }
  // The texts of the root's direct element children that hold only text
  // (hint, coordinates).
  std::string hint() {
    for (ui::NodeId id : t_.dom().find_tag("div")) {
      if (t_.dom().style(id, "z-index") == "1000" && t_.dom().style(id, "bottom") == "10px") {
        return t_.dom().text(id);
      }
    }
    return "<no hint>";
  }
  // An empty result means the label is not in the tree at all, which is how tests check that no
  // point is placed.
  std::optional<std::string> coordinates() {
    for (ui::NodeId id : t_.dom().find_tag("div")) {
      if (t_.dom().style(id, "top") == "10px" && t_.dom().style(id, "right") == "10px") return t_.dom().text(id);
    }
    return std::nullopt;
  }
  // The opacity of 0.8 marks a path as preview. Finished shapes are not found this way; they are
  // read through shapes_markup().
  std::vector<ui::NodeId> preview_paths() {
    std::vector<ui::NodeId> out;
    for (ui::NodeId id : t_.dom().find_tag("path")) {
      if (t_.dom().attr(id, "opacity") == "0.8") out.push_back(id);
    }
    return out;
  }
  std::string shapes_markup() {
    for (ui::NodeId id : t_.dom().find_tag("svg")) {
      // Finished shapes are set as inner markup rather than as nodes, so they can only be checked
      // as text.
      if (t_.dom().node(id).inner_html) return *t_.dom().node(id).inner_html;
    }
    return "<no shapes layer>";
  }

  // Pointer events at a position in CSS pixels of the canvas (48 px are
  // 12.7 mm).
  ui::testing::DispatchResult press(double x, double y) { return t_.mouse(input(), "mousedown", 0, 1, x, y); }
  ui::testing::DispatchResult move(double x, double y) { return t_.mouse(input(), "mousemove", -1, 1, x, y); }
  void release(double x, double y) { t_.mouse(input(), "mouseup", 0, 0, x, y); }
  // Sends the three events in the order a browser does, so handlers on any of them run as they
  // would for a real click.
  void click(double x, double y) {
    press(x, y);
    release(x, y);
    t_.mouse(input(), "click", 0, 0, x, y);
  }

  // Declared before t_, so it is destroyed after the mounted app that uses it.
  AppState state_ = AppState::create_standalone();
  TestApp t_;
  std::vector<PathData> completed_;
};

TEST_F(PathCanvasTest, LaysItsLayersOverThePageInMillimetres) {
  PathCanvasProps props;
  props.width = 210;
  props.height = 297;
  mount(DrawTool::kRectangle, props);
  std::vector<ui::NodeId> svgs = t_.dom().find_tag("svg");
  ASSERT_EQ(svgs.size(), 1u);  // only the shapes layer while nothing is drawn
  EXPECT_EQ(t_.dom().attr(svgs[0], "viewBox"), "0 0 210 297");
  EXPECT_EQ(t_.dom().style(svgs[0], "pointer-events"), "none");
  EXPECT_EQ(t_.dom().style(root(), "z-index"), "101");
  EXPECT_EQ(t_.dom().style(root(), "cursor"), "crosshair");
  EXPECT_TRUE(t_.dom().attr(root(), "autofocus").has_value());
  EXPECT_EQ(hint(), "点击并拖动绘制形状");
  EXPECT_FALSE(coordinates().has_value());
}

// At 12.7 mm for 48 px, the press at (96, 48) is (25.4, 12.7) and the release at (192, 240) is
// (50.8, 63.5). The expected path starts at the corner with the smallest coordinates.
TEST_F(PathCanvasTest, RectangleDragPreviewsThenHandsOnOneShape) {
  mount(DrawTool::kRectangle);
  EXPECT_TRUE(press(96, 48).stopped);  // the page's own selection never sees it
  move(192, 240);
  ASSERT_EQ(preview_paths().size(), 1u);
  EXPECT_EQ(t_.dom().attr(preview_paths()[0], "d"), "M 25.4 12.7 L 50.8 12.7 L 50.8 63.5 L 25.4 63.5 Z");
  EXPECT_EQ(t_.dom().attr(preview_paths()[0], "stroke-dasharray"), "none");
  // One marker for each of the two points, the pressed one and the one under the pointer.
  EXPECT_EQ(t_.dom().find_tag("circle").size(), 2u);
  EXPECT_EQ(hint(), "拖动绘制形状，释放完成");
  EXPECT_EQ(coordinates(), "X: 50.8 mm, Y: 63.5 mm");

  release(192, 240);
  ASSERT_EQ(completed_.size(), 1u);
  const PathData& shape = completed_[0];
  EXPECT_EQ(shape.tool, DrawTool::kRectangle);
  ASSERT_EQ(shape.points.size(), 2u);
  EXPECT_EQ(shape.points[1], (Point{50.8, 63.5}));
  EXPECT_NEAR(shape.boundary.width, 25.4, 1e-9);
  EXPECT_EQ(shape.stroke_color, "#FF0000");  // the style's, after the first update
  // The property default is 0.5, so 1.5 shows that the width was taken from the drawing style.
  EXPECT_EQ(shape.stroke_width, 1.5);
  EXPECT_EQ(shape.params, (nlohmann::json{{"radius", 10.0}}));

  // The finished shape stays drawn; the preview and the points go.
  EXPECT_TRUE(preview_paths().empty());
  EXPECT_TRUE(t_.dom().find_tag("circle").empty());
  EXPECT_FALSE(coordinates().has_value());
  // Position 0 means the markup begins with this shape.
  EXPECT_EQ(shapes_markup().find("<path d=\"M 25.4 12.7 L 50.8 12.7"), 0u);
  EXPECT_EQ(hint(), "点击并拖动绘制形状");

  // A click without a drag adds nothing.
  press(48, 48);
  release(48, 48);
  EXPECT_EQ(completed_.size(), 1u);
}

TEST_F(PathCanvasTest, PolygonCountsItsVerticesAndEndsWithEnter) {
  mount(DrawTool::kPolygon);
  EXPECT_EQ(hint(), "点击添加多边形顶点");
  click(0, 0);
  click(192, 0);
  EXPECT_EQ(hint(), "已添加 2 个顶点，双击或按 Enter 完成，右键取消");
  ASSERT_EQ(preview_paths().size(), 1u);
  // A polygon in progress is dashed, unlike the rectangle preview, whose dash array is "none".
  EXPECT_EQ(t_.dom().attr(preview_paths()[0], "stroke-dasharray"), "5,5");
  click(192, 192);
  t_.key_down(root(), "Enter");
  ASSERT_EQ(completed_.size(), 1u);
  EXPECT_EQ(completed_[0].points.size(), 3u);
  EXPECT_EQ(hint(), "点击添加多边形顶点");
}

TEST_F(PathCanvasTest, EscapeAndTheContextMenuDropTheShapeInProgress) {
  mount(DrawTool::kPolygon);
  click(0, 0);
  click(192, 0);
  t_.key_down(root(), "Escape");
  EXPECT_EQ(hint(), "点击添加多边形顶点");
  // A fresh vertex is needed here, since Escape has just dropped the earlier two and the menu must
  // have something to cancel.
  click(0, 0);
  auto menu = t_.fire(input(), "contextmenu");
  EXPECT_TRUE(menu.prevented && menu.stopped);
  EXPECT_EQ(hint(), "点击添加多边形顶点");
  EXPECT_TRUE(completed_.empty());
}

TEST_F(PathCanvasTest, CurveShowsItsConstructionLine) {
  mount(DrawTool::kCurve);
  press(0, 0);
  move(48, 48);
  EXPECT_EQ(hint(), "移动鼠标调整曲线，释放完成");
  std::vector<ui::NodeId> lines = t_.dom().find_tag("polyline");
  ASSERT_EQ(lines.size(), 1u);
  // The drag already holds three points: the start, then the pointer position (12.7, 12.7) twice.
  EXPECT_EQ(t_.dom().attr(lines[0], "points"), "0,0 12.7,12.7 12.7,12.7");
  release(96, 0);
  ASSERT_EQ(completed_.size(), 1u);
  EXPECT_TRUE(t_.dom().find_tag("polyline").empty());
}

TEST_F(PathCanvasTest, FollowsTheStyleIncludingNoFill) {
  mount(DrawTool::kRectangle);
  state_.ui_state.update([](UiState& s) {
    s.draw_style.fill_color = "#00FF00";
    s.draw_style.stroke_color = "#0000FF";
    s.draw_style.stroke_width = 3;
  });
  t_.runtime().flush();
  press(0, 0);
  release(48, 48);
  ASSERT_EQ(completed_.size(), 1u);
  EXPECT_EQ(completed_[0].fill_color, "#00FF00");
  EXPECT_EQ(completed_[0].stroke_color, "#0000FF");
  EXPECT_EQ(completed_[0].stroke_width, 3);

  // "No fill" in the style clears the canvas fill for the next shape.
  state_.ui_state.update([](UiState& s) { s.draw_style.fill_color.reset(); });
  t_.runtime().flush();
  press(0, 0);
  release(48, 48);
  ASSERT_EQ(completed_.size(), 2u);
  // The first shape was filled with #00FF00, so an empty fill here proves that the old colour is
  // not kept.
  EXPECT_FALSE(completed_[1].fill_color.has_value());
}

TEST_F(PathCanvasTest, TypedColoursReachTheShapesMarkupEscaped) {
  mount(DrawTool::kRectangle);
  state_.ui_state.update([](UiState& s) { s.draw_style.stroke_color = "red\"/><script>alert(1)</script>"; });
  t_.runtime().flush();
  press(0, 0);
  release(48, 48);
  const std::string markup = shapes_markup();
  EXPECT_EQ(markup.find("<script"), std::string::npos) << markup;
  // The quote must appear as &quot;, because a bare one would end the stroke attribute when the
  // markup is parsed.
  EXPECT_NE(markup.find("stroke=\"red&quot;/&gt;&lt;script&gt;"), std::string::npos) << markup;
}

TEST_F(PathCanvasTest, InactiveCanvasTakesNoPointerInput) {
  PathCanvasProps props;
  props.active = false;
  mount(DrawTool::kRectangle, props);
  // An event that is not stopped can still reach the page below the canvas.
  EXPECT_FALSE(press(0, 0).stopped);
  release(10, 10);
  EXPECT_TRUE(completed_.empty());
}

TEST_F(PathCanvasTest, GridSnapsThePointer) {
  PathCanvasProps props;
  props.show_grid = true;
  mount(DrawTool::kLine, props);
  EXPECT_EQ(t_.dom().find_tag("pattern").size(), 1u);
  press(56.4, 11.34);   // 14.92 mm, 3 mm
  release(57.6, 98.4);  // 15.24 mm, 26.04 mm
  ASSERT_EQ(completed_.size(), 1u);
  // Each coordinate goes to the nearest multiple of 10: 14.92 to 10, 3 to 0, 15.24 to 20 and 26.04
  // to 30.
  EXPECT_EQ(completed_[0].points, (std::vector<Point>{{10, 0}, {20, 30}}));
}

TEST_F(PathCanvasTest, RoundedRectangleAndStarCarryTheirParameters) {
  mount(DrawTool::kRoundedRectangle);
  press(0, 0);
  release(384, 144);  // 101.6 x 38.1 mm: a quarter of the shorter side
  // Only the UI state changes; the tool property still says rounded rectangle. The second shape
  // being a star shows which of the two the canvas follows.
  state_.ui_state.update([](UiState& s) { s.current_tool = DrawTool::kStar; });
  t_.runtime().flush();
  press(192, 192);
  release(240, 240);
  ASSERT_EQ(completed_.size(), 2u);
  EXPECT_NEAR(completed_[0].params->at("radius").get<double>(), 9.525, 1e-9);
  EXPECT_EQ(completed_[1].tool, DrawTool::kStar);
  EXPECT_EQ(completed_[1].params->at("points"), 5);
}

}  // namespace
}  // namespace app
