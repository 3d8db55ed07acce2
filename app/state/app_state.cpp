/*
 * Supplies the starting state records and the few operations on them. DocState is the one record
 * whose start value is made at run time, since its stamp is new on each call.
 */
#include "app/state/app_state.h"

#include <algorithm>
#include <array>

#include "platform/uuid.h"

namespace app {

std::string_view selection_item_type_name(SelectionItemType type) {
  // Indexed by the enumerator's value, so the order must follow SelectionItemType: kTextBox is 15
  // and picks "TextBox".
  static constexpr std::array<std::string_view, 18> kNames = {
      "Text",  "Image",  "Path",      "Annotation", "Layer",     "Page",
      "Stamp", "Freehand", "Rectangle", "Circle",   "Line",      "Arrow",
      "Highlight", "Underline", "Strikeout", "TextBox", "Composite", "Unknown"};
  return kNames[static_cast<std::size_t>(type)];
}

void SelectionState::toggle_item(SelectionItem item) {
  // Matches by id alone; a differing boundary or page does not matter.
  auto it = std::find_if(items.begin(), items.end(),
                         [&](const SelectionItem& s) { return s.id == item.id; });
  if (it != items.end()) {
    items.erase(it);
  } else {
    // New items go last, so the list keeps the order of picking.
    items.push_back(std::move(item));
  }
}

DocState initial_doc_state() {
  DocState state;
  state.doc_mod_stamp = platform::new_uuid_string();
  return state;
}

AppState AppState::create_standalone() {
  return AppState{ui::Signal<DocState>::standalone(initial_doc_state()),
                  ui::Signal<UiState>::standalone(UiState{}),
                  ui::Signal<HistoryState>::standalone(HistoryState{}),
                  ui::Signal<SelectionState>::standalone(SelectionState{}),
                  ui::Signal<PointerState>::standalone(PointerState{})};
}

}  // namespace app
