#include "ofd/render/internal/utf8.h"

#include <cstdint>

#include "ofd/base/utf8_encode.h"

namespace ofd::render_internal {

std::size_t decode_one(std::string_view text, std::size_t i, char32_t& c) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  const unsigned char b = p[i];
  if (b < 0x80) {
    c = b;
    return 1;
  }
  std::size_t len = 0;
  char32_t v = 0;
  char32_t min = 0;
  if ((b & 0xE0) == 0xC0) {
    len = 2, v = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, v = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, v = b & 0x07, min = 0x10000;
  }
  bool ok = len > 0 && i + len <= n;
  for (std::size_t k = 1; ok && k < len; ++k) {
    if ((p[i + k] & 0xC0) != 0x80) {
      ok = false;
    } else {
      v = (v << 6) | (p[i + k] & 0x3F);
    }
  }
  if (ok && (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))) ok = false;
  if (!ok) {
    c = kReplacementChar;
    return 1;
  }
  c = v;
  return len;
}

std::vector<char32_t> decode_utf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    i += decode_one(text, i, c);
    out.push_back(c);
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementChar;
  append_code_point(out, c);
}

}  // namespace ofd::render_internal
