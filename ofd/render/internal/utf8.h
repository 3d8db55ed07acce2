// Small UTF-8 helpers of the renderer: splitting text into scalar values and
// writing one scalar value back as UTF-8.
#ifndef OFD_RENDER_INTERNAL_UTF8_H_
#define OFD_RENDER_INTERNAL_UTF8_H_

#include <string>
#include <string_view>
#include <vector>

namespace ofd::render_internal {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the scalar value starting at byte `i` of `text` into `c` and
// returns the number of bytes it occupies (at least 1). A byte that does not
// start a valid, shortest-form sequence gives U+FFFD and occupies one byte.
std::size_t decode_one(std::string_view text, std::size_t i, char32_t& c);

// Returns the scalar values of `text`. A byte that does not start a valid,
// shortest-form sequence gives U+FFFD and counts as one character.
std::vector<char32_t> decode_utf8(std::string_view text);

// Appends the UTF-8 form of `c` to `out`; surrogates and values past
// U+10FFFF are written as U+FFFD.
void append_utf8(std::string& out, char32_t c);

}  // namespace ofd::render_internal

#endif  // OFD_RENDER_INTERNAL_UTF8_H_
