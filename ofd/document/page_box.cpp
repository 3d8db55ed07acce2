/*
 * Chooses a page's box text, its own or the document's default, and parses it afresh on each call.
 */
#include "ofd/document/page_box.h"

namespace ofd {

// The view points into a string of `document` or `page`, so it is good only while that string
// lives unchanged.
std::string_view page_box_text(const OfdDocument& document, const Page& page) {
  const std::string& own = page.area.physical_box;
  const bool blank = own.find_first_not_of(" \t\r\n") == std::string::npos;
  const auto& area = document.document.common_data.page_area;
  if (blank && area.has_value()) return area->physical_box;
  return own;
}

std::optional<Boundary> known_page_box(const OfdDocument& document, std::size_t index) {
  if (index >= document.pages().size()) return std::nullopt;
  auto box = Boundary::parse(page_box_text(document, document.pages()[index]));
  if (!box) return std::nullopt;
  return *box;
}

}  // namespace ofd
