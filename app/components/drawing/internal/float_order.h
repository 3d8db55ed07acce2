// Minimum and maximum of two numbers where a NaN operand yields the other
// operand, so that one coordinate that is not a number does not spoil a
// shape's box.
#ifndef APP_COMPONENTS_DRAWING_INTERNAL_FLOAT_ORDER_H_
#define APP_COMPONENTS_DRAWING_INTERNAL_FLOAT_ORDER_H_

#include <algorithm>
#include <cmath>

namespace app::internal {

inline double nan_min(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return std::min(a, b);
}

inline double nan_max(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return std::max(a, b);
}

}  // namespace app::internal

#endif  // APP_COMPONENTS_DRAWING_INTERNAL_FLOAT_ORDER_H_
