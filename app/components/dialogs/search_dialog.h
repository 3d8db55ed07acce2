// The search panel: a query input that searches on every keystroke, the
// list of hits, and the buttons that step through them. It keeps only its
// query text; the hits and every action come from its host.
#ifndef APP_COMPONENTS_DIALOGS_SEARCH_DIALOG_H_
#define APP_COMPONENTS_DIALOGS_SEARCH_DIALOG_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/components/dialogs/page_text_search.h"
#include "ui/callback.h"
#include "ui/node.h"

namespace app {

struct SearchDialogProps {
  std::vector<SearchResult> results;
  ui::Callback<std::string> on_search;
  ui::Callback<> on_prev;
  ui::Callback<> on_next;
  ui::Callback<> on_close;
  std::size_t total_results = 0;
  std::size_t current_index = 0;
  std::optional<ui::Callback<std::size_t>> on_select;
  bool operator==(const SearchDialogProps&) const = default;
};

// A query of one common letter can hit thousands of times on a page; a row
// for each would make every keystroke rebuild thousands of rows. The list
// shows the block of kListedResults hits that holds the current one (the
// status still counts them all, and stepping moves from block to block).
inline constexpr std::size_t kListedResults = 100;

// The hits [begin, end) the list shows.
struct ListedRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const ListedRange&) const = default;
};
ListedRange listed_results(std::size_t count, std::size_t current_index);

// The panel ("search-overlay" around "search-dialog"). Its input starts
// with the UI state's search text; Enter steps to the next hit, Shift+Enter
// to the previous one, Escape closes; ArrowUp and ArrowDown choose through
// `on_select` when there is one.
ui::Node SearchDialog(const SearchDialogProps& props);

}  // namespace app

#endif  // APP_COMPONENTS_DIALOGS_SEARCH_DIALOG_H_
