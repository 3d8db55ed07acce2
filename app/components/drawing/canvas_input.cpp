/*
 * Turns pointer and key events into finished shapes. Each handler asks `tool_group` which rules
 * apply and edits the point list in the caller's CanvasDrawing, the only state there is. Drag
 * tools run press, move, release, and the release hands the points back or drops them. Polygons
 * take their vertices from clicks instead and stay open across releases until a click near the
 * start, Enter or a double click ends them. `is_drawing` gates move and release, so after a cancel
 * in mid-drag the release returns nothing.
 */
#include "app/components/drawing/canvas_input.h"

#include <cmath>
#include <utility>

namespace app {
namespace {

constexpr double kMmPerPx = 0.26458333333333334;  // 25.4 / 96
constexpr double kFreeDrawStep = 2.0;              // mm between kept points
constexpr double kPolygonCloseDistance = 10.0;     // mm from the first vertex

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Copies the points out before clearing them, which leaves the state equal to a default
// CanvasDrawing. Without points the result is nullopt, not an empty vector.
FinishedPoints finish(CanvasDrawing& d) {
  FinishedPoints done;
  if (!d.points.empty()) done = d.points;
  d.points.clear();
  d.is_drawing = false;
  return done;
}

}  // namespace

ToolGroup tool_group(DrawTool tool) {
  switch (tool) {
    case DrawTool::kHighlight:
    case DrawTool::kStrikeout:
    case DrawTool::kUnderline:
    case DrawTool::kSquiggly:
    case DrawTool::kText:
    case DrawTool::kLine:
    case DrawTool::kArrow:
    case DrawTool::kDoubleArrow:
    case DrawTool::kRectangle:
    case DrawTool::kFilledRectangle:
    case DrawTool::kRectangle3d:
    case DrawTool::kRoundedRectangle:
    case DrawTool::kEllipse:
    case DrawTool::kFilledEllipse:
    case DrawTool::kCircle:
    case DrawTool::kTriangle:
    case DrawTool::kDiamond:
    case DrawTool::kTrapezoid:
    case DrawTool::kParallelogram:
    case DrawTool::kStar:
    case DrawTool::kHeart:
    case DrawTool::kCloud:
    case DrawTool::kImage: return ToolGroup::kBox;
    case DrawTool::kFreeDraw: return ToolGroup::kFreeDraw;
    case DrawTool::kCurve:
    case DrawTool::kQuadraticCurve: return ToolGroup::kCurve;
    case DrawTool::kPolygon:
    case DrawTool::kFilledPolygon: return ToolGroup::kPolygon;
    case DrawTool::kCallout: return ToolGroup::kCallout;
    case DrawTool::kMeasurement: return ToolGroup::kMeasurement;
    // A tool without a case of its own lands here and draws nothing; the default also keeps
    // compilers from warning about an enumerator left out above.
    default: return ToolGroup::kNothing;
  }
}

double snap_to_grid(double v, double grid_size) {
  // The negated test also catches a NaN grid size, which `grid_size <= 0` would let through.
  if (!(grid_size > 0)) return v;
  return std::round(v / grid_size) * grid_size;  // std::round: halves away from zero
}

Point canvas_point(double offset_x, double offset_y, bool snap, double grid_size) {
  Point p{offset_x * kMmPerPx, offset_y * kMmPerPx};
  // Snapping comes after the conversion, so the grid size is in millimetres too.
  if (snap) p = {snap_to_grid(p.x, grid_size), snap_to_grid(p.y, grid_size)};
  return p;
}

void canvas_press(CanvasDrawing& d, DrawTool tool, Point p) {
  d.is_drawing = true;
  switch (tool_group(tool)) {
    case ToolGroup::kBox:
    case ToolGroup::kCallout:
    // The second copy is the one a drag overwrites; without a drag the two stay equal, which is
    // how a release recognises a plain click with a box tool.
    case ToolGroup::kMeasurement: d.points = {p, p}; break;
    case ToolGroup::kFreeDraw:
    case ToolGroup::kCurve: d.points = {p}; break;
    case ToolGroup::kPolygon:  // vertices come from clicks
    case ToolGroup::kNothing: break;
  }
}

void canvas_move(CanvasDrawing& d, DrawTool tool, Point p) {
  if (!d.is_drawing) return;
  auto& pts = d.points;
  const std::size_t n = pts.size();
  switch (tool_group(tool)) {
    case ToolGroup::kBox:
    case ToolGroup::kMeasurement:
      if (n >= 2) pts[1] = p;
      break;
    case ToolGroup::kFreeDraw:
      // Measured from the last kept point, not the last pointer position, so slow movement adds up
      // until it passes the step.
      if (n == 0 || distance(p, pts.back()) > kFreeDrawStep) pts.push_back(p);
      break;
    case ToolGroup::kCurve:
      if (n == 0) {
        pts = {p};
      } else if (n == 1) {
        // The first move adds the second and third points together; later moves drag only the
        // third, and the release then resets the second.
        pts.push_back(p);
        pts.push_back(p);
      } else if (n > 2) {
        pts.back() = p;
      }
      break;
    case ToolGroup::kCallout:
      if (n == 1) {
        pts.push_back(p);
      } else if (n == 2) {
        // A press leaves two points, so a drag moves the second; the third is added by the
        // release.
        pts[1] = p;
      } else if (n > 2) {
        pts[2] = p;
      }
      break;
    case ToolGroup::kPolygon:
    case ToolGroup::kNothing: break;
  }
}

FinishedPoints canvas_release(CanvasDrawing& d, DrawTool tool, Point p) {
  if (!d.is_drawing) return std::nullopt;
  auto& pts = d.points;
  const ToolGroup group = tool_group(tool);
  switch (group) {
    // Added without the distance test, so the stroke ends exactly where the pointer was lifted.
    case ToolGroup::kFreeDraw: pts.push_back(p); break;
    case ToolGroup::kCallout:
      if (pts.size() == 2) {
        pts.push_back(p);
      } else if (pts.size() > 2) {
        pts[2] = p;
      }
      break;
    case ToolGroup::kBox:
    case ToolGroup::kCurve:
    case ToolGroup::kMeasurement:
      if (pts.size() >= 2) pts[1] = p;
      break;
    case ToolGroup::kPolygon:
    case ToolGroup::kNothing: break;
  }

  const std::size_t n = pts.size();
  bool done = false;
  switch (group) {
    case ToolGroup::kBox:
    // One differing coordinate is enough, so horizontal and vertical lines are finished as well.
    case ToolGroup::kMeasurement: done = n >= 2 && (pts[0].x != pts[1].x || pts[0].y != pts[1].y); break;
    case ToolGroup::kFreeDraw: done = n > 1; break;
    case ToolGroup::kCurve:
    case ToolGroup::kCallout: done = n > 2; break;
    case ToolGroup::kPolygon:
    case ToolGroup::kNothing: break;
  }
  FinishedPoints finished;
  if (done) finished = pts;
  // This also applies to an open polygon; the click that follows the release sets the flag again.
  d.is_drawing = false;
  // An open polygon keeps its vertices between clicks.
  if (group != ToolGroup::kPolygon) pts.clear();
  return finished;
}

FinishedPoints canvas_click(CanvasDrawing& d, DrawTool tool, Point p) {
  if (tool_group(tool) != ToolGroup::kPolygon) return std::nullopt;
  // Checked before the new vertex is added, so three must already be placed. A click exactly 10 mm
  // away still adds a vertex.
  if (d.points.size() > 2 && distance(p, d.points.front()) < kPolygonCloseDistance) return finish(d);
  d.points.push_back(p);
  d.is_drawing = true;
  return std::nullopt;
}

FinishedPoints canvas_double_click(CanvasDrawing& d, DrawTool tool) {
  const ToolGroup group = tool_group(tool);
  // If the second click of the pair has already closed the polygon, the points are empty and this
  // returns nothing, so no shape is finished twice.
  if ((group == ToolGroup::kPolygon || group == ToolGroup::kCallout) && d.points.size() >= 3) return finish(d);
  return std::nullopt;
}

FinishedPoints canvas_key(CanvasDrawing& d, DrawTool tool, std::string_view key) {
  // Escape works for every tool, and its result is nullopt like that of a key without meaning
  // here.
  if (key == "Escape") {
    canvas_cancel(d);
  } else if (key == "Enter" && tool_group(tool) == ToolGroup::kPolygon && d.points.size() >= 3) {
    return finish(d);
  }
  return std::nullopt;
}

void canvas_cancel(CanvasDrawing& d) {
  d.is_drawing = false;
  d.points.clear();
}

}  // namespace app
