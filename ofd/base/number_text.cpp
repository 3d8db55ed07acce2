/*
 * Reads and writes numbers without regard to locale. Float parsing has two stages: check_float
 * enforces the grammar and records sign and size, then from_chars computes the value, with the
 * recorded shape deciding between infinity and zero when the result is out of range. Formatting
 * goes the other way: to_chars finds the shortest digits in scientific form and plain_decimal
 * moves the point to remove the exponent. The integer readers share one loop that is given the
 * largest value allowed.
 */
#include "ofd/base/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace ofd {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Folds only ASCII capitals of a, so b must already be lower case.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// The decimal shape of a float text, checked by hand because from_chars
// accepts forms (hexadecimal-like "nan(...)", missing exponent digits) that
// the XML readers must refuse.
struct FloatShape {
  bool negative = false;
  bool special = false;   // inf / nan
  bool nan = false;
  long magnitude = 0;     // decimal position of the first significant digit
  bool zero = true;       // every mantissa digit is 0
};

// Scans sign, digits, point, digits and exponent in one pass and must end exactly at the end of
// the text. For a nonzero number the magnitude places it as 0.d... × 10^magnitude: "12.5" gives 2,
// "0.05" gives -1 and "1e400" gives 401.
TextResult<FloatShape> check_float(std::string_view s) {
  if (s.empty()) return std::unexpected(std::string(kFloatEmpty));
  FloatShape shape;
  size_t i = 0;
  if (s[0] == '+' || s[0] == '-') {
    shape.negative = s[0] == '-';
    ++i;
  }
  const std::string_view body = s.substr(i);
  // Words are matched against the whole rest after the sign, so "infinit" and "nan(1)" fall
  // through to the digit scan and fail there.
  if (iequals(body, "inf") || iequals(body, "infinity")) {
    shape.special = true;
    return shape;
  }
  if (iequals(body, "nan")) {
    shape.special = shape.nan = true;
    return shape;
  }
  size_t int_digits = 0, frac_digits = 0;
  long first_nonzero = 0;  // magnitude bookkeeping
  bool seen_nonzero = false;
  while (i < s.size() && is_digit(s[i])) {
    if (s[i] != '0' && !seen_nonzero) seen_nonzero = true;
    // Counts integer digits from the first nonzero one on, so "007" counts 1.
    if (seen_nonzero) ++first_nonzero;
    ++int_digits;
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) {
      if (!seen_nonzero) {
        if (s[i] != '0') seen_nonzero = true;
        else --first_nonzero;
      }
      ++frac_digits;
      ++i;
    }
  }
  // "5." and ".5" pass, but "." and "e5" have no mantissa digit.
  if (int_digits + frac_digits == 0) return std::unexpected(std::string(kFloatInvalid));
  long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool exp_negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      exp_negative = s[i] == '-';
      ++i;
    }
    size_t exp_digits = 0;
    while (i < s.size() && is_digit(s[i])) {
      // Once the exponent has reached this bound, further digits are still checked and consumed
      // but no longer change it.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
      ++exp_digits;
      ++i;
    }
    // Needed because from_chars would read "1e" as 1 and stop before the "e".
    if (exp_digits == 0) return std::unexpected(std::string(kFloatInvalid));
    if (exp_negative) exponent = -exponent;
  }
  if (i != s.size()) return std::unexpected(std::string(kFloatInvalid));
  shape.zero = !seen_nonzero;
  shape.magnitude = first_nonzero + exponent;
  return shape;
}

template <class F>
TextResult<F> parse_float(std::string_view s) {
  auto shape = check_float(s);
  if (!shape) return std::unexpected(shape.error());
  const F sign = shape->negative ? F(-1) : F(1);
  if (shape->special) {
    // The sign of a NaN text is dropped; that of an infinity is kept.
    return shape->nan ? std::numeric_limits<F>::quiet_NaN()
                      : sign * std::numeric_limits<F>::infinity();
  }
  // from_chars accepts a leading minus but not a plus.
  if (s[0] == '+') s.remove_prefix(1);
  F value{};
  // Converts straight to F, so a float is rounded once and not by way of double.
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports overflow and underflow with the same code and leaves value untouched, so
    // the magnitude tells them apart: "1e400" has 401 and gives infinity, "1e-400" has -399 and
    // gives zero, both with the sign of the text.
    return shape->magnitude > 0 ? sign * std::numeric_limits<F>::infinity() : sign * F(0);
  }
  if (ec != std::errc() || ptr != s.data() + s.size()) {
    return std::unexpected(std::string(kFloatInvalid));
  }
  return value;
}

