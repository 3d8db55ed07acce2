// PageMetrics: how the page view turns a pointer position in screen pixels
// into page millimetres (96 CSS pixels per inch before the zoom).
#ifndef APP_COMPONENTS_PAGE_VIEW_PAGE_METRICS_H_
#define APP_COMPONENTS_PAGE_VIEW_PAGE_METRICS_H_

#include <utility>

namespace app {

// CSS pixels per millimetre at 96 dots per inch (96 / 25.4).
inline constexpr double kPxPerMm = 3.7795275590551185;

struct PageMetrics {
  double dpi = 96.0;
  double zoom = 100.0;  // percent
  double offset_x = 0;
  double offset_y = 0;
  double origin_x = 0;
  double origin_y = 0;
  bool operator==(const PageMetrics&) const = default;
};

// The page point in millimetres of the screen point (x, y):
// (p - origin - offset) / (dpi / 25.4 * zoom / 100) on each axis. Prints
// "relative_x: {}, relative_y: {}, page_x: {}, page_y: {},zoom:{}". A zero
// dpi or zoom gives infinite or undefined numbers; callers pass positive ones.
std::pair<double, double> screen_to_page_mm(const PageMetrics& metrics, double x, double y);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_PAGE_METRICS_H_
