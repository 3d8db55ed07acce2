/*
 * Adapts the base library's number reader to std::optional and narrows doubles to int.
 */
#include "ofd/render/internal/number_parse.h"

#include "ofd/base/number_text.h"

#include <cmath>
#include <limits>

namespace ofd::internal {

std::optional<double> parse_double(std::string_view text) {
  auto v = parse_f64(text);
  if (!v) return std::nullopt;
  return *v;
}

int saturating_int(double v) {
  if (std::isnan(v)) return 0;
  // Casting a double outside the int range is undefined, so both ends are handled before the cast.
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(v);
}

}  // namespace ofd::internal
