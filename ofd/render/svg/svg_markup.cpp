#include "ofd/render/svg/svg_markup.h"


#include <fmt/core.h>

#include "ofd/base/number_text.h"
#include "ofd/render/internal/utf8.h"

namespace ofd::svg {

std::string plain_number(double v) { return format_f64(v); }

std::string six_decimals(double v) { return fmt::format("{:.6f}", v); }

std::string escape_xml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const std::size_t len = render_internal::decode_one(text, i, c);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) {
          render_internal::append_utf8(out, render_internal::kReplacementChar);
        } else if (c == render_internal::kReplacementChar) {
          render_internal::append_utf8(out, c);  // also replaces invalid bytes
        } else {
          out.append(text.substr(i, len));
        }
    }
    i += len;
  }
  return out;
}

std::string escape_css_string(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const std::size_t len = render_internal::decode_one(text, i, c);
    const bool special = c < 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '\\' ||
                         c == '<' || c == '>' || c == '&' || c == 0xFFFE || c == 0xFFFF;
    if (c == 0) {
      out += "\\fffd ";  // CSS has no escape for NUL
    } else if (special) {
      out += fmt::format("\\{:x} ", static_cast<std::uint32_t>(c));
    } else if (c == render_internal::kReplacementChar) {
      render_internal::append_utf8(out, c);
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  return out;
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t v = bytes[i] << 16;
    if (rest == 2) v |= bytes[i + 1] << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace ofd::svg
