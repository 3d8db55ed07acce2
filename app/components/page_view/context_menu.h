// ContextMenu: the small menu a right-click on an object or annotation
// opens. It offers nine annotation tools and a row of colour swatches;
// choosing a tool makes it the current drawing tool on the "review" tab, so
// the next shape drawn becomes an annotation. Three tools first ask for a
// note or a link in a panel inside the menu. The menu takes the keyboard
// focus; Escape, "关闭" and a click beside it close it.
#ifndef APP_COMPONENTS_PAGE_VIEW_CONTEXT_MENU_H_
#define APP_COMPONENTS_PAGE_VIEW_CONTEXT_MENU_H_

#include <cstdint>
#include <optional>
#include <string>

#include "app/state/app_state.h"
#include "ofd/types/boundary.h"
#include "ui/callback.h"
#include "ui/node.h"

namespace app {

struct ContextMenuProps {
  // Where the menu's corner goes, window (CSS viewport) px; the menu is
  // moved back inside the window where it would cross its edge.
  double x = 0;
  double y = 0;
  std::string target_id;
  std::uint64_t page_index = 0;
  std::optional<ofd::Boundary> area;
  ui::Callback<> on_close;
  bool operator==(const ContextMenuProps&) const = default;
};

ui::Node ContextMenu(const ContextMenuProps& props);

// What a choice in the menu asks for: the tool, the note typed for it ("链接"
// for a link) and the link address.
struct AnnotationRequest {
  std::string text;
  DrawTool tool = DrawTool::kNone;
  std::optional<std::string> link;
  bool operator==(const AnnotationRequest&) const = default;
};

// Makes the request's tool current on the "review" tab, in one write. A
// request with a note or a link keeps them as the UI state's annotation
// note for the next annotation drawn with that tool; a plain choice drops
// an earlier note.
void apply_annotation_request(const AppState& state, AnnotationRequest request);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_CONTEXT_MENU_H_
