// The page's keyboard shortcuts and Ctrl+wheel zoom: Ctrl+S saves through
// the native save dialog, Ctrl+Z and Ctrl+Y undo and redo, Delete and
// Backspace delete the selection. Keys typed into a text field (the text
// box, the context menu's note and link fields) belong to that field.
#ifndef APP_COMPONENTS_PAGE_VIEW_PAGE_KEYS_H_
#define APP_COMPONENTS_PAGE_VIEW_PAGE_KEYS_H_

#include <string>

#include "app/state/app_state.h"
#include "ui/event.h"

namespace app {

void on_page_key_down(const AppState& state, const ui::Event& event);

// The same shortcuts pressed in the page view while no document is open
// (the page, which holds them, is not there): each puts up the notice
// headed "no_document". Other keys, and every key while a document is open,
// are left alone.
void on_page_view_key_down(const AppState& state, const ui::Event& event);

// Ctrl+wheel: the UI state's zoom scaled by the wheel step (wheel_zoom).
// Without Ctrl nothing changes.
void on_page_wheel(const AppState& state, const ui::Event& event);

// The save dialog's suggested name: the title followed by ".ofd".
std::string suggested_file_name(const std::string& title);

}  // namespace app

#endif  // APP_COMPONENTS_PAGE_VIEW_PAGE_KEYS_H_
