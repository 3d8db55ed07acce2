/*
 * Turns a white-space separated value text and an optional colour space into a Color. to_color()
 * first tries three byte channels, then falls back to Color::from_str when no space is set, or to
 * the reading that belongs to the space. Nothing here reports an error: a text that cannot be read
 * becomes opaque black, which a caller cannot tell from a real black.
 */
#include "ofd/types/color_value.h"

#include <vector>

#include <fmt/format.h>

#include "ofd/base/number_text.h"
#include "ofd/base/unicode_space.h"

namespace ofd {
namespace {

const Color kOpaqueBlack{ColorSpaceType::kRgb, {0, 0, 0, 0}, 1};

// The first `n` tokens as byte channels (value / 255); none when there are
// fewer tokens or one of them is not a byte.
std::optional<std::array<double, 3>> byte_channels(const std::vector<std::string_view>& tokens) {
  if (tokens.size() < 3) return std::nullopt;
  std::array<double, 3> out{};
  for (size_t i = 0; i < 3; ++i) {
    auto v = parse_u8(tokens[i]);
    if (!v) return std::nullopt;
    out[i] = *v / 255.0;
  }
  return out;
}

}  // namespace

ColorValue ColorValue::create(std::string value) {
  ColorValue c;
  c.value = std::move(value);
  return c;
}

// Names match exactly, including letter case. Any other name leaves the copy with the colour space
// it already had.
ColorValue ColorValue::with_color_space(std::string_view type) const {
  ColorValue out = *this;
  for (auto space : {ColorSpaceType::kRgb, ColorSpaceType::kRgba, ColorSpaceType::kCmyk,
                     ColorSpaceType::kGray}) {
    if (type == color_space_name(space)) out.color_space = space;
  }
  return out;
}

Color ColorValue::to_color() const {
  const auto tokens = split_unicode_space(value);
  // Three byte tokens are taken as RGB whatever the colour space says: "128 0 0" tagged Gray still
  // gives a red. "0.5 0 0" tagged CMYK has a token that is no byte, so it goes on to the switch.
  if (tokens.size() == 3) {
    if (auto c = byte_channels(tokens)) return Color{ColorSpaceType::kRgb, {(*c)[0], (*c)[1], (*c)[2], 0}, 1};
  }
  if (!color_space) {
    auto parsed = Color::from_str(value);
    return parsed ? *parsed : kOpaqueBlack;
  }
  switch (*color_space) {
    case ColorSpaceType::kRgba: {
      auto c = byte_channels(tokens);
      // The count is checked before tokens[3] is read; tokens after the fourth are ignored.
      if (!c || tokens.size() < 4) return kOpaqueBlack;
      auto a = parse_f64(tokens[3]);
      if (!a) return kOpaqueBlack;
      return Color{ColorSpaceType::kRgb, {(*c)[0], (*c)[1], (*c)[2], 0}, limit_unit(*a)};
    }
    case ColorSpaceType::kCmyk: {
      // Only three tokens are read: the black component stays 0.
      if (tokens.size() < 3) return kOpaqueBlack;
      Color color{ColorSpaceType::kCmyk, {0, 0, 0, 0}, 1};
      for (size_t i = 0; i < 3; ++i) {
        auto v = parse_f64(tokens[i]);
        if (!v) return kOpaqueBlack;
        color.components[i] = limit_unit(*v);
      }
      return color;
    }
    case ColorSpaceType::kGray: {
      if (tokens.empty()) return kOpaqueBlack;
      auto v = parse_f64(tokens[0]);
      if (!v) return kOpaqueBlack;
      return Color{ColorSpaceType::kGray, {limit_unit(*v), 0, 0, 0}, 1};
    }
    // Three tokens that are all bytes have returned above, so this succeeds only with four or
    // more: "255 0 0 9" gives red and the 9 is dropped.
    default: {
      auto c = byte_channels(tokens);
      if (!c) return kOpaqueBlack;
      return Color{ColorSpaceType::kRgb, {(*c)[0], (*c)[1], (*c)[2], 0}, 1};
    }
  }
}

std::string ColorValue::debug_string() const {
  return fmt::format("ColorValue {{ value: \"{}\", color_space: {} }}", value,
                     color_space ? fmt::format("Some({})", color_space_name(*color_space))
                                 : std::string("None"));
}

}  // namespace ofd
