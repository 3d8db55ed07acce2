/*
 * Stateless conversions from document values to what drawing code takes: data URIs, packed
 * colours, font types, dash lists and matrix facts. Results depend on the arguments alone, so
 * calls need no order. Bad numbers raise no error: colour channels and opacity turn NaN into 0,
 * dash lists and inverses come back empty, and the predicates answer false.
 */
#include "ofd/render/render_util.h"

#include <algorithm>
#include <cmath>

#include "ofd/base/base64.h"

namespace ofd {
namespace {

std::uint32_t channel(double unit) {
  const double v = unit * 255.0;
  // Range checks come before the cast, since converting NaN or an out-of-range double to an
  // integer is undefined. 0.5 gives 127.5, hence 127.
  if (std::isnan(v) || v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint32_t>(v);
}

}  // namespace

std::string to_data_uri(std::span<const std::uint8_t> bytes, std::string_view mime) {
  std::string out = "data:";
  out += mime;
  out += ";base64,";
  append_base64(out, bytes);
  return out;
}

std::uint32_t color_to_argb(const Color& color) {
  const Color rgb = color.to_rgb();
  return (channel(rgb.alpha) << 24) | (channel(rgb.components[0]) << 16) |
         (channel(rgb.components[1]) << 8) | channel(rgb.components[2]);
}

std::string font_mime_type(std::string_view location) {
  const auto slash = location.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? location : location.substr(slash + 1);
  const auto dot = name.rfind('.');
  // A name that only starts with a dot (".fonts") has no extension.
  std::string ext = (dot == std::string_view::npos || dot == 0) ? std::string("ttf") : std::string(name.substr(dot + 1));
  // Only ASCII letters are folded, independent of locale. A name ending in a dot leaves an empty
  // extension, which matches nothing below.
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (ext == "woff2") return "font/woff2";
  if (ext == "woff") return "font/woff";
  if (ext == "ttf") return "font/ttf";
  if (ext == "otf") return "font/otf";
  return "application/octet-stream";
}

std::optional<std::vector<double>> dash_intervals(std::span<const double> pattern) {
  // Real patterns hold a handful of entries; a huge one costs every stroke
  // it is used for, so only its first entries are used.
  pattern = pattern.first(std::min(pattern.size(), kMaxDashEntries));
  double sum = 0;
  for (double v : pattern) {
    if (!std::isfinite(v) || v < 0) return std::nullopt;
    sum += v;
  }
  // Rejects empty and all-zero lists, and finite entries whose sum overflows.
  if (!(sum > 0) || !std::isfinite(sum)) return std::nullopt;
  std::vector<double> out(pattern.begin(), pattern.end());
  // Copies from `pattern`, not from `out`, whose iterators the insertion may invalidate: {3,1,2}
  // becomes {3,1,2,3,1,2}.
  if (out.size() % 2 != 0) out.insert(out.end(), pattern.begin(), pattern.end());
  return out;
}

double unit_opacity(double opacity) { return std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0); }

bool all_finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

bool is_finite(const Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.e) && std::isfinite(m.f);
}

// A 2 by 8 scale gives sqrt(16) = 4; abs keeps mirrored matrices, whose determinant is negative,
// from giving NaN.
double mean_scale(const Matrix& m) { return std::sqrt(std::abs(m.a * m.d - m.b * m.c)); }

bool is_placeable_tile(double width, double height, const Matrix& placement) {
  const double det = placement.a * placement.d - placement.b * placement.c;
  // The determinant is tested too because finite entries can overflow when multiplied.
  return all_finite({width, height, det}) && width > 0 && height > 0 && is_finite(placement) && det != 0;
}

std::optional<Matrix> inverse(const Matrix& m) {
  const double det = m.a * m.d - m.b * m.c;
  if (!std::isfinite(det) || det == 0) return std::nullopt;
  // With a = d = 2, e = 10 and the rest 0, det is 4 and the new e is -20 / 4 = -5: x = 3 maps to
  // 16, then back to 3.
  const Matrix inv = Matrix::create(m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.f - m.d * m.e) / det,
                                    (m.b * m.e - m.a * m.f) / det);
  // Dividing by a tiny determinant can still overflow.
  if (!is_finite(inv)) return std::nullopt;
  return inv;
}

}  // namespace ofd
