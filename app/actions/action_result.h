// What the actions return, and the steps several of them share.
#ifndef APP_ACTIONS_ACTION_RESULT_H_
#define APP_ACTIONS_ACTION_RESULT_H_

#include <expected>
#include <string>

#include "app/state/app_state.h"

namespace app {

// Success, or the failure text the caller may show or drop.
using ActionResult = std::expected<void, std::string>;

// Stores a new random stamp and sets `modified`, inside a write of the
// document state; prints "doc mod stamp:{}" with the stamp.
void mark_document_changed(DocState& doc);

// Empties the selection id lists of the UI state and the pointer-picked
// items: object ids repeat from page to page, so a kept selection would
// mark the wrong objects.
void clear_selection_lists(const AppState& state);

}  // namespace app

#endif  // APP_ACTIONS_ACTION_RESULT_H_
