/*
 * Delegates to Boundary's own parser and printer, wrapping a parse failure in an OfdError
 * conversion error.
 */
#include "ofd/model/box_access.h"

namespace ofd {

Result<Boundary> parse_box_text(std::string_view text) {
  auto box = Boundary::from_str(text);
  if (!box) return std::unexpected(OfdError::conversion(std::move(box).error()));
  return *box;
}

std::string box_text(const Boundary& box) { return box.to_string(); }

}  // namespace ofd
