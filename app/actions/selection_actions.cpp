/*
 * Changes the id lists in the UI state first, then passes the outcome to the editor so that both
 * hold the same selection. Each action finishes its state update before it takes the editor's
 * mutex, so the lock is not held inside the update callback. With no document open, only the lists
 * change.
 */
#include "app/actions/selection_actions.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "app/actions/internal/engine.h"

namespace app {
namespace {

// From [a, b], an additive b gives [a] and an additive c gives [a, b, c]; a non-additive b gives
// [b], even when b was already selected.
void toggle(std::vector<std::string>& list, const std::string& id, bool additive) {
  if (!additive) {
    list = {id};
  } else if (std::find(list.begin(), list.end(), id) != list.end()) {
    std::erase(list, id);
  } else {
    list.push_back(id);
  }
}

// Returns its own shared handle, which keeps the editor alive for the caller even if the document
// state lets go of it meanwhile.
EditorHandle editor_of(const AppState& state) {
  return state.doc_state.with([](const DocState& d) { return d.editor; });
}

}  // namespace

void select_object(const AppState& state, const std::string& id, bool additive) {
  std::vector<std::string> list;
  state.ui_state.update([&](UiState& s) {
    toggle(s.selected_object_ids, id, additive);
    // Copied inside the update, so the editor receives the list exactly as this change left it.
    list = s.selected_object_ids;
  });
  if (EditorHandle editor = editor_of(state)) {
    std::lock_guard lock(editor->mutex);
    internal::editor_set_selected_objects(*editor->editor, std::move(list));
  }
}

void select_annotation(const AppState& state, const std::string& id, bool additive) {
  std::vector<std::string> list;
  state.ui_state.update([&](UiState& s) {
    toggle(s.selected_annotation_ids, id, additive);
    list = s.selected_annotation_ids;
  });
  if (EditorHandle editor = editor_of(state)) {
    std::lock_guard lock(editor->mutex);
    internal::editor_set_selected_annotations(*editor->editor, std::move(list));
  }
}

void clear_selection(const AppState& state) {
  state.ui_state.update([](UiState& s) {
    s.selected_object_ids.clear();
    s.selected_annotation_ids.clear();
  });
  if (EditorHandle editor = editor_of(state)) {
    std::lock_guard lock(editor->mutex);
    internal::editor_clear_selection(*editor->editor);
  }
}

}  // namespace app
