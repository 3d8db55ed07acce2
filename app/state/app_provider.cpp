#include "app/state/app_provider.h"

#include "app/state/app_state.h"
#include "ui/hooks.h"

namespace app {

bool AppProviderProps::operator==(const AppProviderProps& other) const {
  return &children.vnode() == &other.children.vnode();
}

ui::Node AppProvider(const AppProviderProps& props) {
  // The hooks run in the order of the record's fields; each returns the same
  // signal on every later render.
  auto doc = ui::use_signal_with<DocState>([] { return initial_doc_state(); });
  auto ui_state = ui::use_signal(UiState{});
  auto history = ui::use_signal(HistoryState{});
  auto selection = ui::use_signal(SelectionState{});
  auto pointer = ui::use_signal(PointerState{});
  ui::provide_context(AppState{doc, ui_state, history, selection, pointer});
  return props.children;
}

}  // namespace app
