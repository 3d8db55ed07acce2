/*
 * State steps that several actions share: stamping a changed document and emptying both stores of
 * the selection.
 */
#include "app/actions/action_result.h"

#include <fmt/format.h>

#include "platform/uuid.h"

namespace app {

void mark_document_changed(DocState& doc) {
  // Drawings begun under the old stamp are dropped, and pages that failed under it may be tried
  // again.
  doc.doc_mod_stamp = platform::new_uuid_string();
  doc.modified = true;
  fmt::print("doc mod stamp:{}\n", doc.doc_mod_stamp);
  std::fflush(stdout);
}

void clear_selection_lists(const AppState& state) {
  state.ui_state.update([](UiState& s) {
    s.selected_object_ids.clear();
    s.selected_annotation_ids.clear();
  });
  state.selection_state.update([](SelectionState& s) { s.items.clear(); });
}

}  // namespace app
