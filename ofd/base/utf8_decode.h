// Reading UTF-8 text one scalar value at a time: the single decoder of the
// library, so that the package checks, the renderer and the messages agree
// on what a bad byte is. A bad stretch is the longest start of a sequence
// that could still have become valid (at least one byte), and it stands for
// one U+FFFD, as browsers decode.
#ifndef OFD_BASE_UTF8_DECODE_H_
#define OFD_BASE_UTF8_DECODE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ofd {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// One decoded character.
struct Utf8Char {
  char32_t cp = 0;          // the scalar value; U+FFFD for a bad stretch
  std::uint8_t length = 0;  // bytes taken (1 to 4; 0 only at the end of the text)
  bool valid = false;
  // A bad stretch that the end of the text cut short (it could have been
  // completed by more bytes).
  bool truncated = false;
};

// Decodes the character that begins at byte `i` of `text` (i < size).
Utf8Char decode_utf8_at(std::string_view text, std::size_t i);

// Returns the scalar values of `text`, U+FFFD for each bad stretch.
std::vector<char32_t> decode_utf8(std::string_view text);

// Returns the byte offset of the first bad stretch, or text.size() when the
// text is well-formed.
std::size_t first_utf8_fault(std::string_view text);

// Returns `text` with each bad stretch replaced by U+FFFD; a well-formed
// text comes back as it is.
std::string replace_bad_utf8(std::string text);

}  // namespace ofd

#endif  // OFD_BASE_UTF8_DECODE_H_
