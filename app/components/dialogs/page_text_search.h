// The text search of one page: every occurrence of a query in the text
// objects of a page, found without regard to letter case.
#ifndef APP_COMPONENTS_DIALOGS_PAGE_TEXT_SEARCH_H_
#define APP_COMPONENTS_DIALOGS_PAGE_TEXT_SEARCH_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.h"
#include "ofd/model/page.h"
#include "ofd/types/boundary.h"

namespace app {

// One occurrence of the query.
struct SearchResult {
  std::string id;               // the content object holding it
  std::string text;             // the matched characters as stored (not lower-cased)
  std::uint64_t page_index = 0; // as given to search_page_text
  std::uint64_t position = 0;   // UTF-8 byte offset of the match in the object's text
  std::uint64_t length = 0;     // UTF-8 byte length of the query as typed
  ofd::Boundary boundary;       // the object's box; 0 0 0 0 when its box text is malformed
  SelectionItemType kind = SelectionItemType::kText;  // only text objects hold text
  bool operator==(const SearchResult&) const = default;
};

// The occurrences of `query` in the text objects of `page`, objects in page
// order (layer by layer, the top-level objects of each) and occurrences
// left to right; occurrences do not overlap. Text and query are compared in
// their full Unicode lower-case forms. An empty query finds nothing.
std::vector<SearchResult> search_page_text(std::uint64_t page_index, const ofd::Page& page,
                                           std::string_view query);

}  // namespace app

#endif  // APP_COMPONENTS_DIALOGS_PAGE_TEXT_SEARCH_H_
