// Number and boolean texts of the XML parts: the exact forms the readers
// accept (with the messages they give for the rest) and the plain decimal form
// every number is written in. Boxes, matrices, colours and the renderer reuse
// them so that a number reads and writes the same everywhere.
#ifndef OFD_BASE_NUMBER_TEXT_H_
#define OFD_BASE_NUMBER_TEXT_H_

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace ofd {

// Messages of the number readers, kept word for word: callers and tests match them.
inline constexpr std::string_view kFloatEmpty = "cannot parse float from empty string";
inline constexpr std::string_view kFloatInvalid = "invalid float literal";
inline constexpr std::string_view kIntEmpty = "cannot parse integer from empty string";
inline constexpr std::string_view kIntInvalidDigit = "invalid digit found in string";
inline constexpr std::string_view kIntTooLarge = "number too large to fit in target type";

template <class T>
using TextResult = std::expected<T, std::string>;

// Returns the double of a decimal text: optional sign, digits with an optional
// point (at least one digit), optional exponent; or inf / infinity / nan in
// any case. Fails with kFloatEmpty or kFloatInvalid; no whitespace allowed.
// Out-of-range values give infinity or zero.
[[nodiscard]] TextResult<double> parse_f64(std::string_view text);
// The same grammar, rounded once to the nearest float.
[[nodiscard]] TextResult<float> parse_f32(std::string_view text);

// Returns the value of an optional "+" then decimal digits, at most `max`.
// Fails with kIntEmpty, kIntInvalidDigit or kIntTooLarge (digits are checked
// left to right, so an overflow before a bad digit reports the overflow).
[[nodiscard]] TextResult<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max);
[[nodiscard]] TextResult<std::uint64_t> parse_u64(std::string_view text);
[[nodiscard]] TextResult<std::uint32_t> parse_u32(std::string_view text);
[[nodiscard]] TextResult<std::uint8_t> parse_u8(std::string_view text);

// Returns the value of one hexadecimal digit (either letter case); -1 for
// any other character.
int hex_digit(char c);

// Returns the boolean of one of "true", "True", "TRUE", "yes", "Yes", "YES",
// "t", "y", "1" and their false counterparts; fails with
// "Invalid boolean value '<text>'".
[[nodiscard]] TextResult<bool> parse_bool(std::string_view text);

// Plain decimal text with the fewest significant digits that read back to
// the same value: no exponent, no trailing zeros ("10", "0.5", "0.0000001",
// "100000000000000000000000"); "-0", "NaN", "inf", "-inf".
std::string format_f64(double value);
// The same for a float: the fewest digits that read back to the same float.
std::string format_f32(float value);

// "true" or "false".
inline std::string_view format_bool(bool value) { return value ? "true" : "false"; }

// Converts a double to int32 rounding towards minus infinity, holding values
// beyond the range at its ends; NaN gives 0.
std::int32_t floor_to_i32(double value);

}  // namespace ofd

#endif  // OFD_BASE_NUMBER_TEXT_H_
