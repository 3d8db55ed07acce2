/*
 * Turns the points of a finished drawing into the PathData record, taking the strings and points
 * by value and moving them in.
 */
#include "app/components/drawing/finished_shape.h"

#include <cmath>
#include <utility>

#include "app/components/drawing/internal/float_order.h"

namespace app {

using internal::nan_min;

nlohmann::json shape_params(DrawTool tool, const std::vector<Point>& points) {
  nlohmann::json params = {{"radius", 10.0}};
  if (tool == DrawTool::kRoundedRectangle && points.size() >= 2) {
    const double w = std::abs(points[1].x - points[0].x);
    const double h = std::abs(points[1].y - points[0].y);
    // A 40 x 30 box gives 30 * 0.25 = 7.5; a 100 x 90 box would give 22.5 and is held at 20.
    params["radius"] = nan_min(nan_min(w, h) * 0.25, 20.0);
  }
  if (tool == DrawTool::kStar) params["points"] = 5;
  return params;
}

PathData finished_shape(std::vector<Point> points, DrawTool tool, std::string stroke_color,
                        std::optional<std::string> fill_color, double stroke_width) {
  PathData shape;
  // The parameters and the boundary are read from points, so both must come before the move below.
  shape.params = shape_params(tool, points);
  shape.boundary = points_bounding_box(points);
  shape.points = std::move(points);
  shape.stroke_color = std::move(stroke_color);
  shape.fill_color = std::move(fill_color);
  shape.stroke_width = stroke_width;
  shape.tool = tool;
  return shape;
}

}  // namespace app
