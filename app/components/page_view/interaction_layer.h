// InteractionLayer: the transparent layer over the current page that turns
// pointer, wheel and keyboard input into selections and edits. It mounts
// the selection overlay, the text entry box and, while a tool is chosen,
// the drawing canvas; a right-click on an item opens the page viewer's
// context menu.
#ifndef APP_COMPONENTS_PAGE_VIEW_INTERACTION_LAYER_H_
#define APP_COMPONENTS_PAGE_VIEW_INTERACTION_LAYER_H_

#include <cstdint>
#include <optional>

#include "app/components/page_view/page_pointer.h"
#include "ofd/types/boundary.h"
#include "ui/node.h"
#include "ui/signal.h"

namespace app {

struct InteractionLayerProps {
  std::uint64_t page_index = 0;
  // The (dx, dy, dw, dh) in mm of the move or resize in progress, drawn by
  // the selection overlay. The page viewer owns it so that a release it
  // sees outside the page can reset it too.
  ui::Signal<ofd::Boundary> pending_delta;
  // The context menu the page viewer shows over the window; the layer opens
  // it on a right-click and closes it when it goes (another page, no
  // document), as the menu belongs to this page.
  ui::Signal<std::optional<ContextMenuState>> context_menu;
  bool operator==(const InteractionLayerProps&) const = default;
};

ui::Node InteractionLayer(const InteractionLayerProps& props);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_INTERACTION_LAYER_H_
