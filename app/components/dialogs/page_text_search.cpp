/*
 * Lowers the query once, then lowers each text object in turn and looks for the query in it with a
 * plain byte search. Matches are found at lowered offsets and mapped back to stored ones before
 * they are reported.
 */
#include "app/components/dialogs/page_text_search.h"

#include "app/components/dialogs/lowered_text.h"
#include "ofd/model/content_object.h"

namespace app {

std::vector<SearchResult> search_page_text(std::uint64_t page_index, const ofd::Page& page,
                                           std::string_view query) {
  std::vector<SearchResult> results;
  if (query.empty() || !page.content) return results;
  const std::string needle = lower_case(query);
  LoweredText haystack;  // its buffers serve every object of the page
  for (const ofd::Layer& layer : page.content->layers) {
    for (const ofd::ContentObject& object : layer.objects) {
      const auto* text_object = object.get_if<ofd::TextObject>();
      if (text_object == nullptr) continue;  // only text objects hold text
      const std::string stored = text_object->plain_text();
      haystack.assign(stored);
      std::size_t at = haystack.text().find(needle);
      // Leaves before the box is parsed, so objects without a match skip that work.
      if (at == std::string::npos) continue;
      // A box text that is not four numbers must not stop the search.
      const auto box = object.box();
      const ofd::Boundary boundary = box ? *box : ofd::Boundary{};
      while (at != std::string::npos) {
        // Both offsets count lowered bytes; only src may index the stored text.
        const std::size_t end = at + needle.size();
        const SourceRange src = haystack.source_range(at, end);
        results.push_back(SearchResult{object.id(), stored.substr(src.begin, src.end - src.begin), page_index,
                                       src.begin, query.size(), boundary, SelectionItemType::kText});
        // Resuming at the end of the match keeps results apart: "aa" in "aaaa" is found at 0 and
        // 2, not at 1.
        at = haystack.text().find(needle, end);
      }
    }
  }
  return results;
}

}  // namespace app
