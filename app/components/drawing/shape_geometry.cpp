/*
 * Turns a drawn shape into SVG path text and, with its colours and width, into a complete path
 * element. The public functions pass the shape's own points, or points moved to another origin, to
 * one builder that chooses the outline by tool. Most outlines are worked out from the box spanned
 * by the first two points, with helpers for the longer ones. A tool that lacks the points it needs
 * yields empty text, while free-hand lines, lines and polygons fall back to a dot. Nothing is kept
 * between calls.
 */
#include "app/components/drawing/shape_geometry.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "app/components/drawing/internal/float_order.h"
#include "app/components/drawing/internal/path_text.h"
#include "app/components/drawing/line_width.h"
#include "ofd/base/number_text.h"
#include "ofd/base/xml_escape.h"

namespace app {
namespace {

using internal::PathText;

constexpr double kPi = 3.141592653589793;
// 30 degrees, the angle between an arrow's shaft and each side of its head.
constexpr double kSixthPi = 0.5235987755982988;
// In page units and independent of the arrow's length, so a short arrow can have a head longer
// than its shaft.
constexpr double kArrowHeadLength = 10;
constexpr double kDefaultRadius = 10;

using internal::nan_max;
using internal::nan_min;

// The measures of the box spanned by the first two points.
struct Span2 {
  // The points keep the order of drawing, while w and h are never negative and minx to maxy are
  // sorted. Outlines that depend on the drag's direction use the former, plain boxes the latter.
  double x0, y0, x1, y1;
  double w, h;
  double minx, miny, maxx, maxy;
  double cx, cy;
};

// Reads p[0] and p[1] unchecked, so callers must make sure there are two points. A drag from (30,
// 50) to (10, 20) gives w 20, h 30, a box from (10, 20) to (30, 50) and the centre (20, 35).
Span2 span_of(std::span<const Point> p) {
  Span2 s{};
  s.x0 = p[0].x;
  s.y0 = p[0].y;
  s.x1 = p[1].x;
  s.y1 = p[1].y;
  s.w = std::abs(s.x1 - s.x0);
  s.h = std::abs(s.y1 - s.y0);
  s.minx = nan_min(s.x0, s.x1);
  s.miny = nan_min(s.y0, s.y1);
  s.maxx = s.minx + s.w;
  s.maxy = s.miny + s.h;
  s.cx = (s.x0 + s.x1) * 0.5;
  s.cy = (s.y0 + s.y1) * 0.5;
  return s;
}

// Steps back from the tip by the head length, turned 30 degrees to either side of the shaft. An
// arrow from (0, 0) to (20, 0) has its head's ends at about (11.34, 5) and (11.34, -5). If both
// points are equal, atan2 gives 0 and the head points right.
PathText arrow_head(Point from, Point tip, bool head_only) {
  const double theta = std::atan2(tip.y - from.y, tip.x - from.x);
  const double ax = tip.x - std::cos(theta - kSixthPi) * kArrowHeadLength;
  const double ay = tip.y - std::sin(theta - kSixthPi) * kArrowHeadLength;
  const double bx = tip.x - std::cos(theta + kSixthPi) * kArrowHeadLength;
  const double by = tip.y - std::sin(theta + kSixthPi) * kArrowHeadLength;
  PathText t;
  // The head alone leaves out the shaft; otherwise the shaft comes first in the text.
  if (head_only) {
    t.add("M {} {} L {} {} M {} {} L {} {}", {ax, ay, tip.x, tip.y, bx, by, tip.x, tip.y});
  } else {
    t.add("M {} {} L {} {} M {} {} L {} {} M {} {} L {} {}",
          {from.x, from.y, tip.x, tip.y, ax, ay, tip.x, tip.y, bx, by, tip.x, tip.y});
  }
  return t;
}

// Two half arcs, from the leftmost point to the rightmost and back. One arc could not do it,
// because SVG draws nothing for an arc that ends where it starts.
PathText ellipse(double cx, double cy, double rx, double ry) {
  PathText t;
  t.add("M {} {} A {} {} 0 1 1 {} {} A {} {} 0 1 1 {} {}",
        {cx - rx, cy, rx, ry, cx + rx, cy, rx, ry, cx - rx, cy});
  return t;
}

// "M x0 y0" then " L x y" for every further point; closed with " Z" when
// asked. A single point becomes a dot one unit long.
PathText polyline(std::span<const Point> p, bool close) {
  // Reads p[0] unchecked, so the list must not be empty.
  PathText t;
  t.add("M {} {}", {p[0].x, p[0].y});
  for (std::size_t i = 1; i < p.size(); ++i) t.add(" L {} {}", {p[i].x, p[i].y});
  if (close) t.add_literal(" Z");
  return t;
}

PathText dot(Point p) {
  PathText t;
  t.add("M {} {} L {} {}", {p.x, p.y, p.x + 1, p.y});
  return t;
}

// Draws a row of arches along the larger y of the two points, each up to 5 wide with its control
// point 3 above the line. For x0 = 0 and a width of 12 they end at 5, 10 and 12, the last one
// being narrower. A width of zero leaves only the starting move.
PathText squiggly(const Span2& s) {
  const double y = nan_max(s.y0, s.y1);
  const double end = s.x0 + s.w;
  PathText t;
  t.add("M {} {}", {s.x0, y});
  // Has to come before the loop, which would go on adding arches towards an infinite end.
  if (!std::isfinite(end)) {
    t.add("{}", {end});  // marks the text as not drawable
    return t;
  }
  double cur = s.x0;
  while (end > cur) {
    const double next = std::min(cur + 5, end);
    // Far from zero a step of 5 no longer changes the number; stop rather
    // than loop for ever (the wave is then cut short).
    if (!(next > cur)) break;
    t.add(" Q {} {} {} {}", {(cur + next) * 0.5, y - 3, next, y});
    cur = next;
  }
  return t;
}

double radius_param(const PathData& shape) {
  if (shape.params && shape.params->is_object()) {
    auto it = shape.params->find("radius");
    // The type is checked first because get<double>() throws on a value such as a string. Integers
    // count as numbers too; anything else falls back to the default of 10.
    if (it != shape.params->end() && it->is_number()) return it->get<double>();
  }
  return kDefaultRadius;
}

// The first point is the centre and the distance to the second is the outer radius. Ten corners,
// 36 degrees apart, alternate between that radius and 0.4 of it. With the centre (0, 0) and second
// point (3, 4) the radii are 5 and 2.
PathText star(const Span2& s) {
  const double r = std::sqrt((s.y1 - s.y0) * (s.y1 - s.y0) + (s.x1 - s.x0) * (s.x1 - s.x0));
  PathText t;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? r : 0.4 * r;
    // Subtracting a quarter turn puts the first corner straight above the centre, since y grows
    // downwards.
    const double angle = static_cast<double>(i) * kPi / 5.0 - kPi / 2.0;
    const double x = s.x0 + std::cos(angle) * radius;
    const double y = s.y0 + std::sin(angle) * radius;
    t.add(i == 0 ? "M {} {}" : " L {} {}", {x, y});
  }
  t.add_literal(" Z");
  return t;
}

PathText measurement(const Span2& s) {
  const double length = std::hypot(s.x1 - s.x0, s.y1 - s.y0);
  // The end ticks stand perpendicular to the line; a line of length zero has
  // no direction, so its ticks shrink to points instead of dividing by zero.
  double nx = 0, ny = 0;
  if (length > 0) {
    // The line's direction turned by 90 degrees and scaled to 3 units, so each tick is 6 long in
    // all. For a line from (0, 0) to (20, 0) the first tick runs from y = 3 to y = -3.
    nx = (-(s.y1 - s.y0) / length) * 10 * 0.3;
    ny = ((s.x1 - s.x0) / length) * 10 * 0.3;
  }
  PathText t;
  t.add("M {} {} L {} {} M {} {} L {} {} M {} {} L {} {}",
        {s.x0, s.y0, s.x1, s.y1, s.x0 + nx, s.y0 + ny, s.x0 - nx, s.y0 - ny, s.x1 + nx, s.y1 + ny,
         s.x1 - nx, s.y1 - ny});
  return t;
}

// The path of the shape drawn with the given points (the shape's own or
// moved ones).
PathText build_shape_path(const PathData& shape, std::span<const Point> p) {
  PathText t;
  const std::size_t n = p.size();
  // The line and polygon cases read p[0] without a check of their own and rely on this return.
  if (n == 0) return t;
  // There is no default branch; a case that breaks early leaves t empty, which callers get as an
  // empty string.
  switch (shape.tool) {
    case DrawTool::kHighlight:
    case DrawTool::kText:
    case DrawTool::kRectangle:
    case DrawTool::kFilledRectangle:
    case DrawTool::kImage: {
      // The sorted corners make the outline the same whichever way the box was dragged.
      if (n < 2) break;
      const Span2 s = span_of(p);
      t.add("M {} {} L {} {} L {} {} L {} {} Z",
            {s.minx, s.miny, s.maxx, s.miny, s.maxx, s.maxy, s.minx, s.maxy});
      break;
    }
    case DrawTool::kStrikeout: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      // Level at half the height, even if the drag was slanted.
      t.add("M {} {} L {} {}", {s.x0, s.cy, s.x1, s.cy});
      break;
    }
    case DrawTool::kUnderline: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      // The larger y is the lower edge of the box on the page.
      const double ymax = nan_max(s.y0, s.y1);
      t.add("M {} {} L {} {}", {s.x0, ymax, s.x1, ymax});
      break;
    }
    case DrawTool::kSquiggly:
      if (n < 2) break;
      t.add(squiggly(span_of(p)));
      break;
    case DrawTool::kFreeDraw:
    case DrawTool::kLine:
      // A single point has no line to follow, so it is drawn as a dot to stay visible.
      t.add(n == 1 ? dot(p[0]) : polyline(p, false));
      break;
    case DrawTool::kCurve:
      if (n < 2) break;
      if (n == 2) {
        t.add("M {} {} L {} {}", {p[0].x, p[0].y, p[1].x, p[1].y});
      } else if (n == 3) {
        // With three points the end point also serves as the second control point, so p[1] alone
        // bends the curve.
        t.add("M {} {} C {} {} {} {} {} {}", {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[2].x, p[2].y});
      } else {
        // Only the first four points are used; further ones are ignored.
        t.add("M {} {} C {} {} {} {} {} {}", {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y});
      }
      break;
    case DrawTool::kQuadraticCurve:
      // All three are needed: start, control point and end.
      if (n < 3) break;
      t.add("M {} {} Q {} {} {} {}", {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y});
      break;
    case DrawTool::kArrow:
      if (n < 2) break;
      t.add(arrow_head(p[0], p[1], false));
      break;
    case DrawTool::kDoubleArrow:
      if (n < 2) break;
      t.add(arrow_head(p[0], p[1], true));
      t.add_literal(" ");
      t.add(arrow_head(p[1], p[0], true));
      break;
    case DrawTool::kRectangle3d: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      t.add("M {} {} L {} {} L {} {} L {} {} Z M {} {} L {} {} L {} {} L {} {} Z M {} {} L {} {} L {} {}",
            {s.minx + 15, s.miny, s.maxx, s.miny, s.maxx - 15, s.maxy, s.minx, s.maxy,
             s.minx, s.maxy, s.maxx - 15, s.maxy, s.maxx, s.maxy - 15, s.minx + 15, s.maxy - 15,
             s.maxx, s.miny, s.maxx + 15, s.miny - 15, s.maxx, s.maxy});
      break;
    }
    case DrawTool::kRoundedRectangle: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      // Capped at half the shorter side, beyond which neighbouring corner arcs would overlap. A
      // box of 30 by 8 with the default radius of 10 gets 4, which makes its short ends half
      // circles.
      const double r = std::min(std::min(s.w, s.h) * 0.5, radius_param(shape));
      // Starts after the top left corner and goes clockwise, one side and one corner arc at a
      // time.
      t.add("M {} {} L {} {} A {} {} 0 0 1 {} {} L {} {} A {} {} 0 0 1 {} {} L {} {} A {} {} 0 0 1 {} {} "
            "L {} {} A {} {} 0 0 1 {} {} Z",
            {s.minx + r, s.miny, s.maxx - r, s.miny, r, r, s.maxx, s.miny + r, s.maxx, s.maxy - r, r, r,
             s.maxx - r, s.maxy, s.minx + r, s.maxy, r, r, s.minx, s.maxy - r, s.minx, s.miny + r, r, r,
             s.minx + r, s.miny});
      break;
    }
    case DrawTool::kEllipse:
    case DrawTool::kFilledEllipse: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      t.add(ellipse(s.cx, s.cy, s.w * 0.5, s.h * 0.5));
      break;
    }
    case DrawTool::kCircle: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      // The longer side is the diameter, around the centre of the box. A box of 20 by 30 gives a
      // radius of 15, so the circle reaches 5 past the box on the left and right.
      const double r = std::max(s.w, s.h) * 0.5;
      t.add(ellipse(s.cx, s.cy, r, r));
      break;
    }
    case DrawTool::kPolygon:
    case DrawTool::kFilledPolygon:
      // Two corners enclose no area, so until there are three only the first is shown, as a dot.
      t.add(n < 3 ? dot(p[0]) : polyline(p, true));
      break;
    case DrawTool::kTriangle: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      // The tip is always at the top and the base at the bottom, whichever way the drag went.
      const double top = nan_min(s.y0, s.y1), bottom = nan_max(s.y0, s.y1);
      t.add("M {} {} L {} {} L {} {} Z", {s.cx, top, s.x1, bottom, s.x0, bottom});
      break;
    }
    case DrawTool::kDiamond: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      // The corners are the middles of the box's four sides.
      t.add("M {} {} L {} {} L {} {} L {} {} Z",
            {s.cx, s.cy - s.h * 0.5, s.cx + s.w * 0.5, s.cy, s.cx, s.cy + s.h * 0.5, s.cx - s.w * 0.5, s.cy});
      break;
    }
    case DrawTool::kTrapezoid: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      // Comes to 0.2 of the width on each side: a width of 20 gives an inset of 4 and a top edge
      // of 12.
      const double inset = (-0.6 * s.w + s.w) * 0.5;
      t.add("M {} {} L {} {} L {} {} L {} {} Z",
            {s.minx + inset, s.miny, s.maxx - inset, s.miny, s.maxx, s.maxy, s.minx, s.maxy});
      break;
    }
    case DrawTool::kParallelogram: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      // Moves the top edge to the right by this much while the bottom edge keeps to the box. With
      // a width of 20 the shift is 6, and the top runs from minx + 6 to maxx + 6.
      const double shift = 0.3 * s.w;
      t.add("M {} {} L {} {} L {} {} L {} {} Z",
            {s.minx + shift, s.miny, s.maxx + shift, s.miny, s.maxx, s.maxy, s.minx, s.maxy});
      break;
    }
    case DrawTool::kStar:
      if (n < 2) break;
      t.add(star(span_of(p)));
      break;
    case DrawTool::kHeart: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      const double hw = s.w * 0.5;
      const double ya = 0.3 * s.h + s.y0, yb = -0.2 * s.h + s.y0, yc = -0.6 * s.h + s.y0;
      t.add("M {} {} C {} {} {} {} {} {} C {} {} {} {} {} {} Z",
            {s.x0, ya, s.x0 - hw, yb, s.x0, yc, s.x0, ya, s.x0, yc, s.x0 + hw, yb, s.x0, ya});
      break;
    }
    case DrawTool::kCloud: {
      if (n < 2) break;
      const Span2 s = span_of(p);
      // Arc ends and radii are all fractions of the box, so the outline stretches with it.
      const double w = s.w, h = s.h;
      t.add("M {} {} A {} {} 0 1 1 {} {} A {} {} 0 1 1 {} {} A {} {} 0 1 1 {} {} A {} {} 0 1 1 {} {}",
            {s.minx + 0.2 * w, s.miny + 0.5 * h, 0.2 * w, 0.3 * h, s.minx + 0.4 * w, s.miny + 0.2 * h,
             0.25 * w, 0.35 * h, s.minx + 0.7 * w, s.miny + 0.15 * h, 0.2 * w, 0.3 * h,
             s.minx + 0.85 * w, s.miny + 0.5 * h, 0.25 * w, 0.35 * h, s.minx + 0.5 * w, s.miny + 0.85 * h});
      break;
    }
    case DrawTool::kCallout: {
      if (n < 3) break;
      const Span2 s = span_of(p);
      t.add("M {} {} L {} {} L {} {} L {} {} L {} {} L {} {} L {} {} Z",
            {s.minx + 10, s.miny, s.maxx - 10, s.miny, s.maxx, s.miny + 10, s.maxx, s.maxy - 10,
             s.maxx - 10, s.maxy, s.minx + 10, s.maxy, s.minx, s.maxy - 10});
      break;
    }
    case DrawTool::kMeasurement:
      if (n < 2) break;
      t.add(measurement(span_of(p)));
      break;
    case DrawTool::kWatermark:
    case DrawTool::kRectHighlight:
    case DrawTool::kLink:
    case DrawTool::kStamp:
    case DrawTool::kSignature:
    case DrawTool::kFreeText:
    case DrawTool::kFileAttachment:
    case DrawTool::kSound:
    case DrawTool::kVideo:
    case DrawTool::kFormField:
    case DrawTool::kCustom:
    case DrawTool::kSelect:
    case DrawTool::kNone:
    case DrawTool::kPath:
      // These tools have no outline of their own here, so the text stays empty.
      break;
  }
  return t;
}

