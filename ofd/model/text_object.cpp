/*
 * Converts a text object's box from and to its stored text on each call, and joins run texts in
 * stored order.
 */
#include "ofd/model/text_object.h"

#include "ofd/model/box_access.h"

namespace ofd {

Result<Boundary> TextObject::box() const { return parse_box_text(boundary); }

void TextObject::set_boundary(const Boundary& b) { boundary = box_text(b); }

std::string TextObject::plain_text() const { return concat_text_codes(text_codes); }

// An empty span gives an empty string.
std::string concat_text_codes(std::span<const TextCode> codes) {
  std::string out;
  for (const TextCode& code : codes) out += code.text;
  return out;
}

}  // namespace ofd
