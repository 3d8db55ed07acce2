#include "app/components/placeholders.h"

#include "app/state/app_state.h"
#include "ui/hooks.h"

namespace app {

ui::Node Toolbar() { return ui::h("div").cls("top-toolbar"); }

ui::Node Sidebar() {
  auto& state = ui::use_context<AppState>();
  bool visible = state.ui_state.with([](const UiState& s) { return s.sidebar_visible; });
  bool has_pages = state.doc_state.with([](const DocState& d) { return !d.pages.empty(); });
  return ui::h("div").cls(visible && has_pages ? "sidebar-container"
                                               : "sidebar-container hidden");
}

ui::Node PageViewer(const PageViewerProps&) { return ui::h("div").cls("page-viewer"); }

ui::Node AnnotationPanel() {
  auto& state = ui::use_context<AppState>();
  bool open = state.ui_state.with([](const UiState& s) { return s.annotation_panel_open; });
  return ui::h("div").cls(open ? "annotation-panel-container"
                               : "annotation-panel-container hidden");
}

ui::Node StatusBar() { return ui::h("div").cls("status-bar-wrapper"); }

}  // namespace app