// The tools that take the stroke colour as fill when no fill colour is set.
bool is_filled_tool(DrawTool tool) {
  return tool == DrawTool::kFilledRectangle || tool == DrawTool::kFilledEllipse ||
         tool == DrawTool::kFilledPolygon;
}

}  // namespace

std::string shape_path_data(const PathData& shape) { return build_shape_path(shape, shape.points).str(); }

// Moves copies of the points and leaves the shape unchanged. Fixed sizes such as arrow heads are
// not affected, since the outline is built after the move. With the origin (10, 20), the point
// (30, 50) becomes (20, 30).
std::string shape_path_data_relative(const PathData& shape, double origin_x, double origin_y) {
  std::vector<Point> moved;
  moved.reserve(shape.points.size());
  for (const Point& p : shape.points) moved.push_back({p.x - origin_x, p.y - origin_y});
  return build_shape_path(shape, moved).str();
}

// The order matters: a chosen fill colour wins for every tool, then a filled tool uses its stroke
// colour, and the rest state "none" because SVG would otherwise fill the path with black.
std::string shape_fill_attr(const PathData& shape) {
  if (shape.fill_color) return fmt::format("fill=\"{}\"", ofd::escape_xml(*shape.fill_color));
  if (is_filled_tool(shape.tool)) return fmt::format("fill=\"{}\"", ofd::escape_xml(shape.stroke_color));
  return "fill=\"none\"";
}

// Texts that come from the shape are escaped, so a quote in a colour cannot end its attribute.
// With the non-scaling stroke the line width does not grow or shrink with the view box.
std::string shape_path_element(const PathData& shape) {
  const double width = markup_stroke_width(shape.stroke_width);
  return fmt::format(
      "<path d=\"{}\" stroke=\"{}\" stroke-width=\"{}\" {} stroke-linecap=\"round\" stroke-linejoin=\"round\" "
      "vector-effect=\"non-scaling-stroke\"/>",
      ofd::escape_xml(shape_path_data(shape)), ofd::escape_xml(shape.stroke_color),
      ofd::format_f64(width), shape_fill_attr(shape));
}

// Gives the arrow's path as plain text without a PathData, built by the same helper as the arrow
// tools.
std::string arrow_head_path(Point from, Point tip, bool head_only) {
  return arrow_head(from, tip, head_only).str();
}

std::string ellipse_path(double cx, double cy, double rx, double ry) { return ellipse(cx, cy, rx, ry).str(); }

}  // namespace app
