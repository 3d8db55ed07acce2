/*
 * Turns a font's optional scale, weight and italic flag into drawing values, with plain defaults
 * for unset ones.
 */
#include "ofd/render/synthetic_style.h"

#include <algorithm>
#include <cmath>

namespace ofd {

double horizontal_scale(const Font& font) {
  if (font.h_scale && std::isfinite(*font.h_scale) && *font.h_scale > 0) return *font.h_scale;
  return 1.0;
}

bool wants_bold(const Font& font) { return font.weight && *font.weight >= 600; }

bool wants_italic(const Font& font) { return font.italic.value_or(false); }

double synthetic_bold_width(const Font& font, double size) {
  if (!wants_bold(font)) return 0;
  const double weight = std::min<double>(*font.weight, 900);
  // At size 10, weight 700 gives 10 * 0.04 * 300 / 300 = 0.4.
  return size * 0.04 * (weight - 400) / 300;
}

}  // namespace ofd
