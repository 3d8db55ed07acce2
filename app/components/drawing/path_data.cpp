#include "app/components/drawing/path_data.h"

#include <cmath>
#include <limits>

namespace app {

ofd::Boundary points_bounding_box(std::span<const Point> points) {
  if (points.empty()) return {};
  constexpr double kMax = std::numeric_limits<double>::max();
  double min_x = kMax, min_y = kMax, max_x = -kMax, max_y = -kMax;
  // Comparisons with NaN are false, so a NaN coordinate never replaces a
  // running value.
  for (const Point& p : points) {
    if (p.x < min_x) min_x = p.x;
    if (p.y < min_y) min_y = p.y;
    if (p.x > max_x) max_x = p.x;
    if (p.y > max_y) max_y = p.y;
  }
  return {min_x, min_y, max_x - min_x, max_y - min_y};
}

}  // namespace app
