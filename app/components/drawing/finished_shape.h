// The record the drawing canvas makes of a finished shape, with the tool
// parameters it carries: "radius" for every tool (a rounded rectangle's
// from the size of its box) and "points" for the star.
#ifndef APP_COMPONENTS_DRAWING_FINISHED_SHAPE_H_
#define APP_COMPONENTS_DRAWING_FINISHED_SHAPE_H_

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/components/drawing/path_data.h"

namespace app {

// {"radius": 10} for every tool; a rounded rectangle's radius is a quarter
// of the shorter side of the first two points' box, at most 20; a star also
// gets "points": 5.
nlohmann::json shape_params(DrawTool tool, const std::vector<Point>& points);

// The record of a shape finished with these points, its parameters from
// shape_params and its boundary the points' box.
PathData finished_shape(std::vector<Point> points, DrawTool tool, std::string stroke_color,
                        std::optional<std::string> fill_color, double stroke_width);

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_FINISHED_SHAPE_H_