// Lays out the shortest scientific text of to_chars ("d.ddde±x") as plain
// decimal digits.
std::string plain_decimal(const char* first, const char* last) {
  std::string_view sci(first, static_cast<size_t>(last - first));
  std::string out;
  if (!sci.empty() && sci[0] == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  const size_t e = sci.find('e');
  std::string_view mant = sci.substr(0, e);
  int exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view exp_text = sci.substr(e + 1);
    // from_chars for integers refuses the plus that to_chars writes, as in "1e+21".
    if (!exp_text.empty() && exp_text[0] == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  }
  std::string digits;
  for (char c : mant) {
    if (c != '.') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The value is 0.digits × 10^(exponent + 1).
  const long point = static_cast<long>(exponent) + 1;
  // point says how many digits stand before the decimal point. "1.23456789e+05" has point 6 of 9
  // digits and gives 123456.789; "1e-07" has point -6 and gives "0.", six zeros and 1; "1e+21" has
  // point 22 and gives 1 followed by 21 zeros.
  const long n = static_cast<long>(digits.size());
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-point), '0');
    out += digits;
  } else if (point >= n) {
    out += digits;
    out.append(static_cast<size_t>(point - n), '0');
  } else {
    out.append(digits, 0, static_cast<size_t>(point));
    out += '.';
    out.append(digits, static_cast<size_t>(point));
  }
  return out;
}

template <class F>
std::string format_float(F value) {
  // NaN and infinity must leave here, since plain_decimal would take their letters for digits.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The shortest scientific form of a double takes at most 24 characters, so to_chars can't run
  // out of room.
  std::array<char, 64> buf{};
  const auto res =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
  return plain_decimal(buf.data(), res.ptr);
}

}  // namespace

TextResult<double> parse_f64(std::string_view text) { return parse_float<double>(text); }
TextResult<float> parse_f32(std::string_view text) { return parse_float<float>(text); }

TextResult<std::uint64_t> parse_unsigned(std::string_view s, std::uint64_t max) {
  if (s.empty()) return std::unexpected(std::string(kIntEmpty));
  // Without this check a lone "+" would leave no digits after the sign is removed and read as 0.
  if (s.size() == 1 && (s[0] == '+' || s[0] == '-')) {
    return std::unexpected(std::string(kIntInvalidDigit));
  }
  if (s[0] == '+') s.remove_prefix(1);
  std::uint64_t value = 0;
  for (char c : s) {
    if (!is_digit(c)) return std::unexpected(std::string(kIntInvalidDigit));
    const auto d = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so value never wraps. With max 255, "256" reaches value 25 and
    // digit 6: (255 - 6) / 10 is 24, so it is refused, while "255" compares 25 with 25 and passes.
    if (value > (max - d) / 10) return std::unexpected(std::string(kIntTooLarge));
    value = value * 10 + d;
  }
  return value;
}

TextResult<std::uint64_t> parse_u64(std::string_view text) {
  return parse_unsigned(text, std::numeric_limits<std::uint64_t>::max());
}

TextResult<std::uint32_t> parse_u32(std::string_view text) {
  auto v = parse_unsigned(text, std::numeric_limits<std::uint32_t>::max());
  if (!v) return std::unexpected(v.error());
  return static_cast<std::uint32_t>(*v);
}

TextResult<std::uint8_t> parse_u8(std::string_view text) {
  auto v = parse_unsigned(text, 255);
  if (!v) return std::unexpected(v.error());
  return static_cast<std::uint8_t>(*v);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

TextResult<bool> parse_bool(std::string_view text) {
  // Only these spellings match; there is no case folding or trimming, so "tRUE" and "T" fail.
  static constexpr std::string_view kTrue[] = {"true", "True", "TRUE", "yes", "Yes",
                                               "YES",  "t",    "y",    "1"};
  static constexpr std::string_view kFalse[] = {"false", "False", "FALSE", "no", "No",
                                                "NO",    "f",     "n",     "0"};
  for (auto t : kTrue) {
    if (text == t) return true;
  }
  for (auto f : kFalse) {
    if (text == f) return false;
  }
  return std::unexpected("Invalid boolean value '" + std::string(text) + "'");
}

std::string format_f64(double value) { return format_float(value); }
std::string format_f32(float value) { return format_float(value); }

std::int32_t floor_to_i32(double value) {
  if (std::isnan(value)) return 0;
  const double f = std::floor(value);
  // The limits are compared as doubles, which hold both int32 ends exactly, because casting a
  // double outside the int32 range is undefined. Infinities end here or at the upper check.
  if (f <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (f >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(f);
}

}  // namespace ofd
