// The hint line the drawing canvas shows under the page: what the current
// tool expects next, from the number of points placed so far.
#ifndef APP_COMPONENTS_DRAWING_DRAWING_HINT_H_
#define APP_COMPONENTS_DRAWING_DRAWING_HINT_H_

#include <cstddef>
#include <string>

#include "app/state/draw_tool.h"

namespace app {

// Returns the hint for `tool` with `points` placed, `is_drawing` telling
// whether a press or drag is under way.
std::string drawing_hint(DrawTool tool, std::size_t points, bool is_drawing);

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_DRAWING_HINT_H_
