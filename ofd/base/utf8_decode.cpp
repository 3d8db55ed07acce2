/*
 * Decodes UTF-8 in steps: each step reports a character or a bad stretch and how many bytes it
 * took, and the caller advances by that length. Full decoding, the search for the first fault and
 * the repair of a text share this step, so they agree on where a bad stretch begins and ends. The
 * repair runs the search first and rewrites only from the fault on.
 */
#include "ofd/base/utf8_decode.h"

#include <cstring>

namespace ofd {

Utf8Char decode_utf8_at(std::string_view text, std::size_t i) {
  const std::size_t n = text.size();
  // The zero length would keep a caller's loop from advancing, so the loops below compare the
  // offset with the size before they call.
  if (i >= n) return {};
  const auto b0 = static_cast<std::uint8_t>(text[i]);
  if (b0 < 0x80) return {b0, 1, true, false};
  // The sequence length, and the range of the second byte, which is where
  // overlong forms, surrogates and values past U+10FFFF show.
  std::size_t len = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {kReplacementChar, 1, false, false};
  }
  for (std::size_t k = 1; k < len; ++k) {
    if (i + k >= n) return {kReplacementChar, static_cast<std::uint8_t>(k), false, true};
    const auto b = static_cast<std::uint8_t>(text[i + k]);
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) {
      // `k` counts the bytes accepted so far and leaves out the offending one: E4 B8 78 gives
      // length 2, and 78 is decoded anew in the next step.
      return {kReplacementChar, static_cast<std::uint8_t>(k), false, false};
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, static_cast<std::uint8_t>(len), true, false};
}

std::vector<char32_t> decode_utf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = decode_utf8_at(text, i);
    out.push_back(c.cp);
    i += c.length;
  }
  return out;
}

std::size_t first_utf8_fault(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  for (std::size_t i = 0; i < text.size();) {
    // Parts and page markup are mostly ASCII: eight bytes at a time while
    // none of them starts a multi-byte sequence.
    while (i + 8 <= text.size()) {
      std::uint64_t word;
      // Copied because `text` need not be aligned for a 64-bit read.
      std::memcpy(&word, text.data() + i, 8);
      if ((word & kHighBits) != 0) break;
      i += 8;
    }
    if (i == text.size()) break;
    // Reached with fewer than eight bytes left or with a high byte among the next eight; ASCII
    // bytes ahead of that byte are passed singly.
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Char c = decode_utf8_at(text, i);
    if (!c.valid) return i;
    i += c.length;
  }
  return text.size();
}

std::string replace_bad_utf8(std::string text) {
  std::size_t fault = first_utf8_fault(text);
  if (fault == text.size()) return text;
  std::string out(text, 0, fault);
  out.reserve(text.size() + 8);
  for (std::size_t i = fault; i < text.size();) {
    const Utf8Char c = decode_utf8_at(text, i);
    if (c.valid) {
      out.append(text, i, c.length);
    } else {
      out += "\xEF\xBF\xBD";
    }
    i += c.length;
  }
  return out;
}

}  // namespace ofd
