// Where each character of a text run is placed from its @X, @Y and @DeltaX.
#ifndef OFD_CONTENT_OPS_TEXT_OPS_H_
#define OFD_CONTENT_OPS_TEXT_OPS_H_

#include <string>
#include <vector>

#include "ofd/model/text_object.h"

namespace ofd {

struct GlyphPosition {
  double x = 0;
  double y = 0;
  char32_t character = 0;
  bool operator==(const GlyphPosition&) const = default;
};

// X, then X plus the running sums of every @DeltaX value; empty for a run
// without characters.
std::vector<double> x_positions(const TextCode& code);

// One entry per character: at (x position i, Y) while i has an x position,
// at (X, Y) after that. @DeltaY is not used.
std::vector<GlyphPosition> glyph_positions(const TextCode& code);

// The Unicode scalar values of UTF-8 text; a bad stretch of bytes gives
// U+FFFD (ofd/base/utf8_decode.h).
std::u32string utf8_code_points(std::string_view text);

}  // namespace ofd

#endif  // OFD_CONTENT_OPS_TEXT_OPS_H_
