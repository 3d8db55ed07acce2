// ContextMenu: the small menu a right-click on an object or annotation
// opens. It offers nine annotation tools and a row of colour swatches;
// choosing a tool makes it the current drawing tool on the "review" tab, so
// the next shape drawn becomes an annotation. Three tools first ask for a
// note or a link in a panel inside the menu.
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
  double x = 0;  // where the menu's corner goes, page-layer px
  double y = 0;
  std::string target_id;
  std::uint64_t page_index = 0;
  std::optional<ofd::Boundary> area;
  ui::Callback<> on_close;
  bool operator==(const ContextMenuProps&) const = default;
};

ui::Node ContextMenu(const ContextMenuProps& props);

// Makes the request's tool current on the "review" tab and keeps the
// request (note and link) for the annotation drawn next, in one write.
void apply_annotation_note(const AppState& state, AnnotationNote request);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_CONTEXT_MENU_H_
