// Color: a colour of the document model, a colour-space tag, four components
// and an alpha. Parsed from colour texts (hexadecimal, RGB( RGBA( CMYK( and
// names), converted to RGB and written as CSS or hexadecimal text for the
// SVG output. Failures are plain message texts.
#ifndef OFD_TYPES_COLOR_H_
#define OFD_TYPES_COLOR_H_

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace ofd {

// Keep in sync with kColorSpaceNames.
enum class ColorSpaceType { kRgb, kRgba, kCmyk, kGray, kHsl, kHsv, kLab, kNamed };
inline constexpr std::array<std::string_view, 8> kColorSpaceNames = {
    "RGB", "RGBA", "CMYK", "Gray", "HSL", "HSV", "Lab", "Named"};
static_assert(kColorSpaceNames.size() == static_cast<size_t>(ColorSpaceType::kNamed) + 1);

// "RGB", "Gray", ...: the name of the colour space in XML and log lines.
std::string_view color_space_name(ColorSpaceType space);

struct Color {
  ColorSpaceType space = ColorSpaceType::kRgb;
  std::array<double, 4> components{};  // unused channels are 0
  double alpha = 1;

  // Returns the colour of a colour text (trimmed of Unicode white space):
  // "#..." hexadecimal, "RGB(r,g,b)", "RGBA(r,g,b,a)", "CMYK(c,m,y,k)" or a
  // colour name. Fails with the message of the first test that fails.
  [[nodiscard]] static std::expected<Color, std::string> from_str(std::string_view text);

  // The colour converted to RGB components (RGB, RGBA and Named unchanged).
  Color to_rgb() const;
  // "#RRGGBB", or "#RRGGBBAA" when not opaque; upper-case digits.
  std::string to_hex() const;
  // to_hex() for opaque colours, else "rgba(r, g, b, alpha)".
  std::string to_css() const;
  // "Color { space: RGB, components: [1.0, 0.0, 0.0, 0.0], alpha: 1.0 }".
  std::string debug_string() const;

  bool operator==(const Color&) const = default;
};

// Returns the colour of a text beginning with "#": 3, 6 or 8 hexadecimal
// digits after any number of "#". Fails with the length message or the
// component message of the first group that is not a hexadecimal byte.
[[nodiscard]] std::expected<Color, std::string> parse_hex_color(std::string_view text);

// Returns the colour of one of the sixteen colour names (any letter case).
std::optional<Color> named_color(std::string_view name);

// Raises values below 0 (and NaN) to 0, then lowers values above 1 to 1.
double limit_unit(double value);

}  // namespace ofd

#endif  // OFD_TYPES_COLOR_H_
