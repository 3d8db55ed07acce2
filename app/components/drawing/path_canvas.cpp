/*
 * Shows the drawing surface and turns pointer and key events into shapes. Each handler changes the
 * unfinished drawing held in one signal; from it the preview, the hint and the point markers are
 * derived. When an input step yields finished points, they become a shape that goes to the owner's
 * callback and then into a local list, which is drawn beneath the preview. Stroke colour, fill and
 * width start from the props and follow the draw style of the UI state. The layers are stacked by
 * the order in which they are added.
 */
#include "app/components/drawing/path_canvas.h"

#include <fmt/core.h>

#include <utility>
#include <vector>

#include "app/components/drawing/canvas_input.h"
#include "app/components/drawing/drawing_hint.h"
#include "app/components/drawing/finished_shape.h"
#include "app/components/drawing/line_width.h"
#include "app/components/drawing/shape_geometry.h"
#include "app/state/app_state.h"
#include "ofd/base/number_text.h"
#include "ui/event.h"
#include "ui/hooks.h"

namespace app {
namespace {

using ofd::format_f64;

// Every SVG layer covers the canvas and lets the pointer through to the
// input layer below the hint.
ui::Node overlay_svg(const PathCanvasProps& props) {
  // The viewBox maps the canvas's logical size onto the whole element, so the layers can use point
  // coordinates directly at any display size.
  return ui::svg("svg")
      .attr("width", "100%")
      .attr("height", "100%")
      .attr("viewBox", fmt::format("0 0 {} {}", format_f64(props.width), format_f64(props.height)))
      .style("position", "absolute")
      .style("top", "0")
      .style("left", "0")
      .style("pointer-events", "none");
}

ui::Node grid_layer(const PathCanvasProps& props) {
  // Each tile draws only its top and left edges, as in "M 10 0 L 0 0 0 10" for a size of 10; the
  // neighbouring tiles supply the other two, so no line is drawn twice.
  const std::string size = format_f64(props.grid_size);
  ui::Node pattern = ui::svg("pattern")
                         .attr("id", "grid")
                         .attr("width", size)
                         .attr("height", size)
                         .attr("patternUnits", "userSpaceOnUse")
                         .child(ui::svg("path")
                                    .attr("d", fmt::format("M {} 0 L 0 0 0 {}", size, size))
                                    .attr("fill", "none")
                                    .attr("stroke", "#e0e0e0")
                                    .attr("stroke-width", "0.5")
                                    .attr("vector-effect", "non-scaling-stroke"));
  // The rectangle finds the pattern by its id, so "grid" must stay the same in both places.
  return overlay_svg(props)
      .child(ui::svg("defs").child(std::move(pattern)))
      .child(ui::svg("rect").attr("width", "100%").attr("height", "100%").attr("fill", "url(#grid)"));
}

// One circle per placed point: the first green, the last red, the others
// blue and smaller.
ui::Node control_points_layer(const PathCanvasProps& props, const std::vector<Point>& points) {
  ui::Node layer = overlay_svg(props);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A single point is both first and last; the colour choice tests first before last, so it is
    // green.
    const bool first = i == 0, last = i + 1 == points.size();
    layer.child(ui::svg("circle")
                    .attr("cx", format_f64(points[i].x))
                    .attr("cy", format_f64(points[i].y))
                    .attr("r", first || last ? "0.5" : "0.3")
                    .attr("fill", first ? "#00FF00" : last ? "#FF0000" : "#3B82F6")
                    .attr("stroke", "#fff")
                    .attr("stroke-width", "1")
                    .attr("opacity", "0.8"));
  }
  return layer;
}

// Joins the points in order with a dashed line. The points (1, 2) and (3, 4) become "1,2 3,4": a
// comma within a pair and a blank between pairs, with none at the start.
ui::Node construction_line_layer(const PathCanvasProps& props, const std::vector<Point>& points) {
  std::string list;
  for (const Point& p : points) {
    if (!list.empty()) list += ' ';
    list += format_f64(p.x) + "," + format_f64(p.y);
  }
  return overlay_svg(props).child(ui::svg("polyline")
                                      .attr("points", list)
                                      .attr("fill", "none")
                                      .attr("stroke", "#999")
                                      .attr("stroke-width", "1")
                                      .attr("stroke-dasharray", "4,4")
                                      .attr("opacity", "0.5"));
}

bool is_polygon_tool(DrawTool tool) { return tool_group(tool) == ToolGroup::kPolygon; }

}  // namespace

