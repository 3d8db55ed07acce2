// The selection frames: each selected item's box moved by the drag in
// progress and converted to page pixels, and the markup of a frame (tinted
// dashed rectangle with a pulsing outline, turned by the item's rotation)
// with, for everything but annotations, a rotate handle, its guide and eight
// resize handles. Only the handles take pointer events.
#ifndef APP_COMPONENTS_PAGE_VIEW_SELECTION_FRAMES_H_
#define APP_COMPONENTS_PAGE_VIEW_SELECTION_FRAMES_H_

#include <functional>
#include <string>
#include <vector>

#include "app/components/page_view/resize_handle.h"
#include "app/state/app_state.h"
#include "ofd/types/boundary.h"
#include "ui/event.h"
#include "ui/node.h"

namespace app {

struct SelectionFrame {
  SelectionItem item;
  double left = 0, top = 0, width = 0, height = 0;  // px after the frame scale
  double center_x = 0, center_y = 0;
  double base_left = 0, base_top = 0, base_width = 0, base_height = 0;  // px before it
  bool operator==(const SelectionFrame&) const = default;
};

// One frame per item, in order: box = boundary + delta (mm, field by field),
// base = box * 96 / 25.4, frame = base * scale.
std::vector<SelectionFrame> build_selection_frames(const std::vector<SelectionItem>& items,
                                                   const ofd::Boundary& delta, double scale);

// "SelectionItem { id: \"3\", type_: Text, boundary: Boundary { ... }, ... }".
std::string selection_item_debug_text(const SelectionItem& item);

// What the handles of a frame call.
struct HandleInput {
  // A primary press on a handle: its kind, the frame's item and the event.
  std::function<void(ResizeHandle, const SelectionItem&, const ui::Event&)> press;
  // A right-click on a handle: the frame's item and the event.
  std::function<void(const SelectionItem&, const ui::Event&)> context_menu;
};

// The frame elements in list order, each followed by its handle group
// unless the item is an annotation. `active` gives the frames their cursor.
// Frames take no pointer events: presses inside them reach the layer below.
std::vector<ui::Node> selection_frame_nodes(const std::vector<SelectionFrame>& frames,
                                            ResizeHandle active, const HandleInput& input);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_SELECTION_FRAMES_H_
