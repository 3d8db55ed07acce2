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

}  // namespace ofd
