/*
 * Maps resize handles and pointer modes to labels and CSS cursors, and places the eight handles on
 * a box. A mode byte shares the numbering of the handle kinds, so cursor_for_mode can cast the low
 * values and pass them to handle_cursor. Everything here is computed from the arguments alone.
 */
#include "app/components/page_view/resize_handle.h"

namespace app {

std::string_view resize_handle_label(ResizeHandle handle) {
  static constexpr std::array<std::string_view, 11> kLabels = {
      "Top Left",    "Top Center",  "Top Right",     "Middle Left",  "Middle Right", "Bottom Left",
      "Bottom Center", "Bottom Right", "Rotate", "Drag", "None"};
  auto index = static_cast<std::size_t>(handle);
  // The labels stand in enum order, so the value is the index: 5 gives "Bottom Left". A value past
  // the table, such as 11, gives "None" instead of reading out of bounds.
  return index < kLabels.size() ? kLabels[index] : "None";
}

std::string_view handle_cursor(ResizeHandle handle) {
  switch (handle) {
    case ResizeHandle::kTopLeft:
    case ResizeHandle::kBottomRight:
      return "nw-resize";
    case ResizeHandle::kTopCenter:
    case ResizeHandle::kBottomCenter:
      return "ns-resize";
    case ResizeHandle::kTopRight:
    case ResizeHandle::kBottomLeft:
      return "ne-resize";
    case ResizeHandle::kMiddleLeft:
    case ResizeHandle::kMiddleRight:
      return "ew-resize";
    default:
      return "nwse-resize";
  }
}

std::string_view cursor_for_mode(std::uint8_t mode) {
  // Modes 0 to 7 are resize handles. Rotate (8) must not reach handle_cursor, whose default is
  // "nwse-resize"; it ends at "default" below.
  if (mode <= static_cast<std::uint8_t>(ResizeHandle::kBottomRight)) {
    return handle_cursor(static_cast<ResizeHandle>(mode));
  }
  if (mode == static_cast<std::uint8_t>(ResizeHandle::kDrag)) return "move";
  if (mode == kModePanning) return "grabbing";
  return "default";
}

std::array<HandlePoint, 8> handle_points(double x, double y, double width, double height,
                                         double scale, double offset_x, double offset_y) {
  // The offset is added unscaled: x 5, scale 2 and offset 10 give 20.
  double X = offset_x + x * scale;
  double Y = y * scale + offset_y;
  double W = width * scale;
  double H = height * scale;
  return {{{ResizeHandle::kTopLeft, X, Y},
           {ResizeHandle::kTopCenter, X + W * 0.5, Y},
           {ResizeHandle::kTopRight, X + W, Y},
           {ResizeHandle::kMiddleLeft, X, Y + H * 0.5},
           {ResizeHandle::kMiddleRight, X + W, Y + H * 0.5},
           {ResizeHandle::kBottomLeft, X, Y + H},
           {ResizeHandle::kBottomCenter, X + W * 0.5, Y + H},
           {ResizeHandle::kBottomRight, X + W, Y + H}}};
}

}  // namespace app
