// OpenedDocument: a package opened for a viewer, with what the viewer shows
// of it before it draws a page: title, author and each page's size. One
// call (open_document) gives all of it, so that a viewer's load asks the
// library once.
#ifndef OFD_DOCUMENT_OPENED_DOCUMENT_H_
#define OFD_DOCUMENT_OPENED_DOCUMENT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/document/ofd_document.h"
#include "ofd/types/boundary.h"

namespace ofd {

struct OpenedDocument {
  OfdDocument document;
  std::optional<std::string> title;   // OfdDocument::title()
  std::optional<std::string> author;  // OfdDocument::author()
  // One per page, in page order: known_page_box (page_box.h), read before
  // any page part is.
  std::vector<std::optional<Boundary>> page_boxes;
};

// Opens the package in `bytes` (open_package) and reads its title, author
// and page boxes. Fails as open_package does.
[[nodiscard]] Result<OpenedDocument> open_document(std::vector<std::uint8_t> bytes);

}  // namespace ofd

#endif  // OFD_DOCUMENT_OPENED_DOCUMENT_H_
