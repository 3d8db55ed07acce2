// The box a page is shown in. Most real files give the page size once, in
// the document's default page area, and leave the pages without an Area of
// their own; a viewer sizes such a page by that default.
#ifndef OFD_DOCUMENT_PAGE_BOX_H_
#define OFD_DOCUMENT_PAGE_BOX_H_

#include <cstddef>
#include <optional>
#include <string_view>

#include "ofd/document/ofd_document.h"
#include "ofd/model/page.h"
#include "ofd/types/boundary.h"

namespace ofd {

// Returns the page's own PhysicalBox text, or the document's default page
// area's when the page's is blank and the document has one.
std::string_view page_box_text(const OfdDocument& document, const Page& page);

// Returns the box of page `index` without reading the page. A page not
// read yet holds no box of its own, so it gets the document's default page
// area (right for nearly every real file; a box in the page's part shows once
// the page is read). Absent past the last page and for a box text that is
// not four numbers.
std::optional<Boundary> known_page_box(const OfdDocument& document, std::size_t index);

}  // namespace ofd

#endif  // OFD_DOCUMENT_PAGE_BOX_H_
