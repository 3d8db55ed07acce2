// What the drawing canvas does with pointer and key input, as plain
// functions over its drawing state so that every tool group's rules can be
// checked without a page. Each input may finish a shape; the function then
// returns the finished shape's points and the canvas hands them on.
//
// Tool groups: box tools take a press point and a drag point; stroke tools
// follow the pointer (free draw) or place control points (curves); polygon
// tools place one vertex per click; callout and measurement have rules of
// their own; every other tool draws nothing.
#ifndef APP_COMPONENTS_DRAWING_CANVAS_INPUT_H_
#define APP_COMPONENTS_DRAWING_CANVAS_INPUT_H_

#include <optional>
#include <string_view>
#include <vector>

#include "app/components/drawing/point.h"
#include "app/state/draw_tool.h"

namespace app {

enum class ToolGroup { kBox, kFreeDraw, kCurve, kPolygon, kCallout, kMeasurement, kNothing };

// The group whose rules `tool` follows (curve and quadratic curve: kCurve).
ToolGroup tool_group(DrawTool tool);

struct CanvasDrawing {
  bool is_drawing = false;
  std::vector<Point> points;  // the shape in progress, millimetres

  bool operator==(const CanvasDrawing&) const = default;
};

using FinishedPoints = std::optional<std::vector<Point>>;

// `v` rounded to the nearest multiple of `grid_size`, halves away from
// zero; unchanged when the grid size is not positive.
double snap_to_grid(double v, double grid_size);

// The pointer position in millimetres of an offset in CSS pixels (96 per
// inch), each coordinate snapped to the grid when `snap` is set.
Point canvas_point(double offset_x, double offset_y, bool snap, double grid_size);

void canvas_press(CanvasDrawing& d, DrawTool tool, Point p);
void canvas_move(CanvasDrawing& d, DrawTool tool, Point p);
FinishedPoints canvas_release(CanvasDrawing& d, DrawTool tool, Point p);
FinishedPoints canvas_click(CanvasDrawing& d, DrawTool tool, Point p);
FinishedPoints canvas_double_click(CanvasDrawing& d, DrawTool tool);
// Enter finishes an open polygon of three or more vertices; Escape cancels.
FinishedPoints canvas_key(CanvasDrawing& d, DrawTool tool, std::string_view key);
// Drops the shape in progress (Escape, the context menu).
void canvas_cancel(CanvasDrawing& d);

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_CANVAS_INPUT_H_
