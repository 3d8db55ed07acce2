#include "ofd/render/run_glyphs.h"

#include <cmath>
#include <string>

#include "ofd/content_ops/text_ops.h"

namespace ofd {
namespace {

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::vector<Glyph> run_glyphs(const TextCode& code) {
  const std::u32string chars = utf8_code_points(code.text);
  const std::vector<double>* dx = code.delta_x ? &code.delta_x->values : nullptr;
  const std::vector<double>* dy = code.delta_y ? &code.delta_y->values : nullptr;
  std::vector<Glyph> glyphs;
  glyphs.reserve(chars.size());
  double x = code.x.value_or(0.0);
  double y = code.y.value_or(0.0);
  bool placed = true;
  std::size_t step = 0;
  for (char32_t c : chars) {
    if (is_control(c)) continue;
    if (!glyphs.empty()) {
      const bool has_dx = dx != nullptr && step < dx->size();
      const bool has_dy = dy != nullptr && step < dy->size();
      if (has_dx) {
        x += (*dx)[step];
      } else if (!has_dy) {
        placed = false;
      }
      if (has_dy) y += (*dy)[step];
      ++step;
    }
    Glyph g;
    if (placed && std::isfinite(x)) g.x = x;
    g.y = std::isfinite(y) ? y : 0.0;
    g.ch = c;
    glyphs.push_back(g);
  }
  return glyphs;
}

}  // namespace ofd
