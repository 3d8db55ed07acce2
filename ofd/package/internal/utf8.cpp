#include "ofd/package/internal/utf8.h"

#include <cstdint>
#include <cstring>

#include <fmt/format.h>

#include "ofd/base/utf8_decode.h"

namespace ofd::internal {

std::string Utf8Fault::message() const {
  if (error_len == 0) return fmt::format("incomplete utf-8 byte sequence from index {}", valid_up_to);
  return fmt::format("invalid utf-8 sequence of {} bytes from index {}", error_len, valid_up_to);
}

std::optional<Utf8Fault> find_utf8_fault(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  for (std::size_t i = 0; i < text.size();) {
    // Parts are mostly ASCII markup: eight bytes at a time while none of
    // them starts a multi-byte sequence.
    while (i + 8 <= text.size()) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if ((word & kHighBits) != 0) break;
      i += 8;
    }
    if (i == text.size()) break;
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Char c = decode_utf8_at(text, i);
    if (!c.valid) return Utf8Fault{i, c.truncated ? 0 : std::size_t{c.length}};
    i += c.length;
  }
  return std::nullopt;
}

}  // namespace ofd::internal
