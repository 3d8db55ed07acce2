// A gradient fill in page coordinates, as the renderer hands it to a
// backend in place of a plain fill colour: the axial and radial shadings of
// the format with their colour segments.
#ifndef OFD_RENDER_GRADIENT_H_
#define OFD_RENDER_GRADIENT_H_

#include <vector>

#include "ofd/types/color.h"

namespace ofd {

struct GradientStop {
  double offset = 0;  // 0 at the start point, 1 at the end point
  Color color;

  bool operator==(const GradientStop&) const = default;
};

// Axial: colours run from (x0, y0) to (x1, y1). Radial: from the circle
// (x0, y0, r0) to the circle (x1, y1, r1). Outside that range the end
// colours continue.
struct Gradient {
  enum class Kind { kAxial, kRadial };
  Kind kind = Kind::kAxial;
  double x0 = 0, y0 = 0, r0 = 0;
  double x1 = 0, y1 = 0, r1 = 0;
  std::vector<GradientStop> stops;  // offsets rising

  bool operator==(const Gradient&) const = default;
};

// Whether every coordinate, radius and offset is finite, the radii are not
// negative and there is at least one stop: a gradient the backends can draw.
bool is_drawable(const Gradient& gradient);

}  // namespace ofd

#endif  // OFD_RENDER_GRADIENT_H_
