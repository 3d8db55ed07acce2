// The pages an opened document holds in memory: the page records loaded
// from the document root's page references, the map from each page's
// in-memory identifier to its position, and the current page. They live in
// the document root record (PageRefs::loaded_pages, page_positions,
// current_index); these operations keep the three in step.
#ifndef OFD_CONTENT_OPS_PAGE_COLLECTION_H_
#define OFD_CONTENT_OPS_PAGE_COLLECTION_H_

#include <optional>
#include <string_view>

#include "ofd/model/document.h"
#include "ofd/model/page.h"

namespace ofd {

// Appends the page, maps its identifier to its position (an existing key is
// overwritten) and makes it the current page when there is none.
void push_page(PageRefs& pages, Page page);

// Removes the page with that identifier and returns it, keeping the map and
// the current page in step; none (and no change) when no page has it.
std::optional<Page> remove_page_by_id(PageRefs& pages, std::string_view page_id);

}  // namespace ofd

#endif  // OFD_CONTENT_OPS_PAGE_COLLECTION_H_
