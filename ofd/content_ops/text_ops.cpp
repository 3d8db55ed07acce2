#include "ofd/content_ops/text_ops.h"

namespace ofd {


std::u32string utf8_code_points(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool valid = len != 0 && i + len <= s.size();
    for (int k = 1; valid && k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      valid = (b >> 6) == 2;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

std::vector<double> x_positions(const TextCode& code) {
  if (code.text.empty()) return {};
  double x = code.x.value_or(0.0);
  std::vector<double> out{x};
  if (code.delta_x) {
    for (double d : code.delta_x->values) {
      x += d;
      out.push_back(x);
    }
  }
  return out;
}

std::vector<GlyphPosition> glyph_positions(const TextCode& code) {
  std::vector<GlyphPosition> out;
  const std::u32string chars = utf8_code_points(code.text);
  if (chars.empty()) return out;
  const std::vector<double> xs = x_positions(code);
  const double x0 = code.x.value_or(0.0);
  const double y = code.y.value_or(0.0);
  out.reserve(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    out.push_back({i < xs.size() ? xs[i] : x0, y, chars[i]});
  }
  return out;
}

}  // namespace ofd
