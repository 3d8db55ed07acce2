// Point: a position on a page in millimetres, the unit every drawing tool
// and page-view conversion works in.
#ifndef APP_COMPONENTS_DRAWING_POINT_H_
#define APP_COMPONENTS_DRAWING_POINT_H_

#include <string>

namespace app {

struct Point {
  double x = 0;
  double y = 0;

  // "Point { x: 1.5, y: 2.0 }" for log lines.
  std::string debug_string() const;

  bool operator==(const Point&) const = default;
};

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_POINT_H_
