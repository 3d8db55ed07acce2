/*
 * Finds the first malformed sequence with the base scanner, then decodes at that position again to
 * learn how long the bad sequence is.
 */
#include "ofd/package/internal/utf8.h"

#include <fmt/format.h>

#include "ofd/base/utf8_decode.h"

namespace ofd::internal {

std::string Utf8Fault::message() const {
  if (error_len == 0) return fmt::format("incomplete utf-8 byte sequence from index {}", valid_up_to);
  return fmt::format("invalid utf-8 sequence of {} bytes from index {}", error_len, valid_up_to);
}

std::optional<Utf8Fault> find_utf8_fault(std::string_view text) {
  const std::size_t i = first_utf8_fault(text);
  if (i == text.size()) return std::nullopt;
  const Utf8Char c = decode_utf8_at(text, i);
  // A sequence cut off by the text's end gets length 0, which message() words as incomplete.
  return Utf8Fault{i, c.truncated ? 0 : std::size_t{c.length}};
}

}  // namespace ofd::internal
