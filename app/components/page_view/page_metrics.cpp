/*
 * Converts a pointer position from screen pixels to page millimetres by removing the origin and
 * offset and dividing by the pixels per millimetre at the current zoom.
 */
#include "app/components/page_view/page_metrics.h"

#include <fmt/format.h>

#include <cstdio>

#include "ofd/base/number_text.h"

namespace app {

std::pair<double, double> screen_to_page_mm(const PageMetrics& metrics, double x, double y) {
  // The relative values serve the printed line alone and still include the offset, which the page
  // coordinates subtract.
  double relative_x = x - metrics.origin_x;
  double relative_y = y - metrics.origin_y;
  double scale = metrics.dpi / 25.4 * (metrics.zoom / 100.0);
  double page_x = (x - metrics.origin_x - metrics.offset_x) / scale;
  double page_y = (y - metrics.origin_y - metrics.offset_y) / scale;
  fmt::print("relative_x: {}, relative_y: {}, page_x: {}, page_y: {},zoom:{}\n",
             ofd::format_f64(relative_x), ofd::format_f64(relative_y), ofd::format_f64(page_x),
             ofd::format_f64(page_y), ofd::format_f64(metrics.zoom / 100.0));
  return {page_x, page_y};
}

}  // namespace app
