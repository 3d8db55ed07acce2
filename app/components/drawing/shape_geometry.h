// Shape geometry: the SVG path data of a drawn shape, chosen by the tool
// that drew it. The canvas draws shapes with the absolute data; the builders
// store the data relative to the shape's box, so that a path object or an
// annotation appearance starts at its own origin.
//
// Numbers are written in their shortest plain decimal form ("10", "12.5").
// A shape whose data would hold a number that is not finite gives the empty
// text instead, like a shape with too few points: nothing to draw.
#ifndef APP_COMPONENTS_DRAWING_SHAPE_GEOMETRY_H_
#define APP_COMPONENTS_DRAWING_SHAPE_GEOMETRY_H_

#include <string>

#include "app/components/drawing/path_data.h"

namespace app {

// Returns the path data of the shape with its own points; empty when the
// tool draws nothing or the shape has too few points.
std::string shape_path_data(const PathData& shape);

// Returns the same geometry with every point moved by (-origin_x, -origin_y).
std::string shape_path_data_relative(const PathData& shape, double origin_x, double origin_y);

// Returns the SVG fill attribute of the shape: fill="<fill colour>" when it
// has one; a filled tool (filled rectangle, ellipse, polygon) without one
// fills with its stroke colour; otherwise fill="none". The colour is
// escaped for an attribute value.
std::string shape_fill_attr(const PathData& shape);

// Returns one SVG path element drawing the shape (absolute data) with its
// stroke colour and width, its fill attribute, round caps and joins and a
// stroke that keeps its width when the canvas is scaled. Every value is
// escaped; a stroke width that is negative or not finite is written
// as the default style's width.
std::string shape_path_element(const PathData& shape);

// The arrowhead from `from` to `tip`, 10 units long with wings at 30°; with
// the shaft unless `head_only`.
std::string arrow_head_path(Point from, Point tip, bool head_only);

// An ellipse as two half arcs, not closed.
std::string ellipse_path(double cx, double cy, double rx, double ry);

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_SHAPE_GEOMETRY_H_
