// ShownPage: what a viewer shows of a page besides its drawing, its box and
// its plain text, read in one call.
#ifndef OFD_DOCUMENT_SHOWN_PAGE_H_
#define OFD_DOCUMENT_SHOWN_PAGE_H_

#include <cstddef>
#include <string>

#include "ofd/base/result.h"
#include "ofd/document/ofd_document.h"
#include "ofd/types/boundary.h"

namespace ofd {

struct ShownPage {
  Boundary box;      // page_box_text (page_box.h), parsed
  std::string text;  // extract_text (content_ops/page_ops.h)
};

// Reads page `index` (OfdDocument::read_page) and returns its box and text.
// Fails with read_page's error, or with the box's parse error as a custom
// error (its display() is the parse message alone) for a box text that is
// not four numbers.
[[nodiscard]] Result<ShownPage> read_shown_page(const OfdDocument& document, std::size_t index);

}  // namespace ofd

#endif  // OFD_DOCUMENT_SHOWN_PAGE_H_
