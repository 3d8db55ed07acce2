// PathCanvas: the transparent drawing surface laid over the current page
// while a drawing tool is chosen. The user draws one shape at a time with
// the pointer (and Enter / Escape); the canvas previews the shape in
// progress, keeps the shapes finished since it was mounted on screen, shows
// a hint line and the last point's coordinates, and hands every finished
// shape to `on_complete`. Its SVG layers use the page size in millimetres as
// view box, so one unit is one millimetre.
//
// The tool is the UI state's current tool; the stroke and fill colours and
// the width follow the UI state's drawing style from the first update on
// (the properties only give the values until then).
#ifndef APP_COMPONENTS_DRAWING_PATH_CANVAS_H_
#define APP_COMPONENTS_DRAWING_PATH_CANVAS_H_

#include <optional>
#include <string>

#include "app/components/drawing/path_data.h"
#include "app/state/draw_tool.h"
#include "ui/callback.h"
#include "ui/node.h"

namespace app {

struct PathCanvasProps {
  std::string stroke_color = "#FF0000";
  std::optional<std::string> fill_color;
  ui::Callback<PathData> on_complete;  // every finished shape, once
  double width = 800;                  // page width, millimetres
  double height = 600;                 // page height, millimetres
  double stroke_width = 0.5;
  double grid_size = 10;               // millimetres
  bool active = true;                  // pointer input is taken only while set
  bool show_grid = false;              // draw the grid and snap to it
  DrawTool tool = DrawTool::kNone;     // only compared: the canvas follows the UI state

  bool operator==(const PathCanvasProps&) const = default;
};

ui::Node PathCanvas(const PathCanvasProps& props);

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_PATH_CANVAS_H_
