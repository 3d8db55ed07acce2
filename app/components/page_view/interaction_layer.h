// InteractionLayer: the transparent layer over the current page that turns
// pointer, wheel and keyboard input into selections and edits. It mounts
// the selection overlay, the context menu of a right-clicked item, the text
// entry box and, while a tool is chosen, the drawing canvas.
#ifndef APP_COMPONENTS_PAGE_VIEW_INTERACTION_LAYER_H_
#define APP_COMPONENTS_PAGE_VIEW_INTERACTION_LAYER_H_

#include <cstdint>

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
  bool operator==(const InteractionLayerProps&) const = default;
};

ui::Node InteractionLayer(const InteractionLayerProps& props);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_INTERACTION_LAYER_H_
