/*
 * Tests whether a gradient can be drawn, and builds a copy of its stops whose padding beyond an
 * unextended end is transparent.
 */
#include "ofd/render/gradient.h"

#include <cmath>

#include "ofd/render/render_util.h"

namespace ofd {

bool is_drawable(const Gradient& g) {
  if (g.stops.empty() || !all_finite({g.x0, g.y0, g.r0, g.x1, g.y1, g.r1}) || g.r0 < 0 || g.r1 < 0) return false;
  for (const GradientStop& s : g.stops) {
    if (!std::isfinite(s.offset)) return false;
  }
  return true;
}

std::vector<GradientStop> drawn_stops(const Gradient& g) {
  if (g.stops.empty() || (g.extend_start && g.extend_end)) return g.stops;
  std::vector<GradientStop> out;
  out.reserve(g.stops.size() + 4);
  auto clear = [](Color c) {
    c.alpha = 0;
    return c;
  };
  // Two stops at one offset make a hard edge, and their order matters: the clear one goes
  // outermost, as that is the one padding repeats.
  if (!g.extend_start) {
    out.push_back({0, clear(g.stops.front().color)});
    out.push_back({0, g.stops.front().color});
  }
  out.insert(out.end(), g.stops.begin(), g.stops.end());
  if (!g.extend_end) {
    out.push_back({1, g.stops.back().color});
    out.push_back({1, clear(g.stops.back().color)});
  }
  return out;
}

}  // namespace ofd
