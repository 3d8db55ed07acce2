// SelectionOverlay: the layer over the page that shows the marquee while
// the user drags out a selection area and a frame for every selected item
// of the current page, moved by the drag in progress. Presses on a frame's
// handles start a resize or rotate drag that the interaction layer carries
// on; the frames themselves let presses through to the layer, which moves
// a selected item pressed there.
#ifndef APP_COMPONENTS_PAGE_VIEW_SELECTION_OVERLAY_H_
#define APP_COMPONENTS_PAGE_VIEW_SELECTION_OVERLAY_H_

#include <optional>
#include <vector>

#include "app/components/page_view/page_pointer.h"
#include "app/components/page_view/resize_handle.h"
#include "app/state/app_state.h"
#include "ofd/types/boundary.h"
#include "ui/event.h"
#include "ui/node.h"
#include "ui/signal.h"

namespace app {

struct SelectionOverlayProps {
  // The interaction layer's (dx, dy, dw, dh) in mm of the drag in progress.
  ui::Signal<ofd::Boundary> pending_delta;
  // The interaction layer's context menu, opened by a right-click on a handle.
  ui::Signal<std::optional<ContextMenuState>> context_menu;
  bool operator==(const SelectionOverlayProps&) const = default;
};

ui::Node SelectionOverlay(const SelectionOverlayProps& props);

// The items of `page_items` that the UI state's selection lists name
// (annotations by the annotation list, everything else by the object list),
// in page order.
std::vector<SelectionItem> selected_items(const std::vector<SelectionItem>& page_items,
                                          const UiState& ui);

// Starts a drag of `kind` at the event's client position: mode, pressed,
// pointer, release and previous positions, modifiers and button; the
// pending delta and the marquee are zeroed. Prints "handle_resize_start
// x:{},y:{},{}".
void handle_resize_start(const AppState& state, ResizeHandle kind, const ui::Event& event);

// The text of the overlay's style element: the pulse animation and the
// hover and pressed looks of the handles.
extern const char* const kSelectionOverlayStyle;

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_SELECTION_OVERLAY_H_
