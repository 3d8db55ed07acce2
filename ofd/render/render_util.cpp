#include "ofd/render/render_util.h"

#include <cmath>

#include "ofd/render/svg/svg_text.h"

namespace ofd {
namespace {

std::uint32_t channel(double unit) {
  const double v = unit * 255.0;
  if (std::isnan(v) || v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint32_t>(v);
}

}  // namespace

std::string to_data_uri(std::span<const std::uint8_t> bytes, std::string_view mime) {
  return svg::data_uri(mime, bytes);
}

std::uint32_t color_to_argb(const Color& color) {
  const Color rgb = color.to_rgb();
  return (channel(rgb.alpha) << 24) | (channel(rgb.components[0]) << 16) |
         (channel(rgb.components[1]) << 8) | channel(rgb.components[2]);
}

}  // namespace ofd
