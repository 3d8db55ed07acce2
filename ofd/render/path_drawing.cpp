#include "ofd/render/path_drawing.h"

#include <cmath>

#include "ofd/render/path_data.h"
#include "ofd/render/render_util.h"
#include "ofd/render/shading_fill.h"

namespace ofd {

DrawParams path_draw_params(const PathObject& path, const DrawParams& inherited) {
  DrawParams p = inherited;
  if (path.fill_color && path.fill_color->names_color()) p.fill_color = path.fill_color->to_color();
  // Without a stroke colour of its own a path takes the one in force (its
  // layer's), and black when none is.
  if (path.stroke_color && path.stroke_color->names_color()) {
    p.stroke_color = path.stroke_color->to_color();
  } else if (!p.stroke_color) {
    p.stroke_color = Color{ColorSpaceType::kRgb, {0, 0, 0, 0}, 1};
  }
  p.fill_rule = path.fill_rule.value_or(FillRule::kNonZero);
  if (path.line_width) p.stroke_width = *path.line_width;
  // Producers write the side a rule was drawn from into the width's sign
  // (LineWidth="-0.353"): a line is as wide as the width's magnitude, be it
  // the object's own or the one it inherits.
  p.stroke_width = std::fabs(p.stroke_width);
  if (path.line_cap) p.line_cap = *path.line_cap;
  if (path.line_join) p.line_join = *path.line_join;
  if (path.miter_limit) p.miter_limit = *path.miter_limit;
  if (path.dash_pattern) p.dash_pattern = *path.dash_pattern;
  if (path.dash_offset) p.dash_offset = *path.dash_offset;
  return p;
}

Status draw_path_object(const PathObject& path, const DrawParams& inherited, const Matrix& ctm,
                        RenderBackend& backend, double alpha, const PatternTiles& tiles) {
  OFD_ASSIGN_OR_RETURN(const Boundary box, path.box());
  // The flags mean what they say, with the standard's defaults (stroke on,
  // fill off): most real files leave @Stroke out and expect an outline, and
  // write Stroke="false" on filled shapes that must not get one, so a
  // fill-only path goes out without a stroke colour.
  const bool fill = path.fill.value_or(false);
  const bool stroke = path.stroke.value_or(true);
  DrawParams params = path_draw_params(path, inherited);
  if (params.fill_color) params.fill_color->alpha *= alpha;
  if (params.stroke_color) params.stroke_color->alpha *= alpha;
  // The object's own transform maps its points into the box, whose origin
  // then places them on the page, as for text.
  Matrix m = path.ctm ? *path.ctm : Matrix{};
  m = m.multiply(Matrix::create(1, 0, 0, 1, box.x, box.y)).multiply(ctm);
  if (!is_finite(m)) return std::unexpected(OfdError::render_error("path transform is not finite: " + m.to_string()));
  // Widths and dash lengths are in the path's own space: they scale with
  // its transforms as its points do (by the mean scale of the matrix).
  const double scale = mean_scale(m);
  if (scale != 1.0 && std::isfinite(scale)) {
    params.stroke_width *= scale;
    params.dash_offset *= scale;
    if (params.dash_pattern) {
      for (double& v : *params.dash_pattern) v *= scale;
    }
  }
  // A colour that holds a shading paints with its gradient, one that holds
  // a pattern with its tile; one that cannot be drawn paints nothing, never
  // its stand-in @Value. Tiles are drawn before the path's parameters go to
  // the backend: drawing one sets parameters of its own.
  bool fill_drawn = fill;
  bool stroke_drawn = stroke;
  params.fill_gradient.reset();
  params.stroke_gradient.reset();
  params.fill_mesh.reset();
  params.stroke_mesh.reset();
  params.fill_tile.reset();
  params.stroke_tile.reset();
  auto paint = [&](const std::optional<ColorValue>& colour, std::optional<Gradient>& gradient,
                   std::shared_ptr<const GouraudMesh>& mesh, std::optional<std::size_t>& tile) {
    auto shaded = shaded_paint(colour, m, alpha);
    if (!shaded) return true;
    gradient = std::move(shaded->gradient);
    mesh = std::move(shaded->mesh);
    if (shaded->pattern && tiles) {
      tile = tiles(*shaded->pattern, pattern_placement(*shaded->pattern, m, Matrix{}), shaded->alpha);
    }
    return gradient.has_value() || mesh != nullptr || tile.has_value();
  };
  if (fill) fill_drawn = paint(path.fill_color, params.fill_gradient, params.fill_mesh, params.fill_tile);
  if (stroke) stroke_drawn = paint(path.stroke_color, params.stroke_gradient, params.stroke_mesh, params.stroke_tile);
  // A path filled without a stroke goes out without a stroke colour.
  if (!stroke_drawn) params.stroke_color.reset();
  OFD_RETURN_IF_ERROR(backend.set_draw_params(params));
  OFD_RETURN_IF_ERROR(backend.begin_path());
  OFD_RETURN_IF_ERROR(parse_path_data(path.abbreviated_data, PathTransform{m.a, m.b, m.c, m.d, m.e, m.f}, backend));
  if (fill_drawn && stroke_drawn) return backend.fill_and_stroke_path(params.fill_rule);
  if (fill_drawn) return backend.fill_path(params.fill_rule);
  if (stroke_drawn) return backend.stroke_path();
  return ok();
}

}  // namespace ofd
