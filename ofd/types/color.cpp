/*
 * Turns colour texts into Color values, and those into RGB, hex, CSS and log texts. Parsing trims
 * the text, then tries hex, the function forms and last the colour names; channels become
 * fractions from 0 to 1, and results are in the RGB space except for CMYK. Hex and CSS output
 * convert to RGB first and round to bytes only at the end.
 */
#include "ofd/types/color.h"

#include <array>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "ofd/base/number_text.h"
#include "ofd/base/unicode_space.h"
#include "ofd/types/boundary.h"

namespace ofd {
namespace {

Color rgb(double r, double g, double b, double alpha = 1) {
  return Color{ColorSpaceType::kRgb, {r, g, b, 0}, alpha};
}

// The parts between "PREFIX(" and ")", split at every comma.
std::vector<std::string_view> split_commas(std::string_view inner) {
  // There is at least one part, as an empty text gives one empty part: "RGB()" fails on its count,
  // while "RGB(1,2,)" passes the count with an empty B.
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = inner.find(',', start);
    if (comma == std::string_view::npos) {
      parts.push_back(inner.substr(start));
      return parts;
    }
    parts.push_back(inner.substr(start, comma - start));
    start = comma + 1;
  }
}

// The match is case-sensitive. `inner` is set only on success and is a view into `text`, so it
// must not outlive it.
bool functional(std::string_view text, std::string_view prefix, std::string_view& inner) {
  if (!text.starts_with(prefix) || !text.ends_with(')') || text.size() < prefix.size() + 1) {
    return false;
  }
  inner = text.substr(prefix.size(), text.size() - prefix.size() - 1);
  return true;
}

std::expected<double, std::string> channel(std::string_view part, std::string_view what) {
  auto v = parse_u8(trim_unicode_space(part));
  if (!v) return std::unexpected(fmt::format("解析{}分量失败: {}", what, v.error()));
  return *v / 255.0;
}

// Takes the number as a fraction already and clamps it instead of failing: an alpha of 1.5 becomes
// 1.
std::expected<double, std::string> fraction(std::string_view part, std::string_view what) {
  auto v = parse_f64(trim_unicode_space(part));
  if (!v) return std::unexpected(fmt::format("解析{}分量失败: {}", what, v.error()));
  return limit_unit(*v);
}

// A group of one or two bytes read as a base-16 byte; "+" then one digit is
// allowed, as the integer grammar allows a plus sign.
std::expected<int, std::string> hex_group(std::string_view g) {
  // The sign is dropped only from a two-byte group, so "+f" reads as 15 while a one-byte "+" goes
  // to the digit test.
  if (g.size() == 2 && g[0] == '+') g.remove_prefix(1);
  int value = 0;
  for (char c : g) {
    const int d = hex_digit(c);
    if (d < 0) return std::unexpected(std::string(kIntInvalidDigit));
    value = value * 16 + d;
  }
  return value;
}

// NaN is settled and the range clamped before the cast, since casting NaN or a huge double to int
// is undefined. 0.5 gives 127.5, which rounds to 128.
int channel_byte(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(v * 255);
  return r < 0 ? 0 : r > 255 ? 255 : static_cast<int>(r);
}

// Reads the R, G and B channels from the first three of `parts` into `out`;
// fails with the first channel's error.
std::expected<void, std::string> rgb_channels(const std::vector<std::string_view>& parts,
                                              std::array<double, 3>& out) {
  static constexpr std::string_view kWhat[] = {"R", "G", "B"};
  // Callers check the count first; with fewer than three parts this would read out of bounds.
  for (size_t i = 0; i < 3; ++i) {
    auto v = channel(parts[i], kWhat[i]);
    if (!v) return std::unexpected(v.error());
    out[i] = *v;
  }
  return {};
}

// Over the hue circle a channel climbs from p to q in the first sixth, stays at q up to one half,
// falls back to p at two thirds and stays there. One wrap is enough for a hue from 0 to 1, as the
// caller shifts it by a third at most. With p = 0 and q = 1, t = 1/12 gives 0.5.
double hsl_channel(double t, double p, double q) {
  constexpr double kSixth = 1.0 / 6.0, kHalf = 0.5, kTwoThirds = 2.0 / 3.0;
  if (t < 0) t += 1;
  else if (t > 1) t -= 1;
  if (t < kSixth) return ((q - p) * 6) * t + p;
  if (t < kHalf) return q;
  if (t < kTwoThirds) return ((kTwoThirds - t) * (q - p)) * 6 + p;
  return p;
}

}  // namespace

