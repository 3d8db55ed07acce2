// Small UTF-8 helpers of the renderer over the library's one decoder:
// splitting text into scalar values and writing one scalar value back.
#ifndef OFD_RENDER_INTERNAL_UTF8_H_
#define OFD_RENDER_INTERNAL_UTF8_H_

#include <string>
#include <string_view>
#include <vector>

#include "ofd/base/utf8_decode.h"

namespace ofd::internal {

using ofd::kReplacementChar;

// Decodes the scalar value starting at byte `i` of `text` into `c` and
// returns the number of bytes it occupies (at least 1). A bad stretch gives
// U+FFFD (see utf8_decode.h).
std::size_t decode_one(std::string_view text, std::size_t i, char32_t& c);

// Returns the scalar values of `text`, U+FFFD for each bad stretch.
inline std::vector<char32_t> decode_utf8(std::string_view text) { return ofd::decode_utf8(text); }

// Appends the UTF-8 form of `c` to `out`; surrogates and values past
// U+10FFFF are written as U+FFFD.
void append_utf8(std::string& out, char32_t c);

}  // namespace ofd::internal

#endif  // OFD_RENDER_INTERNAL_UTF8_H_
