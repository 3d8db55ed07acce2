/*
 * Implements the ribbon's commands as checks around the shared edit and view actions. Each one
 * reads the state at the moment of the click, not as it was when the button was rendered.
 */
#include "app/components/toolbar/toolbar_commands.h"

#include <cstdint>
#include <utility>

#include "app/actions/edit_actions.h"
#include "app/actions/notice_actions.h"
#include "app/actions/view_actions.h"

namespace app {
namespace {

// (current page, page count) as they are now.
std::pair<std::uint64_t, std::uint64_t> page_position(const AppState& state) {
  return state.doc_state.with([](const DocState& d) {
    return std::pair{d.current_page, d.page_count};
  });
}

}  // namespace

void toggle_tool(const AppState& state, DrawTool tool) {
  bool chosen = false;
  state.ui_state.update([tool, &chosen](UiState& s) {
    // Picking the active tool again clears it, and that gives no notice.
    if (s.current_tool == tool) {
      s.current_tool.reset();
    } else {
      s.current_tool = tool;
      chosen = true;
    }
  });
  // The tool stays chosen without a document; the notice is simply added, once the update is over.
  if (chosen && !document_open(state)) report_no_document(state);
}

void open_print_dialog(const AppState& state) {
  if (!document_open(state)) {
    report_no_document(state);
    return;
  }
  state.ui_state.update([](UiState& s) { s.print_dialog_open = true; });
}

void toggle_find(const AppState& state) {
  bool open = state.ui_state.with([](const UiState& s) { return s.search_dialog_open; });
  // Only opening needs a document, so a dialog that is already open can still be closed without
  // one.
  if (!open && !document_open(state)) {
    report_no_document(state);
    return;
  }
  toggle_search_dialog(state);
}

void toggle_thumbnail_sidebar(const AppState& state) {
  toggle_sidebar(state);
  if (!document_open(state)) report_no_document(state);
}

void go_to_previous_page(const AppState& state) {
  auto [current, count] = page_position(state);
  // The page numbers are unsigned, so subtracting from page 0 would wrap around.
  if (current > 0) (void)go_to_page(state, current - 1);
}

void go_to_next_page(const AppState& state) {
  auto [current, count] = page_position(state);
  // Adding on the left avoids count - 1, which would wrap for a count of 0. With 3 pages, page 2
  // is the last: 3 < 3 fails and nothing happens.
  if (current + 1 < count) (void)go_to_page(state, current + 1);
}

void delete_current_page(const AppState& state) {
  auto [current, count] = page_position(state);
  // The only remaining page is kept.
  if (count > 1) (void)delete_page(state, current);
}

}  // namespace app