ui::Node PathCanvas(const PathCanvasProps& props) {
  const AppState state = ui::use_context<AppState>();
  auto drawing = ui::use_signal(CanvasDrawing{});
  auto shapes = ui::use_signal(std::vector<PathData>{});
  // These three start from the props; the effect below overwrites each one that differs from the
  // UI state's draw style.
  auto stroke_color = ui::use_signal(props.stroke_color);
  auto fill_color = ui::use_signal(props.fill_color);
  auto stroke_width = ui::use_signal(props.stroke_width);

  // No chosen tool is treated as kNone, so the code below always has a tool to work with.
  auto canvas_tool = ui::use_memo<DrawTool>([state] {
    return state.ui_state.with([](const UiState& s) { return s.current_tool.value_or(DrawTool::kNone); });
  });
  // Builds a temporary shape from the unfinished points and the current style, so the preview goes
  // through the same geometry code as other shapes.
  auto preview_path = ui::use_memo<std::string>([=] {
    std::vector<Point> points = drawing.with([](const CanvasDrawing& d) { return d.points; });
    // The empty text makes the render below leave out the preview layer.
    if (points.empty()) return std::string();
    PathData shape;
    shape.points = std::move(points);
    shape.tool = canvas_tool.get();
    shape.stroke_color = stroke_color.get();
    shape.fill_color = fill_color.get();
    shape.stroke_width = stroke_width.get();
    shape.params = nlohmann::json{{"radius", 10.0}};
    return shape_path_data(shape);
  });
  // Depends on the finished shapes alone and is kept apart from the preview, so that pointer
  // moves, which change only the drawing, need not rebuild this markup.
  auto shapes_markup = ui::use_memo<std::string>([shapes] {
    return shapes.with([](const std::vector<PathData>& list) {
      std::string markup;
      for (const PathData& shape : list) {
        if (!markup.empty()) markup += '\n';
        markup += shape_path_element(shape);
      }
      return markup;
    });
  });
  auto hint = ui::use_memo<std::string>([=] {
    return drawing.with([&](const CanvasDrawing& d) {
      return drawing_hint(canvas_tool.get(), d.points.size(), d.is_drawing);
    });
  });

  // The canvas follows the style toolbar. A style without fill ("No fill")
  // clears the canvas fill, so that the next shape is drawn without one.
  ui::use_effect([=] {
    const DrawStyle style = state.ui_state.with([](const UiState& s) { return s.draw_style; });
    // Each value is compared before it is set, so a style change that touches only the colour does
    // not write the fill or the width.
    if (stroke_color.peek() != style.stroke_color) stroke_color.set(style.stroke_color);
    if (fill_color.peek() != style.fill_color) fill_color.set(style.fill_color);
    if (stroke_width.peek() != style.stroke_width) stroke_width.set(style.stroke_width);
  });

  // The tool and the drawing as of this render, used to choose layers and event policies. The
  // handlers instead read the tool with peek when an event arrives.
  const DrawTool tool = canvas_tool.get();
  const CanvasDrawing now = drawing.get();
  const ui::Callback<PathData> on_complete = props.on_complete;
  const bool snap = props.show_grid;
  const double grid = props.grid_size;

  // Turns finished points into a shape with the tool and style in force at that moment, then
  // reports and stores it.
  auto complete = [=](std::vector<Point> points) {
    PathData shape = finished_shape(std::move(points), canvas_tool.peek(), stroke_color.peek(), fill_color.peek(),
                                    stroke_width.peek());
    // The callback must run before the push below, which moves the shape away.
    on_complete(shape);
    shapes.update([&](std::vector<PathData>& list) { list.push_back(std::move(shape)); });
  };
  // Snapping is tied to the visible grid: the show_grid flag is passed as the snap switch,
  // together with the grid size.
  auto point_of = [=](const ui::Event& e) { return canvas_point(e.data.offset_x, e.data.offset_y, snap, grid); };
  // Runs one input function on the drawing. Its result is kept until the update has ended, so that
  // the owner's callback and the change to the shape list do not run inside the update of the
  // drawing. An empty result means that no shape was finished.
  auto step = [=](auto input) {
    FinishedPoints done;
    drawing.update([&](CanvasDrawing& d) { done = input(d); });
    if (done) complete(std::move(*done));
  };

  // The input layer has no children, and the layers above it let the pointer through, so pointer
  // events land on this element and their offsets count from the canvas's corner.
  ui::Node input = ui::h("div")
                       .style("position", "absolute")
                       .style("top", "0")
                       .style("left", "0")
                       .style("width", "100%")
                       .style("height", "100%")
                       .style("cursor", "crosshair");
  // An inactive canvas gets no press, move, release or click handlers; double click, context menu
  // and keys are registered in either case.
  if (props.active) {
    // The page's own selection and marquee must not see the strokes.
    input.on("mousedown",
             [=](const ui::Event& e) {
               // A press only changes the drawing; the empty result tells step that nothing is
               // finished. The move handler does the same.
               step([&](CanvasDrawing& d) {
                 canvas_press(d, canvas_tool.peek(), point_of(e));
                 return FinishedPoints();
               });
             },
             ui::Policy::prevent_and_stop());
    // Moves and releases are kept from the page only during a stroke; otherwise they pass through,
    // so the page can still follow the pointer over the canvas. The policy is fixed at render time
    // from the drawing's state.
    const ui::Policy while_drawing = now.is_drawing ? ui::Policy::prevent_and_stop() : ui::Policy::none();
    input.on("mousemove",
             [=](const ui::Event& e) {
               step([&](CanvasDrawing& d) {
                 canvas_move(d, canvas_tool.peek(), point_of(e));
                 return FinishedPoints();
               });
             },
             while_drawing);
    // Unlike a press or a move, a release can finish a shape, so its result is handed on to step.
    input.on("mouseup",
             [=](const ui::Event& e) {
               step([&](CanvasDrawing& d) { return canvas_release(d, canvas_tool.peek(), point_of(e)); });
             },
             while_drawing);
    // Browsers send a click after the press and the release, so one plain click passes through
    // canvas_press, canvas_release and canvas_click in that order.
    input.on("click", [=](const ui::Event& e) {
      step([&](CanvasDrawing& d) { return canvas_click(d, canvas_tool.peek(), point_of(e)); });
    });
  }
  // A double click arrives after its two single clicks, so canvas_click has already handled both
  // when this runs. The browser's default action is suppressed only for polygon tools.
  input.on("dblclick",
           [=](const ui::Event&) {
             step([&](CanvasDrawing& d) { return canvas_double_click(d, canvas_tool.peek()); });
           },
           is_polygon_tool(tool) ? ui::Policy::prevent_default() : ui::Policy::none());
  // The right button abandons the unfinished shape instead of opening the browser's menu. It
  // updates the drawing directly, without step, because cancelling yields no points.
  input.on("contextmenu", [=](const ui::Event&) { drawing.update([](CanvasDrawing& d) { canvas_cancel(d); }); },
           ui::Policy::prevent_and_stop());

  // A div takes keyboard focus only with a tabindex, and without focus the key handler below would
  // receive nothing.
  ui::Node root = ui::h("div")
                      .style("position", "absolute")
                      .style("width", "100%")
                      .style("height", "100%")
                      .style("top", "0px")
                      .style("left", "0px")
                      .style("cursor", "crosshair")
                      .style("z-index", "101")
                      .style("outline", "none")
                      .attr("tabindex", "0")
                      // Focused when it appears, so that Enter and Escape
                      // reach it without a click (a press on the canvas
                      // cancels the default focus change).
                      .autofocus()
                      .on("keydown", [=](const ui::Event& e) {
                        // A key can finish a shape as well, so its result takes the same way
                        // through step as a release or a click.
                        step([&](CanvasDrawing& d) { return canvas_key(d, canvas_tool.peek(), e.data.key); });
                      });

  // The grid is added first because later siblings are painted over earlier ones.
  if (props.show_grid) root.child(grid_layer(props));
  root.child(overlay_svg(props).inner_html(shapes_markup.get()));
  const std::string preview = preview_path.get();
  if (!preview.empty()) {
    // A missing fill must be written as "none", since SVG paints a path without a fill attribute
    // black.
    const std::optional<std::string> fill = fill_color.get();
    const std::string width = format_f64(markup_stroke_width(stroke_width.get()));
    // The non-scaling stroke keeps the line's width independent of the viewBox scale. Polygon
    // tools get a dashed preview, other tools a solid one.
    root.child(overlay_svg(props).child(ui::svg("path")
                                            .attr("d", preview)
                                            .attr("stroke", stroke_color.get())
                                            .attr("stroke-width", width)
                                            .attr("fill", fill.value_or("none"))
                                            .attr("stroke-linecap", "round")
                                            .attr("stroke-linejoin", "round")
                                            .attr("stroke-dasharray", is_polygon_tool(tool) ? "5,5" : "none")
                                            .attr("opacity", "0.8")
                                            .attr("vector-effect", "non-scaling-stroke")));
  }
  // With fewer than two points there is no line to show between the control points of a curve.
  if ((tool == DrawTool::kCurve || tool == DrawTool::kQuadraticCurve) && now.points.size() >= 2) {
    root.child(construction_line_layer(props, now.points));
  }
  if (!now.points.empty()) root.child(control_points_layer(props, now.points));
  // Added above the drawings but before the hint and the coordinates, which ignore the pointer and
  // so do not block it.
  root.child(std::move(input));
  // Moving the box to 50% and back by half its own width centres it whatever the length of the
  // hint.
  root.child(ui::h("div")
                 .style("position", "absolute")
                 .style("bottom", "10px")
                 .style("left", "50%")
                 .style("transform", "translateX(-50%)")
                 .style("background", "rgba(0,0,0,0.75)")
                 .style("color", "white")
                 .style("padding", "6px 16px")
                 .style("border-radius", "20px")
                 .style("font-size", "13px")
                 .style("pointer-events", "none")
                 .style("z-index", "1000")
                 .style("white-space", "nowrap")
                 .style("backdrop-filter", "blur(4px)")
                 .text(hint.get()));
  // Shows the last point while a stroke is in progress, rounded to one decimal: (12.34, 5) reads
  // "X: 12.3 mm, Y: 5.0 mm". Without points the box appears with no text.
  if (now.is_drawing) {
    std::string coordinates;
    if (!now.points.empty()) {
      coordinates = fmt::format("X: {:.1f} mm, Y: {:.1f} mm", now.points.back().x, now.points.back().y);
    }
    root.child(ui::h("div")
                   .style("position", "absolute")
                   .style("top", "10px")
                   .style("right", "10px")
                   .style("background", "rgba(0,0,0,0.6)")
                   .style("color", "white")
                   .style("padding", "4px 12px")
                   .style("border-radius", "12px")
                   .style("font-size", "12px")
                   .style("pointer-events", "none")
                   .style("z-index", "1000")
                   .text(coordinates));
  }
  return root;
}

}  // namespace app
