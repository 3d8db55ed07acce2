/*
 * Maps key presses and wheel events on the page to document actions and state updates.
 * on_page_key_down carries the shortcuts out, while on_page_view_key_down only reports that there
 * is nothing to act on, and only when no document is open. Saving goes through a dialog that
 * yields a path, which is then handed to the save action. Failures of the dialog, undo and redo
 * are printed to stderr and change nothing else here.
 */
#include "app/components/page_view/page_keys.h"

#include <fmt/format.h>

#include <cstdio>
#include <span>

#include "app/actions/edit_actions.h"
#include "app/actions/notice_actions.h"
#include "app/components/file_filters.h"
#include "app/components/page_view/pointer_steps.h"
#include "platform/file_dialog.h"

namespace app {
namespace {

void save_with_dialog(const AppState& state) {
  if (!document_open(state)) {
    report_no_document(state);
    return;
  }
  // The title is copied out of the state, so no reference into it is held while the dialog is
  // open.
  std::string title = state.doc_state.with([](const DocState& d) { return d.summary.title; });
  auto dialog = platform::DesktopFileDialogProvider::create();
  // Empty data: the dialog only chooses the path; the package is written
  // by the save action.
  auto chosen = dialog->save_file(suggested_file_name(title), std::span<const std::uint8_t>(),
                                 ofd_file_filters());
  if (!chosen) {
    fmt::print(stderr, "Failed to save document: {}\n", chosen.error().display());
    return;
  }
  // The outer result tells whether the dialog worked, the inner one whether it gave a path. No
  // path means there is nothing to save and is not reported as an error.
  if (!*chosen) return;
  (void)save_document(state, (*chosen)->native());
}

}  // namespace

std::string suggested_file_name(const std::string& title) { return title + ".ofd"; }

void on_page_key_down(const AppState& state, const ui::Event& event) {
  if (event.data.editable) return;
  const std::string& key = event.data.key;
  bool ctrl = event.data.ctrl;
  if (ctrl && key == "s") {
    save_with_dialog(state);
  } else if (ctrl && key == "y") {
    if (auto done = redo(state); !done) fmt::print(stderr, "error redo: {}\n", done.error());
  } else if (ctrl && key == "z") {
    if (auto done = undo(state); !done) fmt::print(stderr, "error undo: {}\n", done.error());
  } else if (key == "Backspace" || key == "Delete") {
    // The deletion must come before the pointer's own list of selected items is emptied. That list
    // is emptied even if nothing was deleted.
    delete_selected_objects(state);
    state.selection_state.update([](SelectionState& s) { s.items.clear(); });
  }
}

void on_page_view_key_down(const AppState& state, const ui::Event& event) {
  if (event.data.editable || document_open(state)) return;
  const std::string& key = event.data.key;
  // This list must match the keys handled in on_page_key_down: a shortcut added there but not here
  // would get no notice when no document is open.
  const bool shortcut = (event.data.ctrl && (key == "s" || key == "y" || key == "z")) || key == "Backspace" ||
                        key == "Delete";
  if (shortcut) report_no_document(state);
}

void on_page_wheel(const AppState& state, const ui::Event& event) {
  if (!event.data.ctrl) return;
  double zoom = state.ui_state.with([](const UiState& ui) { return ui.zoom; });
  // When wheel_zoom returns no value the state is not updated at all, so nothing that watches it
  // is notified.
  if (auto next = wheel_zoom(zoom, event.data)) {
    state.ui_state.update([&](UiState& ui) { ui.zoom = *next; });
  }
}

}  // namespace app
