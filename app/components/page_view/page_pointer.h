// The page's mouse handling: a press inside a selected item's frame moves
// the selection (Ctrl takes the item out of it), elsewhere it selects the
// item under the pointer (Ctrl toggles it) or starts a marquee over empty
// page area; a move with the primary button held grows the marquee or
// carries on the drag that the press or a handle of the selection overlay
// started, and the release commits the drag as a move/resize of the
// selection and selects what the marquee enclosed.
#ifndef APP_COMPONENTS_PAGE_VIEW_PAGE_POINTER_H_
#define APP_COMPONENTS_PAGE_VIEW_PAGE_POINTER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/components/page_view/page_metrics.h"
#include "app/state/app_state.h"
#include "ofd/types/boundary.h"
#include "ui/event.h"
#include "ui/protocol/policy.h"
#include "ui/signal.h"

namespace app {

// Where a right-click opened the context menu: the item, the window (CSS
// viewport) pixels of the click and the layer's page.
struct ContextMenuState {
  std::string target_id;
  double x = 0;
  double y = 0;
  std::uint64_t page_index = 0;
  bool operator==(const ContextMenuState&) const = default;
};

// What the handlers of one page's interaction layer work on.
struct PagePointer {
  AppState state;
  PageMetrics metrics;
  // The interaction layer's copy of the drag delta that the overlay draws.
  ui::Signal<ofd::Boundary> pending_delta;
};

void on_page_mouse_down(const PagePointer& page, const std::vector<SelectionItem>& items,
                        const ui::Event& event);
void on_page_mouse_move(const PagePointer& page, const ui::Event& event);
void on_page_mouse_up(const PagePointer& page, const std::vector<SelectionItem>& items);
// The context menu's state for a right-click at the event's layer position,
// or absent when no item is there.
std::optional<ContextMenuState> context_menu_at(const PagePointer& page,
                                                const std::vector<SelectionItem>& items,
                                                std::uint64_t page_index, const ui::Event& event);

// Selects the item through the selection action of its kind (annotation or
// object), added to the selection when `additive`.
void select_page_item(const AppState& state, const SelectionItem& item, bool additive);
// Flips the item's membership in the pointer's selection and adds it to the
// selected objects or annotations.
void toggle_page_item(const AppState& state, const SelectionItem& item);

// Whether a drag is still open (pressed, or a marquee running): a release
// outside the page must still end it.
bool pointer_drag_open(const AppState& state);

// The page's prevent/stop decisions, made in the page before C++ sees the
// event: a pan press (middle, or Shift with the primary button) and a
// secondary press prevent the default action, the secondary one also stops
// there; a move without the primary button held is stopped and prevented.
ui::Policy page_mouse_down_policy();
ui::Policy page_mouse_move_policy();

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_PAGE_POINTER_H_
