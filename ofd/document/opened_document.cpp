/*
 * Opens a package and copies out its title, author and page boxes while the pages are still
 * unread; a failed open goes straight back to the caller.
 */
#include "ofd/document/opened_document.h"

#include <utility>

#include "ofd/document/open_package.h"
#include "ofd/document/page_box.h"

namespace ofd {

Result<OpenedDocument> open_document(std::vector<std::uint8_t> bytes) {
  OFD_ASSIGN_OR_RETURN(OfdDocument document, open_package(std::move(bytes)));
  OpenedDocument opened;
  opened.document = std::move(document);
  opened.title = opened.document.title();
  opened.author = opened.document.author();
  const std::size_t count = opened.document.page_count();
  opened.page_boxes.reserve(count);
  // A page without a parseable box still takes its slot, as nullopt, so page_boxes[i] stays page
  // i's.
  for (std::size_t i = 0; i < count; ++i) {
    opened.page_boxes.push_back(known_page_box(opened.document, i));
  }
  return opened;
}

}  // namespace ofd
