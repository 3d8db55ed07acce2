/*
 * Cuts UTF-8 text into tokens at Unicode white space and reads single tokens as floating-point or
 * unsigned numbers. The splitter asks `unicode_space_length` at each position whether a space
 * begins there. The parsers take one whole token and give nothing if any character is left over, a
 * space included, so text has to be split first. Tokens are views into the caller's text, which
 * must outlive them.
 */
#include "ofd/model/internal/text_tokens.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ofd::model_internal {

// Gives the length in bytes of the one space that `t` begins with, or 0 if there is none: 1 for a
// tab, 2 for U+00A0, 3 for U+3000.
std::size_t unicode_space_length(std::string_view t) {
  if (t.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(t[0]);
  if (b0 == ' ' || (b0 >= 0x09 && b0 <= 0x0D)) return 1;
  if (t.size() >= 2 && b0 == 0xC2) {
    const auto b1 = static_cast<unsigned char>(t[1]);
    if (b1 == 0x85 || b1 == 0xA0) return 2;  // U+0085, U+00A0
  }
  if (t.size() >= 3) {
    const auto b1 = static_cast<unsigned char>(t[1]);
    const auto b2 = static_cast<unsigned char>(t[2]);
    if (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;  // U+1680
    if (b0 == 0xE2 && b1 == 0x80) {
      if (b2 <= 0x8A) return 3;                              // U+2000..U+200A
      if (b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) return 3;  // U+2028, U+2029, U+202F
    }
    if (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;  // U+205F
    if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;  // U+3000
  }
  return 0;
}

std::vector<std::string_view> split_unicode_space(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  // `npos` means that no token is open. A run of spaces thus yields no empty tokens: " 1 0  0"
  // gives "1", "0", "0".
  std::size_t start = std::string_view::npos;
  while (i < text.size()) {
    const std::size_t n = unicode_space_length(text.substr(i));
    if (n > 0) {
      if (start != std::string_view::npos) {
        tokens.push_back(text.substr(start, i - start));
        start = std::string_view::npos;
      }
      i += n;
    } else {
      if (start == std::string_view::npos) start = i;
      // Stepping by single bytes is fine within a multi-byte character, as its continuation bytes
      // never match the first byte of a space.
      ++i;
    }
  }
  if (start != std::string_view::npos) tokens.push_back(text.substr(start));
  return tokens;
}

namespace {

// Only `a` is lowered, so `b` must be given in lower case.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> parse_f64(std::string_view text) {
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    // The sign is taken off because `from_chars` refuses a leading plus, and is applied again at
    // the end. A second sign fails, since "+-5" leaves "-5", which does not start with a digit.
    body.remove_prefix(1);
  }
  if (iequals(body, "inf") || iequals(body, "infinity")) {
    const double inf = std::numeric_limits<double>::infinity();
    return negative ? -inf : inf;
  }
  if (iequals(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
  // Check the grammar ourselves: from_chars also takes hex-like and partial
  // forms that the parts must refuse.
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < body.size() && is_digit(body[i])) ++i, ++digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && is_digit(body[i])) ++i, ++digits;
  }
  // At least one digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  if (digits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < body.size() && is_digit(body[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return std::nullopt;
  }
  if (i != body.size()) return std::nullopt;
  double value = 0;
  const auto res = std::from_chars(body.data(), body.data() + body.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    // Out of range still names a number: overflow gives infinity, underflow zero.
    std::string copy(body);
    // `strtod` needs a terminated string, which a view does not promise, hence the copy.
    value = std::strtod(copy.c_str(), nullptr);
  } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<std::uint64_t> parse_u64(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow is refused here, not rounded as in `parse_f64`: 18446744073709551616, one above the
  // largest value, gives nothing.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace ofd::model_internal
