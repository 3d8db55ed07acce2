// Small text helpers shared by the content records: splitting at Unicode
// white space and the strict number grammar of the XML parts. Kept private
// to the model folder.
#ifndef OFD_MODEL_INTERNAL_TEXT_TOKENS_H_
#define OFD_MODEL_INTERNAL_TEXT_TOKENS_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ofd::model_internal {

// Returns the tokens of `text` between runs of Unicode White_Space
// characters (UTF-8); leading and trailing space give no empty token.
std::vector<std::string_view> split_unicode_space(std::string_view text);

// Returns the length in bytes of the Unicode white-space character that
// starts `text`, or 0 when it does not start with one.
std::size_t unicode_space_length(std::string_view text);

// Returns the 64-bit float of `text` in the part grammar (optional sign,
// digits with optional point and fraction, optional exponent, or inf /
// infinity / nan in any case), or none when the text does not match.
std::optional<double> parse_f64(std::string_view text);

// Returns the unsigned count of `text` (optional "+", decimal digits, no
// overflow), or none.
std::optional<std::uint64_t> parse_u64(std::string_view text);

}  // namespace ofd::model_internal

#endif  // OFD_MODEL_INTERNAL_TEXT_TOKENS_H_
