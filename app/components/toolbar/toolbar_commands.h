// What the ribbon's items do when clicked, beyond calling one action: the
// tool toggle and the page steps of the home tab. Each reads the state at
// the moment of the click, not at the ribbon's last render.
#ifndef APP_COMPONENTS_TOOLBAR_TOOLBAR_COMMANDS_H_
#define APP_COMPONENTS_TOOLBAR_TOOLBAR_COMMANDS_H_

#include "app/state/app_state.h"
#include "app/state/draw_tool.h"

namespace app {

// Makes `tool` the current tool, or leaves no tool when it already was
// (one write of the UI state).
void toggle_tool(const AppState& state, DrawTool tool);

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
