// The selection actions: keep the UI state's id lists and the editor's
// selection in step.
#ifndef APP_ACTIONS_SELECTION_ACTIONS_H_
#define APP_ACTIONS_SELECTION_ACTIONS_H_

#include <string>

#include "app/state/app_state.h"

namespace app {

// Additive: removes every entry equal to `id` when the list holds it, else
// appends it. Not additive: the list becomes exactly [id]. The editor (when
// there is one) gets a copy of the whole list.
void select_object(const AppState& state, const std::string& id, bool additive);
// The same on the annotation list.
void select_annotation(const AppState& state, const std::string& id, bool additive);
// Empties both lists and the editor's selection.
void clear_selection(const AppState& state);

}  // namespace app

#endif  // APP_ACTIONS_SELECTION_ACTIONS_H_
