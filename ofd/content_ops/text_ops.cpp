#include "ofd/content_ops/text_ops.h"

#include "ofd/base/utf8_decode.h"

namespace ofd {


std::u32string utf8_code_points(std::string_view s) {
  const std::vector<char32_t> chars = decode_utf8(s);
  return {chars.begin(), chars.end()};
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
