// Reading of decimal floating-point operands as documents write them: an
// optional sign, digits with an optional fraction and exponent, or the words
// inf, infinity and nan in any case. The whole text must be the number.
#ifndef OFD_RENDER_INTERNAL_NUMBER_PARSE_H_
#define OFD_RENDER_INTERNAL_NUMBER_PARSE_H_

#include <optional>
#include <string_view>

namespace ofd::internal {

// Returns the value of `text`, or nothing when it is not one whole number.
// Values beyond the double range become infinite, tiny ones zero.
std::optional<double> parse_double(std::string_view text);

// Converts `v` to int by truncation toward zero, clamped to the int range;
// NaN gives 0.
int saturating_int(double v);

}  // namespace ofd::internal

#endif  // OFD_RENDER_INTERNAL_NUMBER_PARSE_H_
