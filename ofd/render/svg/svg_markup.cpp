#include "ofd/render/svg/svg_markup.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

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

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two Base64 characters of every 12-bit value: half of a 3-byte group
// per lookup instead of a quarter.
struct Base64Pairs {
  char pair[4096][2];
};

constexpr Base64Pairs make_base64_pairs() {
  Base64Pairs table{};
  for (int v = 0; v < 4096; ++v) {
    table.pair[v][0] = kBase64Alphabet[v >> 6];
    table.pair[v][1] = kBase64Alphabet[v & 63];
  }
  return table;
}

constexpr Base64Pairs kBase64Pairs = make_base64_pairs();

}  // namespace

void append_base64(std::string& out, std::span<const std::uint8_t> bytes) {
  // Sized once and filled through a pointer, without zeroing first:
  // appending character by character costs a capacity check per byte on
  // multi-megabyte images.
  const std::size_t start = out.size();
  const std::uint8_t* in = bytes.data();
  const std::size_t n = bytes.size();
  const std::size_t total = start + (n + 2) / 3 * 4;
  // The length is the one asked for, not the size the callback is handed:
  // this standard library hands over the grown capacity, and returning that
  // would leave uninitialised bytes at the end.
  out.resize_and_overwrite(total, [&](char* data, std::size_t) {
    char* p = data + start;
    std::size_t i = 0;
    // Six bytes (four 12-bit halves) per step from one 8-byte load while
    // eight bytes remain to be read; the rest three at a time.
    for (; i + 8 <= n; i += 6) {
      std::uint64_t word;
      std::memcpy(&word, in + i, 8);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
      std::memcpy(p, kBase64Pairs.pair[(word >> 52) & 4095], 2);
      std::memcpy(p + 2, kBase64Pairs.pair[(word >> 40) & 4095], 2);
      std::memcpy(p + 4, kBase64Pairs.pair[(word >> 28) & 4095], 2);
      std::memcpy(p + 6, kBase64Pairs.pair[(word >> 16) & 4095], 2);
      p += 8;
    }
    for (; i + 3 <= n; i += 3) {
      const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
      std::memcpy(p, kBase64Pairs.pair[v >> 12], 2);
      std::memcpy(p + 2, kBase64Pairs.pair[v & 4095], 2);
      p += 4;
    }
    const std::size_t rest = n - i;
    if (rest > 0) {
      std::uint32_t v = std::uint32_t{in[i]} << 16;
      if (rest == 2) v |= std::uint32_t{in[i + 1]} << 8;
      *p++ = kBase64Alphabet[(v >> 18) & 63];
      *p++ = kBase64Alphabet[(v >> 12) & 63];
      *p++ = rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
      *p++ = '=';
    }
    return total;
  });
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  append_base64(out, bytes);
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
