/*
 * Thin adapters over the base library's UTF-8 decoder and encoder.
 */
#include "ofd/render/internal/utf8.h"

#include "ofd/base/utf8_encode.h"

namespace ofd::internal {

std::size_t decode_one(std::string_view text, std::size_t i, char32_t& c) {
  const Utf8Char d = decode_utf8_at(text, i);
  c = d.cp;
  // A length of 0 becomes 1, so a caller stepping by the result still advances.
  return d.length > 0 ? d.length : 1;
}

void append_utf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementChar;
  append_code_point(out, c);
}

}  // namespace ofd::internal
