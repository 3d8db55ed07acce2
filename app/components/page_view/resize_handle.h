// ResizeHandle: the handles of a selection frame (eight resize handles, the
// rotate handle, the frame itself for a move) and where they sit on a box.
// The pointer state's `mode` holds these values while one is dragged.
#ifndef APP_COMPONENTS_PAGE_VIEW_RESIZE_HANDLE_H_
#define APP_COMPONENTS_PAGE_VIEW_RESIZE_HANDLE_H_

#include <array>
#include <cstdint>
#include <string_view>

namespace app {

enum class ResizeHandle : std::uint8_t {
  kTopLeft = 0,
  kTopCenter = 1,
  kTopRight = 2,
  kMiddleLeft = 3,
  kMiddleRight = 4,
  kBottomLeft = 5,
  kBottomCenter = 6,
  kBottomRight = 7,
  kRoate = 8,  // the rotate handle; the name is the one the logs have always used
  kDrag = 9,
  kNone = 10,
};

// Pointer modes above the handle kinds.
inline constexpr std::uint8_t kModeIdle = 11;
inline constexpr std::uint8_t kModePanning = 19;
inline constexpr std::uint8_t kModeRightPress = 24;

// "Top Left" ... "Bottom Right", "Rotate", "Drag", "None".
std::string_view resize_handle_label(ResizeHandle handle);

// The CSS cursor of a resize handle: "nw-resize" (TopLeft, BottomRight),
// "ns-resize" (TopCenter, BottomCenter), "ne-resize" (TopRight,
// BottomLeft), "ew-resize" (MiddleLeft, MiddleRight), else "nwse-resize".
std::string_view handle_cursor(ResizeHandle handle);

// The CSS cursor of a pointer mode: the resize cursors above, "move" for
// Drag, "grabbing" while panning, "default" for everything else.
std::string_view cursor_for_mode(std::uint8_t mode);

struct HandlePoint {
  ResizeHandle handle;
  double x;
  double y;
};

// The eight resize handles of the box (x, y, width, height in px), TopLeft
// to BottomRight: X = offset_x + x * scale, Y = y * scale + offset_y,
// W = width * scale, H = height * scale; corners and edge midpoints.
std::array<HandlePoint, 8> handle_points(double x, double y, double width, double height,
                                         double scale, double offset_x, double offset_y);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_RESIZE_HANDLE_H_
