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
// (x0, y0, r0) to the circle (x1, y1, r1). Before the start the start
// colour continues when extend_start is set, past the end the end colour
// when extend_end is; otherwise nothing is painted there.
struct Gradient {
  enum class Kind { kAxial, kRadial };
  Kind kind = Kind::kAxial;
  double x0 = 0, y0 = 0, r0 = 0;
  double x1 = 0, y1 = 0, r1 = 0;
  std::vector<GradientStop> stops;  // offsets rising
  bool extend_start = true;
  bool extend_end = true;

  bool operator==(const Gradient&) const = default;
};

// Whether every coordinate, radius and offset is finite, the radii are not
// negative and there is at least one stop: a gradient the backends can draw.
bool is_drawable(const Gradient& gradient);

// The stops a backend draws with its end colours continued beyond both ends
// (SVG's pad, Cairo's EXTEND_PAD): the gradient's own, with a transparent
// stop at offset 0 (or 1) before (or after) them where that end is not
// extended, so that the continued colour is no colour.
std::vector<GradientStop> drawn_stops(const Gradient& gradient);

}  // namespace ofd

#endif  // OFD_RENDER_GRADIENT_H_
