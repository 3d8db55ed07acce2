/*
 * Formats a point as debug text; doubled braces print as single ones.
 */
#include "app/components/drawing/point.h"

#include <fmt/core.h>

#include "ofd/types/boundary.h"

namespace app {

std::string Point::debug_string() const {
  return fmt::format("Point {{ x: {}, y: {} }}", ofd::debug_number(x), ofd::debug_number(y));
}

}  // namespace app
