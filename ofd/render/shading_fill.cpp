/*
 * Reads the paint a colour holds and turns it into something a backend can draw. shaded_paint
 * picks the kind of paint and multiplies the colour's alpha into the caller's; shading_gradient
 * then maps points and radii to the page through gradient_of, with stops from stops_of. Patterns
 * and Gouraud shadings go to tiling_pattern and gouraud_mesh instead.
 */
#include "ofd/render/shading_fill.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "ofd/model/color_paint.h"
#include "ofd/render/render_util.h"

namespace ofd {
namespace {

std::optional<double> finite(const std::optional<double>& v) {
  if (v && std::isfinite(*v)) return v;
  return std::nullopt;
}

// The colour of a segment, its @Alpha (0 to 255) read when finite.
Color segment_color(const ColorValue& colour) {
  // Only the value and alpha are carried over; a non-finite alpha counts as absent.
  ColorValue plain = ColorValue::create(colour.value);
  plain.alpha = finite(colour.alpha);
  return plain.to_color();
}

// The stops of the segments that hold a colour, every alpha times `alpha`.
std::vector<GradientStop> stops_of(const std::vector<ShadingSegment>& segments, double alpha) {
  // Collected first because the even spread depends on how many segments have a colour, not on how
  // many there are.
  std::vector<std::pair<std::optional<double>, Color>> coloured;
  for (const ShadingSegment& seg : segments) {
    if (!seg.color) continue;
    Color color = segment_color(*seg.color);
    color.alpha *= alpha;
    coloured.emplace_back(finite(seg.position), color);
  }
  std::vector<GradientStop> stops;
  for (std::size_t i = 0; i < coloured.size(); ++i) {
    // A single stop sits at 0, which also avoids dividing by zero. Three give 0, 0.5 and 1; if the
    // second has Position 0.2, the others keep 0 and 1.
    const double even = coloured.size() == 1 ? 0.0 : static_cast<double>(i) / (coloured.size() - 1);
    stops.push_back({coloured[i].first.value_or(even), coloured[i].second});
  }
  return stops;
}

// The gradient of either shading kind, from its common fields.
template <class Shading>
std::optional<Gradient> gradient_of(const Shading& shd, Gradient::Kind kind, double r0, double r1, const Matrix& m,
                                    double alpha) {
  if (!shd.start_point || !shd.end_point) return std::nullopt;
  Gradient g;
  g.kind = kind;
  auto map = [&](const ShadingPosition& p) {
    return std::pair{m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f};
  };
  std::tie(g.x0, g.y0) = map(*shd.start_point);
  std::tie(g.x1, g.y1) = map(*shd.end_point);
  const double scale = mean_scale(m);
  g.r0 = r0 * scale;
  g.r1 = r1 * scale;
  g.stops = stops_of(shd.segments, alpha);
  const std::uint32_t extend = shd.extend.value_or(0);
  // Values above 3 extend neither end.
  g.extend_start = extend == 1 || extend == 3;
  g.extend_end = extend == 2 || extend == 3;
  if (g.stops.empty() || !is_drawable(g)) return std::nullopt;
  return g;
}

// A colour's @Alpha (0 to 255) as a factor; absent gives 1.
double colour_alpha(std::optional<double> alpha) {
  if (!alpha) return 1.0;
  // NaN has to be caught first, since std::clamp would pass it through; 51 gives 0.2 and 300 gives
  // 1.
  return std::isnan(*alpha) ? 0.0 : std::clamp(*alpha / 255.0, 0.0, 1.0);
}

}  // namespace

std::optional<Gradient> shading_gradient(const AxialShading& shading, const Matrix& m, double alpha) {
  return gradient_of(shading, Gradient::Kind::kAxial, 0, 0, m, alpha);
}

std::optional<Gradient> shading_gradient(const RadialShading& shading, const Matrix& m, double alpha) {
  // A radius that is absent or not finite counts as 0.
  return gradient_of(shading, Gradient::Kind::kRadial, finite(shading.start_radius).value_or(0),
                     finite(shading.end_radius).value_or(0), m, alpha);
}

std::optional<ShadedPaint> shaded_paint(const std::optional<ColorValue>& colour, const Matrix& to_page,
                                        double alpha) {
  if (!colour || !colour->paint) return std::nullopt;
  const double paint_alpha = alpha * colour_alpha(colour->alpha);
  const ColorPaint& paint = *colour->paint;
  if (const auto* pattern = paint.get_if<Pattern>()) {
    return ShadedPaint{std::nullopt, nullptr, tiling_pattern(*pattern), paint_alpha};
  }
  if (const auto* axial = paint.get_if<AxialShading>()) {
    return ShadedPaint{shading_gradient(*axial, to_page, paint_alpha), nullptr, std::nullopt, paint_alpha};
  }
  if (const auto* radial = paint.get_if<RadialShading>()) {
    return ShadedPaint{shading_gradient(*radial, to_page, paint_alpha), nullptr, std::nullopt, paint_alpha};
  }
  std::optional<GouraudMesh> mesh;
  if (const auto* gouraud = paint.get_if<GouraudShading>()) mesh = gouraud_mesh(*gouraud, to_page, paint_alpha);
  if (const auto* lattice = paint.get_if<LaGouraudShading>()) mesh = gouraud_mesh(*lattice, to_page, paint_alpha);
  // A mesh that cannot be drawn, or paint of another kind, falls through to the empty result.
  if (mesh && is_drawable(*mesh)) {
    return ShadedPaint{std::nullopt, std::make_shared<const GouraudMesh>(std::move(*mesh)), std::nullopt, paint_alpha};
  }
  // An empty ShadedPaint means that nothing is painted; std::nullopt here would tell the caller to
  // use the plain colour.
  return ShadedPaint{std::nullopt, nullptr, std::nullopt, paint_alpha};
}

}  // namespace ofd
