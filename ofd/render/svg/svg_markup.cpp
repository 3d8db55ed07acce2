#include "ofd/render/svg/svg_markup.h"

#include <charconv>
#include <cmath>

#include <fmt/core.h>

#include "ofd/base/number_text.h"
#include "ofd/render/internal/utf8.h"

namespace ofd::svg {

std::string plain_number(double v) { return format_f64(v); }

std::string six_decimals(double v) {
  std::string out;
  append_six_decimals(out, v);
  return out;
}

void append_six_decimals(std::string& out, double v) {
  // std::to_chars rounds exactly as the "{:.6f}" format does and costs a
  // fraction of it; the format stays for what is not a finite number.
  if (!std::isfinite(v)) {
    out += fmt::format("{:.6f}", v);
    return;
  }
  char buf[400];  // the largest double in fixed notation with six decimals fits
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6).ptr;
  out.append(buf, end);
}

namespace {

// Calls `fn(c, raw)` for each code point of `text`, with `raw` the bytes it
// was read from; invalid bytes arrive as U+FFFD.
template <class Fn>
void for_each_code_point(std::string_view text, Fn&& fn) {
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const std::size_t len = internal::decode_one(text, i, c);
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

void append_escaped_css(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  for_each_code_point(text, [&out](char32_t c, std::string_view raw) {
    const bool special = c < 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '\\' ||
                         c == '<' || c == '>' || c == '&' || c == 0xFFFE || c == 0xFFFF;
    if (c == 0) {
      out += "\\fffd ";  // CSS has no escape for NUL
    } else if (special) {
      out += fmt::format("\\{:x} ", static_cast<std::uint32_t>(c));
    } else if (c == internal::kReplacementChar) {
      internal::append_utf8(out, c);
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

namespace {

// Appends "data:", the escaped MIME type and ";base64,"; `payload` is the
// length of the Base64 text that will follow, for the room reserved.
template <class Escape>
void append_data_uri_head(std::string& out, std::string_view mime, std::size_t payload, Escape&& escape) {
  out.reserve(out.size() + mime.size() + payload + 16);
  out += "data:";
  if (is_plain_token(mime)) {
    out += mime;
  } else {
    escape(out, mime);
  }
  out += ";base64,";
}

template <class Escape>
void append_data_uri(std::string& out, std::string_view mime, std::span<const std::uint8_t> bytes,
                     Escape&& escape) {
  append_data_uri_head(out, mime, (bytes.size() + 2) / 3 * 4, escape);
  append_base64(out, bytes);
}

}  // namespace

void append_data_uri_xml(std::string& out, std::string_view mime, std::span<const std::uint8_t> bytes) {
  append_data_uri(out, mime, bytes, [](std::string& o, std::string_view text) { append_escaped_xml(o, text); });
}

void append_data_uri_css(std::string& out, std::string_view mime, std::span<const std::uint8_t> bytes) {
  append_data_uri(out, mime, bytes, append_escaped_css);
}

void append_base64_data_uri_css(std::string& out, std::string_view mime, std::string_view base64) {
  append_data_uri_head(out, mime, base64.size(), append_escaped_css);
  out += base64;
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
