// What the ribbon's items do when clicked, beyond calling one action: the
// tool toggle, the page steps of the home tab, and the items that show the
// document. Each reads the state at the moment of the click, not at the
// ribbon's last render. An item that needs a document, clicked while none
// is open, puts up the notice headed "no_document".
#ifndef APP_COMPONENTS_TOOLBAR_TOOLBAR_COMMANDS_H_
#define APP_COMPONENTS_TOOLBAR_TOOLBAR_COMMANDS_H_

#include "app/state/app_state.h"
#include "app/state/draw_tool.h"

namespace app {

// Makes `tool` the current tool, or leaves no tool when it already was
// (one write of the UI state). A tool chosen with no document open stays
// chosen for the next document; the notice says why it draws nothing now.
void toggle_tool(const AppState& state, DrawTool tool);

// Opens the print dialog; with no document, nothing to print: the notice
// instead.
void open_print_dialog(const AppState& state);

// Shows or hides the search dialog; with no document, nothing to search:
// the notice instead of showing it (an open one still closes).
void toggle_find(const AppState& state);

// Shows or hides the thumbnail sidebar; with no document it has nothing to
// show, and the notice says so (the choice still holds for the next one).
void toggle_thumbnail_sidebar(const AppState& state);

// Goes to the page before the current one; nothing on the first page.
void go_to_previous_page(const AppState& state);

// Goes to the page after the current one; nothing on the last page or
// without pages.
void go_to_next_page(const AppState& state);

// Deletes the current page while the document has more than one page, so
// the last page cannot be deleted from the ribbon.
void delete_current_page(const AppState& state);

}  // namespace app

#endif  // APP_COMPONENTS_TOOLBAR_TOOLBAR_COMMANDS_H_
