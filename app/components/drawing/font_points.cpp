#include "app/components/drawing/font_points.h"

#include <cmath>

namespace app {

double font_points_to_mm(double points) {
  constexpr double kMmPerPoint = 25.4 / 72;
  constexpr double kSteps = 10000;  // a tenth of a micrometre
  return std::round(points * kMmPerPoint * kSteps) / kSteps;
}

}  // namespace app
