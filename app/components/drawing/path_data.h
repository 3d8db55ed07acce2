// PathData: one shape drawn on the drawing canvas, as the canvas hands it to
// its completion callback and as the builders turn it into a path object or
// a path annotation; with the bounding box of its points.
#ifndef APP_COMPONENTS_DRAWING_PATH_DATA_H_
#define APP_COMPONENTS_DRAWING_PATH_DATA_H_

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/components/drawing/point.h"
#include "app/state/draw_tool.h"
#include "ofd/types/boundary.h"

namespace app {

struct PathData {
  std::vector<Point> points;  // page millimetres, in the order of placing
  std::string stroke_color;   // CSS colour text
  std::optional<std::string> fill_color;
  // Tool parameters as a JSON object: "radius" (number), "points" (integer).
  // The canvas always sets it; builders that make a record themselves leave
  // it absent.
  std::optional<nlohmann::json> params;
  double stroke_width = 0;
  ofd::Boundary boundary;  // the box enclosing `points`
  DrawTool tool = DrawTool::kNone;

  bool operator==(const PathData&) const = default;
};

// Returns the box of the points: x and y the smallest coordinates, width and
// height the extents. An empty list gives four zeros; a coordinate that is
// not a number is skipped (a list of NaN only keeps the running extremes of
// ±1.7976931348623157e308).
ofd::Boundary points_bounding_box(std::span<const Point> points);

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_PATH_DATA_H_
