/*
 * Reads the page first and parses its box second, so that either failure returns before any text
 * is extracted, and no half-filled result exists.
 */
#include "ofd/document/shown_page.h"

#include <utility>

#include "ofd/content_ops/page_ops.h"
#include "ofd/document/page_box.h"

namespace ofd {

Result<ShownPage> read_shown_page(const OfdDocument& document, std::size_t index) {
  OFD_ASSIGN_OR_RETURN(const Page* page, document.read_page(index));
  auto box = Boundary::parse(page_box_text(document, *page));
  if (!box) return std::unexpected(OfdError::custom(std::move(box.error())));
  return ShownPage{*box, extract_text(*page)};
}

}  // namespace ofd
