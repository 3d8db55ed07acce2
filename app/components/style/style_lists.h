// The fixed lists the style toolbar offers: the two colour palettes of its
// colour pickers and the option lists of its line-width, font and font-size
// dropdowns. They never change while the program runs.
#ifndef APP_COMPONENTS_STYLE_STYLE_LISTS_H_
#define APP_COMPONENTS_STYLE_STYLE_LISTS_H_

#include <string>
#include <string_view>
#include <vector>

namespace app {

// One palette swatch: the colour text the picker stores and the text key of
// the name shown as its tooltip.
struct ColorEntry {
  std::string value;
  std::string name;
  bool operator==(const ColorEntry&) const = default;
};

// One font choice: the family name stored in the style and its label (a
// text key, or a name the language packs leave as it is).
struct FontOption {
  std::string value;
  std::string label;
  bool operator==(const FontOption&) const = default;
};

// The value of the colour pickers that stands for no colour.
inline constexpr std::string_view kTransparent = "transparent";

// Ten stroke colours, red "#EF4444" to white "#FFFFFF".
const std::vector<ColorEntry>& stroke_palette();
// "transparent" (no fill) first, then seven light fill colours.
const std::vector<ColorEntry>& fill_palette();
// 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6, 8.
const std::vector<double>& line_width_options();
// 8 to 72 points, fourteen sizes.
const std::vector<double>& font_size_options();
// Eight families, "Microsoft YaHei" first.
const std::vector<FontOption>& font_options();

}  // namespace app

#endif  // APP_COMPONENTS_STYLE_STYLE_LISTS_H_