std::string_view color_space_name(ColorSpaceType space) {
  // The enumerator is the index, so kColorSpaceNames has to keep the order of ColorSpaceType.
  return kColorSpaceNames[static_cast<size_t>(space)];
}

double limit_unit(double v) {
  // Negated so that NaN, which fails the comparison, becomes 0 too.
  if (!(v >= 0)) v = 0;
  if (v > 1) v = 1;
  return v;
}

std::expected<Color, std::string> parse_hex_color(std::string_view text) {
  while (text.starts_with('#')) text.remove_prefix(1);
  // The length is in bytes, after all leading '#' are gone, so "##fff" reads as white.
  const size_t n = text.size();
  if (n != 3 && n != 6 && n != 8) {
    return std::unexpected(std::string("十六进制颜色长度必须为3、6或8个字符"));
  }
  static constexpr std::string_view kWhat[] = {"红色", "绿色", "蓝色", "Alpha"};
  const size_t width = n == 3 ? 1 : 2;
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / width; ++i) {
    auto v = hex_group(text.substr(i * width, width));
    if (!v) return std::unexpected(fmt::format("解析{}分量失败: {}", kWhat[i], v.error()));
    // A single digit stands for itself doubled: 8 becomes 8 * 17 = 136, the same as 88 in hex.
    bytes[i] = width == 1 ? *v * 17 : *v;
  }
  return rgb(bytes[0] / 255.0, bytes[1] / 255.0, bytes[2] / 255.0,
             n == 8 ? bytes[3] / 255.0 : 1.0);
}

std::optional<Color> named_color(std::string_view name) {
  std::string lower;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else if (name.substr(i, 3) == "\xE2\x84\xAA") {  // KELVIN SIGN lower-cases to k
      lower += 'k';
      // The sign takes three bytes in UTF-8; the loop's own step skips the third.
      i += 2;
    } else {
      return std::nullopt;  // no other non-ASCII letter lower-cases into a name
    }
  }
  // The same quotients as the hex parser makes, so "gray" equals #808080 and "silver" #C0C0C0
  // exactly.
  constexpr double kHalf = 128 / 255.0, kSilver = 192 / 255.0;
  struct Entry {
    std::string_view name;
    double r, g, b;
  };
  static constexpr Entry kNames[] = {
      {"black", 0, 0, 0},         {"white", 1, 1, 1},
      {"red", 1, 0, 0},           {"green", 0, 1, 0},
      {"blue", 0, 0, 1},          {"yellow", 1, 1, 0},
      {"cyan", 0, 1, 1},          {"magenta", 1, 0, 1},
      {"gray", kHalf, kHalf, kHalf}, {"grey", kHalf, kHalf, kHalf},
      {"silver", kSilver, kSilver, kSilver}, {"maroon", kHalf, 0, 0},
      {"olive", kHalf, kHalf, 0}, {"purple", kHalf, 0, kHalf},
      {"teal", 0, kHalf, kHalf},  {"navy", 0, 0, kHalf},
  };
  for (const auto& e : kNames) {
    if (e.name == lower) return rgb(e.r, e.g, e.b);
  }
  return std::nullopt;
}

// Once the opening mark has picked a form, an error in it is final: "RGB(1,2)" reports its count
// and is not tried as a name. Without the closing bracket it falls through to the names and fails
// as an unknown format.
std::expected<Color, std::string> Color::from_str(std::string_view text) {
  const std::string_view t = trim_unicode_space(text);
  if (t.empty()) return std::unexpected(std::string("颜色字符串为空"));
  if (t.starts_with('#')) return parse_hex_color(t);
  std::string_view inner;
  if (functional(t, "RGB(", inner)) {
    const auto parts = split_commas(inner);
    if (parts.size() != 3) return std::unexpected(std::string("RGB颜色需要3个分量"));
    std::array<double, 3> c{};
    if (auto ok = rgb_channels(parts, c); !ok) return std::unexpected(ok.error());
    return rgb(c[0], c[1], c[2]);
  }
  if (functional(t, "RGBA(", inner)) {
    const auto parts = split_commas(inner);
    if (parts.size() != 4) return std::unexpected(std::string("RGBA颜色需要4个分量"));
    std::array<double, 3> c{};
    if (auto ok = rgb_channels(parts, c); !ok) return std::unexpected(ok.error());
    auto a = fraction(parts[3], "A");
    if (!a) return std::unexpected(a.error());
    return rgb(c[0], c[1], c[2], *a);
  }
  if (functional(t, "CMYK(", inner)) {
    const auto parts = split_commas(inner);
    if (parts.size() != 4) return std::unexpected(std::string("CMYK颜色需要4个分量"));
    Color color{ColorSpaceType::kCmyk, {}, 1};
    static constexpr std::string_view kWhat[] = {"C", "M", "Y", "K"};
    for (size_t i = 0; i < 4; ++i) {
      auto v = fraction(parts[i], kWhat[i]);
      if (!v) return std::unexpected(v.error());
      color.components[i] = *v;
    }
    return color;
  }
  if (auto named = named_color(t)) return *named;
  return std::unexpected("无法解析的颜色格式: " + std::string(t));
}

