#include "ofd/package/internal/utf8.h"

#include <cstdint>

#include <fmt/format.h>

namespace ofd::internal {

std::string Utf8Fault::message() const {
  if (error_len == 0) return fmt::format("incomplete utf-8 byte sequence from index {}", valid_up_to);
  return fmt::format("invalid utf-8 sequence of {} bytes from index {}", error_len, valid_up_to);
}

std::optional<Utf8Fault> find_utf8_fault(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b0 = static_cast<std::uint8_t>(text[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    // Sequence length and the range allowed for the second byte, which is
    // where overlong forms, surrogates and values past U+10FFFF show.
    std::size_t len = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      return Utf8Fault{i, 1};
    }
    for (std::size_t k = 1; k < len; ++k) {
      if (i + k >= n) return Utf8Fault{i, 0};
      const auto b = static_cast<std::uint8_t>(text[i + k]);
      const bool in_range = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
      if (!in_range) return Utf8Fault{i, k};
    }
    i += len;
  }
  return std::nullopt;
}

}  // namespace ofd::internal
