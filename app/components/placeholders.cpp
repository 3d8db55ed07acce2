#include "app/components/placeholders.h"

#include "app/state/app_state.h"
#include "ui/hooks.h"

namespace app {

ui::Node AnnotationPanel() {
  auto& state = ui::use_context<AppState>();
  bool open = state.ui_state.with([](const UiState& s) { return s.annotation_panel_open; });
  return ui::h("div").cls(open ? "annotation-panel-container"
                               : "annotation-panel-container hidden");
}

ui::Node CommonDialog() { return ui::none(); }

}  // namespace app
