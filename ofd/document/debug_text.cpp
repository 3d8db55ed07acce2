/*
 * Builds readable debug text for numbers, strings, lists and records. Strings are decoded one
 * character at a time, and each is copied, escaped or replaced, so the quoted result shows
 * characters a reader would otherwise miss. Lists quote their items the same way, while a record
 * joins its field texts exactly as stored, so any quoting or number formatting has to happen
 * before a field reaches it.
 */
#include "ofd/document/debug_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ofd/base/utf8_decode.h"

namespace ofd {
namespace {

// Decodes one character at `i` and advances `i` past it; a bad stretch of
// bytes is U+FFFD.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  const Utf8Char c = decode_utf8_at(s, i);
  i += c.length;
  return c.cp;
}

// Control and format characters that a reader would not see: C0, DEL, C1,
// the zero-width and direction marks, the line and paragraph separators and
// the byte-order mark.
bool is_printable(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
  if (cp == 0xAD) return false;
  if (cp >= 0x200B && cp <= 0x200F) return false;
  if (cp >= 0x2028 && cp <= 0x202E) return false;
  if (cp >= 0x2060 && cp <= 0x206F) return false;
  if (cp == 0xFEFF) return false;
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;
  // Clearing the lowest bit matches the last two code points of every plane, such as U+FFFE and
  // U+1FFFF.
  if ((cp & 0xFFFE) == 0xFFFE) return false;
  return true;
}

}  // namespace

std::string debug_f64(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // signbit also catches negative zero, which a comparison with 0 would miss, so it prints as
  // -0.0.
  std::string sign = std::signbit(value) ? "-" : "";
  const double mag = std::fabs(value);
  if (mag == 0.0) return sign + "0.0";

  char buf[64];
  // With no precision given, to_chars writes the fewest digits that read back as the same double.
  // It adds no terminating NUL, so the length comes from res.ptr.
  auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const auto e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos)) {
    if (c != '.') digits += c;
  }
  const int exp = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());

  if (mag >= 1e16 || mag < 1e-4) {
    std::string out = sign + digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "e" + std::to_string(exp);
  }
  if (exp >= 0) {
    // 1500 gives digits "15" and exp 3, so the integer part is padded to four digits: 1500.0.
    const auto int_len = static_cast<std::size_t>(exp) + 1;
    std::string int_part = digits.substr(0, std::min(int_len, digits.size()));
    while (int_part.size() < int_len) int_part += '0';
    std::string frac = digits.size() > int_len ? digits.substr(int_len) : "0";
    return sign + int_part + "." + frac;
  }
  // 0.00123 gives digits "123" and exp -3, so two zeros follow the point.
  return sign + "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
}

std::string debug_quoted(std::string_view text) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const char32_t cp = next_code_point(text, i);
    switch (cp) {
      case U'"': out += "\\\""; continue;
      case U'\\': out += "\\\\"; continue;
      case U'\t': out += "\\t"; continue;
      case U'\n': out += "\\n"; continue;
      case U'\r': out += "\\r"; continue;
      case U'\0': out += "\\0"; continue;
      default: break;
    }
    // U+FFFD counts as printable, so without this case the malformed bytes themselves would be
    // copied into the output.
    if (cp == 0xFFFD && text.substr(start, i - start) != "\xEF\xBF\xBD") {
      out += "\xEF\xBF\xBD";  // an invalid byte shows as the replacement character
    } else if (is_printable(cp)) {
      out.append(text.substr(start, i - start));
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(cp));
      out += buf;
    }
  }
  out += "\"";
  return out;
}

std::string debug_text_list(const std::vector<std::string>& items) {
  return debug_list(items, [](const std::string& s) { return debug_quoted(s); });
}

std::string DebugRecord::str() const {
  std::string out = name_ + " {";
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    out += i == 0 ? " " : ", ";
    out += fields_[i].first + ": " + fields_[i].second;
  }
  // A record without fields prints as its name and " {}".
  out += fields_.empty() ? "}" : " }";
  return out;
}

}  // namespace ofd
