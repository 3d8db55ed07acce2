#include "ofd/render/svg/svg_markup.h"


#include <fmt/core.h>

#include "ofd/base/number_text.h"
#include "ofd/render/internal/utf8.h"

namespace ofd::svg {

std::string plain_number(double v) { return format_f64(v); }

std::string six_decimals(double v) { return fmt::format("{:.6f}", v); }

namespace {

// Calls `fn(c, raw)` for each code point of `text`, with `raw` the bytes it
// was read from; invalid bytes arrive as U+FFFD.
template <class Fn>
void for_each_code_point(std::string_view text, Fn&& fn) {
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const std::size_t len = render_internal::decode_one(text, i, c);
    fn(c, text.substr(i, len));
    i += len;
  }
}

// Whether `text` holds only characters that neither XML nor CSS string
// escaping changes, as every MIME type this writer produces does.
bool is_plain_token(std::string_view text) {
  for (const char ch : text) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                       ch == '/' || ch == '+' || ch == '-' || ch == '.';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

void append_escaped_xml(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  for_each_code_point(text, [&out](char32_t c, std::string_view raw) {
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
          out.append(raw);
        }
    }
  });
}

std::string escape_xml(std::string_view text) {
  std::string out;
  append_escaped_xml(out, text);
  return out;
}

void append_escaped_css(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  for_each_code_point(text, [&out](char32_t c, std::string_view raw) {
    const bool special = c < 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '\\' ||
                         c == '<' || c == '>' || c == '&' || c == 0xFFFE || c == 0xFFFF;
    if (c == 0) {
      out += "\\fffd ";  // CSS has no escape for NUL
    } else if (special) {
      out += fmt::format("\\{:x} ", static_cast<std::uint32_t>(c));
    } else if (c == render_internal::kReplacementChar) {
      render_internal::append_utf8(out, c);
    } else {
      out.append(raw);
    }
  });
}

std::string escape_css_string(std::string_view text) {
  std::string out;
  append_escaped_css(out, text);
  return out;
}

void append_base64(std::string& out, std::span<const std::uint8_t> bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Sized once and filled through a pointer, without zeroing first:
  // appending character by character costs a capacity check per byte on
  // multi-megabyte images.
  const std::size_t start = out.size();
  out.resize_and_overwrite(start + (bytes.size() + 2) / 3 * 4, [&](char* data, std::size_t size) {
    char* p = data + start;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
      const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
      *p++ = kAlphabet[(v >> 18) & 63];
      *p++ = kAlphabet[(v >> 12) & 63];
      *p++ = kAlphabet[(v >> 6) & 63];
      *p++ = kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
      std::uint32_t v = bytes[i] << 16;
      if (rest == 2) v |= bytes[i + 1] << 8;
      *p++ = kAlphabet[(v >> 18) & 63];
      *p++ = kAlphabet[(v >> 12) & 63];
      *p++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
      *p++ = '=';
    }
    return size;
  });
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  append_base64(out, bytes);
  return out;
}

namespace {

template <class Escape>
void append_data_uri(std::string& out, std::string_view mime, std::span<const std::uint8_t> bytes,
                     Escape&& escape) {
  out.reserve(out.size() + mime.size() + (bytes.size() + 2) / 3 * 4 + 16);
  out += "data:";
  if (is_plain_token(mime)) {
    out += mime;
  } else {
    escape(out, mime);
  }
  out += ";base64,";
  append_base64(out, bytes);
}

}  // namespace

void append_data_uri_xml(std::string& out, std::string_view mime, std::span<const std::uint8_t> bytes) {
  append_data_uri(out, mime, bytes, append_escaped_xml);
}

void append_data_uri_css(std::string& out, std::string_view mime, std::span<const std::uint8_t> bytes) {
  append_data_uri(out, mime, bytes, append_escaped_css);
}

std::string content_id(std::string_view kind, std::string_view content) {
  // FNV-1a: the same on every run and platform, so pages keep their ids.
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : content) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return fmt::format("{}-{:016x}", kind, h);
}

}  // namespace ofd::svg