Color Color::to_rgb() const {
  const auto& x = components;
  switch (space) {
    case ColorSpaceType::kRgb:
    case ColorSpaceType::kRgba:
    case ColorSpaceType::kNamed:
      return *this;
    case ColorSpaceType::kCmyk:
      // Black scales down what each ink leaves: C = 0.2 with K = 0.5 gives a red of 0.8 * 0.5 =
      // 0.4.
      return rgb((1 - x[0]) * (1 - x[3]), (1 - x[1]) * (1 - x[3]), (1 - x[2]) * (1 - x[3]), alpha);
    case ColorSpaceType::kGray:
      return rgb(x[0], x[0], x[0], alpha);
    case ColorSpaceType::kHsl: {
      const double h = std::fmod(x[0], 1.0);
      const double s = limit_unit(x[1]);
      const double l = limit_unit(x[2]);
      if (s == 0) return rgb(l, l, l, alpha);
      // q is the highest channel and p the lowest, with l midway: s = 1 and l = 0.25 give q = 0.5
      // and p = 0.
      const double q = l < 0.5 ? (s + 1) * l : (s + l) - s * l;
      const double p = 2 * l - q;
      constexpr double kThird = 1.0 / 3.0;
      return rgb(limit_unit(hsl_channel(h + kThird, p, q)), limit_unit(hsl_channel(h, p, q)),
                 limit_unit(hsl_channel(h - kThird, p, q)), alpha);
    }
    case ColorSpaceType::kHsv: {
      const double s = limit_unit(x[1]);
      const double v = limit_unit(x[2]);
      if (s == 0) return rgb(v, v, v, alpha);
      // Splits the hue into a sector and a position `fr` in it: 0.25 gives f = 1.5, so sector 1
      // and fr = 0.5, where with s = 1 red has fallen to half of v.
      const double f = std::fmod(x[0], 1.0) * 6;
      const std::int32_t i = floor_to_i32(f);
      const std::int32_t sector = i % 6;
      const double fr = f - i;
      const double p = (1 - s) * v;
      const double q = (1 - s * fr) * v;
      const double t = (1 - (1 - fr) * s) * v;
      switch (sector) {
        case 0: return rgb(v, t, p, alpha);
        case 1: return rgb(q, v, p, alpha);
        case 2: return rgb(p, v, t, alpha);
        case 3: return rgb(p, q, v, alpha);
        case 4: return rgb(t, p, v, alpha);
        case 5: return rgb(v, p, q, alpha);
        default: return rgb(0, 0, 0, alpha);  // a negative hue outside sector 0
      }
    }
    case ColorSpaceType::kLab:
      return rgb(1, 1, 1, 1);
  }
  return *this;
}

std::string Color::to_hex() const {
  const Color c = space == ColorSpaceType::kRgb ? *this : to_rgb();
  std::string out = fmt::format("#{:02X}{:02X}{:02X}", channel_byte(c.components[0]),
                                channel_byte(c.components[1]), channel_byte(c.components[2]));
  // An opaque colour gets no alpha byte, with a tolerance for rounding; the negated test makes a
  // NaN alpha print as 00.
  if (!(std::abs(c.alpha - 1) < 1e-6)) out += fmt::format("{:02X}", channel_byte(c.alpha));
  return out;
}

// Channels are written as bytes but alpha as a fraction: half-transparent red gives "rgba(255, 0,
// 0, 0.5)".
std::string Color::to_css() const {
  if (std::abs(alpha - 1) < 1e-6) return to_hex();
  const Color c = to_rgb();
  return fmt::format("rgba({}, {}, {}, {})", channel_byte(c.components[0]),
                     channel_byte(c.components[1]), channel_byte(c.components[2]),
                     format_f64(alpha));
}

std::string Color::debug_string() const {
  return fmt::format("Color {{ space: {}, components: [{}, {}, {}, {}], alpha: {} }}",
                     color_space_name(space), debug_number(components[0]),
                     debug_number(components[1]), debug_number(components[2]),
                     debug_number(components[3]), debug_number(alpha));
}

}  // namespace ofd
