/*
 * Both functions replace an unusable width by the default style's; they differ in that zero is
 * refused for documents but kept for markup.
 */
#include "app/components/drawing/line_width.h"

#include <cmath>

#include "app/state/app_state.h"

namespace app {
namespace {
bool usable(double w) { return std::isfinite(w) && w > 0; }
}  // namespace

double usable_line_width(double preferred, double fallback) {
  if (usable(preferred)) return preferred;
  if (usable(fallback)) return fallback;
  return DrawStyle{}.stroke_width;
}

double markup_stroke_width(double width) {
  return std::isfinite(width) && width >= 0 ? width : DrawStyle{}.stroke_width;
}

}  // namespace app
