/*
 * Keeps an ordered page list, an identifier-to-position map and a current index consistent while
 * pages come and go. Positions shift when a page leaves the list, so removal also rewrites the map
 * and the index.
 */
#include "ofd/content_ops/page_collection.h"

#include <string>

namespace ofd {

void push_page(PageRefs& pages, Page page) {
  const std::size_t position = pages.loaded_pages.size();
  pages.page_positions[page.id] = position;
  pages.loaded_pages.push_back(std::move(page));
  if (!pages.current_index) pages.current_index = position;
}

std::optional<Page> remove_page_by_id(PageRefs& pages, std::string_view page_id) {
  const auto it = pages.page_positions.find(std::string(page_id));
  if (it == pages.page_positions.end()) return std::nullopt;
  const std::size_t i = it->second;
  pages.page_positions.erase(it);
  auto& list = pages.loaded_pages;
  if (i >= list.size()) return std::nullopt;  // a stale key: nothing to take out
  Page removed = std::move(list[i]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  for (auto& [id, position] : pages.page_positions) {
    // Pages behind the gap moved down by one: taking a out of a, b, c leaves b at 0 and c at 1.
    if (position > i) --position;
  }
  auto& current = pages.current_index;
  if (current) {
    if (*current == i) {
      // Losing the current page makes the first remaining page current, not a neighbour.
      current = list.empty() ? std::nullopt : std::optional<std::size_t>(0);
    } else if (*current > i) {
      --*current;
    }
  }
  return removed;
}

}  // namespace ofd
