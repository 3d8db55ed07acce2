#include "ofd/model/color_value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "ofd/base/number_text.h"
#include "ofd/base/unicode_space.h"

namespace ofd {
namespace {

const Color kOpaqueBlack{ColorSpaceType::kRgb, {0, 0, 0, 0}, 1};

// One colour component: a decimal byte, or "#" and one or two hexadecimal
// digits, the format's second way of writing a component ("#ee #20 #25").
std::optional<std::uint8_t> component_byte(std::string_view token) {
  if (token.size() >= 2 && token.size() <= 3 && token.front() == '#') {
    int value = 0;
    for (char c : token.substr(1)) {
      const int d = hex_digit(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    return static_cast<std::uint8_t>(value);
  }
  auto v = parse_u8(token);
  if (!v) return std::nullopt;
  return *v;
}

// The first three tokens as byte channels (value / 255); none when there are
// fewer tokens or one of them is not a byte.
std::optional<std::array<double, 3>> byte_channels(const std::vector<std::string_view>& tokens) {
  if (tokens.size() < 3) return std::nullopt;
  std::array<double, 3> out{};
  for (size_t i = 0; i < 3; ++i) {
    auto v = component_byte(tokens[i]);
    if (!v) return std::nullopt;
    out[i] = *v / 255.0;
  }
  return out;
}

}  // namespace

ColorValue ColorValue::create(std::string value) {
  ColorValue out;
  out.value = std::move(value);
  return out;
}

ColorValue ColorValue::with_color_space(std::string_view type) const {
  ColorValue out = *this;
  for (auto space : {ColorSpaceType::kRgb, ColorSpaceType::kRgba, ColorSpaceType::kCmyk,
                     ColorSpaceType::kGray}) {
    if (type == color_space_name(space)) out.color_space = space;
  }
  return out;
}

namespace {

// The colour of the value text as its colour space reads it.
Color value_color(const ColorValue& cv) {
  const std::string& value = cv.value;
  const std::optional<ColorSpaceType>& color_space = cv.color_space;
  const auto tokens = split_unicode_space(value);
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
    default: {
      auto c = byte_channels(tokens);
      if (!c) return kOpaqueBlack;
      return Color{ColorSpaceType::kRgb, {(*c)[0], (*c)[1], (*c)[2], 0}, 1};
    }
  }
}

}  // namespace

Color ColorValue::to_color() const {
  Color color = value_color(*this);
  // @Alpha runs from 0 (transparent) to 255 (opaque); it scales whatever
  // alpha the value itself carries.
  if (alpha) color.alpha = std::isnan(*alpha) ? 0.0 : color.alpha * std::clamp(*alpha / 255.0, 0.0, 1.0);
  return color;
}

std::string ColorValue::debug_string() const {
  return fmt::format("ColorValue {{ value: \"{}\", color_space: {} }}", value,
                     color_space ? fmt::format("Some({})", color_space_name(*color_space))
                                 : std::string("None"));
}

}  // namespace ofd
