// ColorPaint: what a colour element paints with in place of its plain
// colour, one of a tiling pattern and the four kinds of shading (the
// element's one child of these kinds). Held on the ColorValue that names it.
#ifndef OFD_MODEL_COLOR_PAINT_H_
#define OFD_MODEL_COLOR_PAINT_H_

#include <array>
#include <string_view>
#include <variant>

#include "ofd/model/pattern.h"
#include "ofd/model/shading.h"

namespace ofd {

struct ColorPaint {
  using Variant = std::variant<Pattern, AxialShading, RadialShading, GouraudShading, LaGouraudShading>;
  Variant value;

  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&value);
  }

  bool operator==(const ColorPaint&) const = default;
};

// The element names of the kinds, in the order of ColorPaint::Variant.
inline constexpr std::array<std::string_view, 5> kColorPaintNames = {"Pattern", "AxialShd", "RadialShd",
                                                                     "GouraudShd", "LaGouraudShd"};
static_assert(kColorPaintNames.size() == std::variant_size_v<ColorPaint::Variant>,
              "keep in sync with ColorPaint::Variant");

}  // namespace ofd

#endif  // OFD_MODEL_COLOR_PAINT_H_
