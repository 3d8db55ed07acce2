#include "ofd/render/raster/internal/raster_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <type_traits>

#include "ofd/render/internal/utf8.h"
#include "ofd/render/raster/internal/cairo_impl.h"
#include "ofd/render/raster/internal/surface_png.h"

namespace ofd::raster {

struct Image::Impl {
  cairo_surface_t* surface = nullptr;
  ~Impl() {
    if (surface) cairo_surface_destroy(surface);
  }
};

namespace {

// Cairo refuses text holding a Unicode noncharacter (U+FDD0..U+FDEF and the
// last two code points of every plane) and then stays in an error state for
// the rest of the page; such a character has no glyph to draw, so it is
// left out.
bool is_noncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }


bool finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Largest font size in user units that is drawn; beyond it Cairo's scaled
// font would fail and put the whole surface into its error state.
constexpr double kMaxFontSize = 1e5;

void set_source(cairo_t* cr, const Paint& paint) {
  const std::uint32_t c = paint.argb;
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        ((c >> 24) & 0xFF) / 255.0);
  cairo_set_antialias(cr, paint.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// Strokes the current path with the paint's stroke settings.
void stroke(cairo_t* cr, const Paint& paint) {
  if (!std::isfinite(paint.stroke_width)) {
    cairo_new_path(cr);
    return;
  }
  static constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                               CAIRO_LINE_CAP_SQUARE};
  static constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                 CAIRO_LINE_JOIN_BEVEL};
  cairo_set_line_cap(cr, kCaps[static_cast<int>(paint.cap)]);
  cairo_set_line_join(cr, kJoins[static_cast<int>(paint.join)]);
  cairo_set_miter_limit(cr, paint.miter_limit);
  if (paint.dash) {
    cairo_set_dash(cr, paint.dash->intervals.data(), static_cast<int>(paint.dash->intervals.size()),
                   paint.dash->phase);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  // A line at most a device pixel wide is scan-converted on Cairo's coarser
  // grid: its coverage needs few levels, and the fine grid's cost grows with
  // every row a long line crosses (a drawing of 50,000 thin polylines takes
  // twice as long on it).
  const cairo_antialias_t antialias = cairo_get_antialias(cr);
  auto thin_stroke = [&] {
    if (antialias != CAIRO_ANTIALIAS_DEFAULT) return cairo_stroke(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    cairo_stroke(cr);
    cairo_set_antialias(cr, antialias);
  };
  if (paint.stroke_width <= 0) {
    // A hairline: one device pixel whatever the transform. The path is
    // already in device space, so dropping the matrix keeps the geometry.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_line_width(cr, 1.0);
    thin_stroke();
    cairo_restore(cr);
  } else {
    cairo_set_line_width(cr, paint.stroke_width);
    double wx = paint.stroke_width, wy = 0;
    double hx = 0, hy = paint.stroke_width;
    cairo_user_to_device_distance(cr, &wx, &wy);
    cairo_user_to_device_distance(cr, &hx, &hy);
    if (std::max(std::hypot(wx, wy), std::hypot(hx, hy)) <= 1.0) {
      thin_stroke();
    } else {
      cairo_stroke(cr);
    }
  }
}

// Sets a gradient of the paint as the source; the end colours continue
// beyond the ends (transparent ones where it does not extend). Returns
// false when it cannot be drawn.
bool set_gradient_source(cairo_t* cr, const Gradient& g) {
  if (!is_drawable(g)) return false;
  cairo_pattern_t* pattern = g.kind == Gradient::Kind::kAxial
                                 ? cairo_pattern_create_linear(g.x0, g.y0, g.x1, g.y1)
                                 : cairo_pattern_create_radial(g.x0, g.y0, g.r0, g.x1, g.y1, g.r1);
  for (const GradientStop& stop : drawn_stops(g)) {
    const Color c = stop.color.to_rgb();
    auto unit = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    cairo_pattern_add_color_stop_rgba(pattern, unit(stop.offset), unit(c.components[0]), unit(c.components[1]),
                                      unit(c.components[2]), unit(c.alpha));
  }
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  const bool usable = cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS;
  if (usable) cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
  return usable;
}

// Sets a Gouraud mesh as the source: a patch per triangle, after one of the
// back colour (when the mesh has one) over all that can be painted.
// Returns false when it cannot be drawn.
bool set_mesh_source(cairo_t* cr, const GouraudMesh& mesh) {
  if (!is_drawable(mesh)) return false;
  cairo_pattern_t* pattern = cairo_pattern_create_mesh();
  auto unit = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
  auto corner = [&](unsigned i, const Color& c) {
    cairo_mesh_pattern_set_corner_color_rgba(pattern, i, unit(c.components[0]), unit(c.components[1]),
                                             unit(c.components[2]), unit(c.alpha));
  };
  if (mesh.back_color) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_mesh_pattern_begin_patch(pattern);
    cairo_mesh_pattern_move_to(pattern, x0, y0);
    cairo_mesh_pattern_line_to(pattern, x1, y0);
    cairo_mesh_pattern_line_to(pattern, x1, y1);
    cairo_mesh_pattern_line_to(pattern, x0, y1);
    for (unsigned i = 0; i < 4; ++i) corner(i, *mesh.back_color);
    cairo_mesh_pattern_end_patch(pattern);
  }
  for (const MeshTriangle& t : mesh.triangles) {
    cairo_mesh_pattern_begin_patch(pattern);
    cairo_mesh_pattern_move_to(pattern, t[0].x, t[0].y);
    cairo_mesh_pattern_line_to(pattern, t[1].x, t[1].y);
    cairo_mesh_pattern_line_to(pattern, t[2].x, t[2].y);
    for (unsigned i = 0; i < 3; ++i) corner(i, t[i].color);
    cairo_mesh_pattern_end_patch(pattern);
  }
  const bool usable = cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS;
  if (usable) cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
  return usable;
}

// Sets a tile of the paint, repeated, as the source. Returns false when it
// cannot be drawn.
bool set_tile_source(cairo_t* cr, const Image& tile, const Affine& to_user) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, to_user.a, to_user.b, to_user.c, to_user.d, to_user.e, to_user.f);
  // Cairo's pattern matrix goes the other way: from user space to pixels.
  if (!finite({m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) || cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS ||
      !finite({m.xx, m.yx, m.xy, m.yy, m.x0, m.y0})) {
    return false;
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile.impl().surface);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_matrix(pattern, &m);
  const bool usable = cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS;
  if (usable) cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
  return usable;
}

// Sets the paint's colour, gradient or tile as the source; returns false
// when there is nothing that can be drawn.
bool set_paint_source(cairo_t* cr, const Paint& paint) {
  set_source(cr, paint);
  if (paint.tile) return set_tile_source(cr, *paint.tile, paint.tile_to_user);
  if (paint.mesh) return set_mesh_source(cr, *paint.mesh);
  if (paint.gradient) return set_gradient_source(cr, *paint.gradient);
  return true;
}

// The filter for an image drawn under the matrix in force, in image pixels:
// one drawn smaller than its pixels along either axis is averaged (a
// dithered scan or a halftone then shows its tones, not a moire of
// picked pixels); one drawn at its size or larger keeps hard pixel edges,
// which barcodes and scanned line art need.
cairo_filter_t image_filter(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const double x_scale = std::hypot(m.xx, m.yx);
  const double y_scale = std::hypot(m.xy, m.yy);
  return x_scale < 1 || y_scale < 1 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;
}

void paint_current_path(cairo_t* cr, const Paint& paint) {
  if (!set_paint_source(cr, paint)) {
    cairo_new_path(cr);
    return;
  }
  if (paint.style == PaintStyle::kFill) {
    cairo_fill(cr);
  } else {
    stroke(cr, paint);
  }
}

}  // namespace

std::optional<Dash> make_dash(std::span<const double> intervals, double phase) {
  if (intervals.size() < 2 || intervals.size() % 2 != 0 || !std::isfinite(phase)) return std::nullopt;
  double sum = 0;
  for (double v : intervals) {
    if (!std::isfinite(v) || v < 0) return std::nullopt;
    sum += v;
  }
  if (!(sum > 0) || !std::isfinite(sum)) return std::nullopt;
  return Dash{std::vector<double>(intervals.begin(), intervals.end()), phase};
}

void Path::inject_move() {
  if (!has_current_) move_to(start_x_, start_y_);
}

void Path::move_to(double x, double y) {
  segments_.push_back({Verb::kMove, {x, y}});
  has_current_ = true;
  cur_x_ = start_x_ = x;
  cur_y_ = start_y_ = y;
}

void Path::line_to(double x, double y) {
  inject_move();
  segments_.push_back({Verb::kLine, {x, y}});
  cur_x_ = x, cur_y_ = y;
}

void Path::cubic_to(double x1, double y1, double x2, double y2, double x, double y) {
  inject_move();
  segments_.push_back({Verb::kCubic, {x1, y1, x2, y2, x, y}});
  cur_x_ = x, cur_y_ = y;
}

void Path::quad_to(double x1, double y1, double x, double y) {
  inject_move();
  const double x0 = cur_x_, y0 = cur_y_;
  cubic_to(x0 + 2.0 / 3.0 * (x1 - x0), y0 + 2.0 / 3.0 * (y1 - y0), x + 2.0 / 3.0 * (x1 - x),
           y + 2.0 / 3.0 * (y1 - y), x, y);
}

void Path::close() {
  if (segments_.empty()) return;
  segments_.push_back({Verb::kClose, {}});
  // The next segment starts where this contour started.
  has_current_ = false;
  cur_x_ = start_x_, cur_y_ = start_y_;
}

bool Path::is_finite() const {
  for (const auto& s : segments_) {
    if (!finite({s.pts[0], s.pts[1], s.pts[2], s.pts[3], s.pts[4], s.pts[5]})) return false;
  }
  return true;
}

Image::Image(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Image::~Image() = default;
int Image::width() const { return cairo_image_surface_get_width(impl_->surface); }
int Image::height() const { return cairo_image_surface_get_height(impl_->surface); }

std::shared_ptr<const Image> Image::from_rgba(const RgbaImage& rgba) {
  if (!image_size_allowed(rgba.width, rgba.height) ||
      rgba.pixels.size() != std::size_t{rgba.width} * rgba.height * 4) {
    return nullptr;
  }
  const int w = static_cast<int>(rgba.width), h = static_cast<int>(rgba.height);
  auto impl = std::make_unique<Impl>();
  impl->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(impl->surface);
  unsigned char* data = cairo_image_surface_get_data(impl->surface);
  const int stride = cairo_image_surface_get_stride(impl->surface);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const std::uint8_t* src = rgba.pixels.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, src += 4) {
      const unsigned a = src[3];
      if (a == 255) {  // most images are opaque: nothing to multiply
        row[x] = 0xFF000000u | (unsigned{src[0]} << 16) | (unsigned{src[1]} << 8) | src[2];
        continue;
      }
      auto pm = [a](unsigned c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pm(src[0]) << 16) | (pm(src[1]) << 8) | pm(src[2]);
    }
  }
  cairo_surface_mark_dirty(impl->surface);
  return std::make_shared<const Image>(std::move(impl));
}

struct Canvas::Impl {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  ~Impl() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
  // Sets the matrix when Cairo would accept it.
  bool set_matrix_checked(const cairo_matrix_t& m) {
    const double det = m.xx * m.yy - m.yx * m.xy;
    if (!finite({m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) || !std::isfinite(det) || det == 0) return false;
    cairo_set_matrix(cr, &m);
    return true;
  }
};

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Canvas::~Canvas() = default;

std::unique_ptr<Canvas> Canvas::create(int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  impl->cr = cairo_create(impl->surface);
  if (cairo_status(impl->cr) != CAIRO_STATUS_SUCCESS) return nullptr;
  return std::unique_ptr<Canvas>(new Canvas(std::move(impl)));
}

int Canvas::width() const { return cairo_image_surface_get_width(impl_->surface); }
int Canvas::height() const { return cairo_image_surface_get_height(impl_->surface); }

void Canvas::save() { cairo_save(impl_->cr); }
void Canvas::restore() { cairo_restore(impl_->cr); }

void Canvas::translate(double x, double y) { concat(Affine{1, 0, 0, 1, x, y}); }
void Canvas::scale(double s) { concat(Affine{s, 0, 0, s, 0, 0}); }

bool Canvas::concat(const Affine& a) {
  if (!finite({a.a, a.b, a.c, a.d, a.e, a.f})) return false;
  cairo_matrix_t cur;
  cairo_get_matrix(impl_->cr, &cur);
  cairo_matrix_t m;
  cairo_matrix_init(&m, a.a, a.b, a.c, a.d, a.e, a.f);
  cairo_matrix_t product;
  cairo_matrix_multiply(&product, &m, &cur);  // m first, then the current matrix
  return impl_->set_matrix_checked(product);
}

void Canvas::begin_layer() { cairo_push_group(impl_->cr); }

void Canvas::end_layer(BlendMode blend) {
  // Keep in sync with BlendMode: Cairo has an operator for each.
  static constexpr std::array<cairo_operator_t, 16> kOperators = {
      CAIRO_OPERATOR_OVER,        CAIRO_OPERATOR_MULTIPLY,       CAIRO_OPERATOR_SCREEN,
      CAIRO_OPERATOR_OVERLAY,     CAIRO_OPERATOR_DARKEN,         CAIRO_OPERATOR_LIGHTEN,
      CAIRO_OPERATOR_COLOR_DODGE, CAIRO_OPERATOR_COLOR_BURN,     CAIRO_OPERATOR_HARD_LIGHT,
      CAIRO_OPERATOR_SOFT_LIGHT,  CAIRO_OPERATOR_DIFFERENCE,     CAIRO_OPERATOR_EXCLUSION,
      CAIRO_OPERATOR_HSL_HUE,     CAIRO_OPERATOR_HSL_SATURATION, CAIRO_OPERATOR_HSL_COLOR,
      CAIRO_OPERATOR_HSL_LUMINOSITY};
  static_assert(kOperators.size() == static_cast<std::size_t>(BlendMode::kLuminosity) + 1);
  cairo_t* cr = impl_->cr;
  cairo_pop_group_to_source(cr);
  cairo_save(cr);
  cairo_set_operator(cr, kOperators[static_cast<std::size_t>(blend)]);
  cairo_paint(cr);
  cairo_restore(cr);
}

void Canvas::set_current_path(const Path& path) {
  cairo_t* cr = impl_->cr;
  cairo_new_path(cr);
  for (const auto& s : path.segments()) {
    switch (s.verb) {
      case Path::Verb::kMove: cairo_move_to(cr, s.pts[0], s.pts[1]); break;
      case Path::Verb::kLine: cairo_line_to(cr, s.pts[0], s.pts[1]); break;
      case Path::Verb::kCubic:
        cairo_curve_to(cr, s.pts[0], s.pts[1], s.pts[2], s.pts[3], s.pts[4], s.pts[5]);
        break;
      case Path::Verb::kClose: cairo_close_path(cr); break;
    }
  }
  cairo_set_fill_rule(cr, path.even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

void Canvas::draw_path(const Path& path, const Paint& paint) {
  if (!path.is_finite()) return;
  set_current_path(path);
  paint_current_path(impl_->cr, paint);
}

void Canvas::clip(const Path& path) {
  if (path.is_finite()) {
    set_current_path(path);
  } else {
    cairo_new_path(impl_->cr);  // an empty path clips everything away
  }
  cairo_clip(impl_->cr);
}

void Canvas::draw_rect(double x, double y, double w, double h, const Paint& paint) {
  if (!finite({x, y, w, h})) return;
  cairo_new_path(impl_->cr);
  cairo_rectangle(impl_->cr, x, y, w, h);
  cairo_set_fill_rule(impl_->cr, CAIRO_FILL_RULE_WINDING);
  paint_current_path(impl_->cr, paint);
}

void Canvas::draw_image(const Image& image, double x, double y, double w, double h, const Paint& paint) {
  if (!finite({x, y, w, h}) || w == 0 || h == 0) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  if (concat(Affine{w / image.width(), 0, 0, h / image.height(), x, y})) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, image.width(), image.height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, image.impl().surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), image_filter(cr));
    cairo_paint_with_alpha(cr, paint.alpha() / 255.0);
  }
  cairo_restore(cr);
}

namespace {

// Sets `face` at `size` in `shape` as the font in force.
void select_font(cairo_t* cr, const Typeface& face, double size, const GlyphShape& shape) {
  cairo_set_font_face(cr, face.impl().cairo_face);
  if (shape.h_scale == 1.0 && shape.slant == 0.0) {
    cairo_set_font_size(cr, size);
    return;
  }
  // Font space has y pointing down: height above the baseline is -y.
  cairo_matrix_t m;
  cairo_matrix_init(&m, size * shape.h_scale, 0, -size * shape.slant, size, 0, 0);
  cairo_set_font_matrix(cr, &m);
}

bool drawable(double x, double y, double size, const GlyphShape& shape) {
  return finite({x, y, size, shape.h_scale, shape.slant}) && size > 0 && size <= kMaxFontSize &&
         shape.h_scale > 0 && shape.h_scale <= kMaxFontSize;
}

// The advance of `glyph` in the font in force, with `act` called to draw
// it or add its outline at (x, y) (the current point set for a character,
// the glyph given for a number). Nothing for a number the face lacks.
template <class Act>
double with_glyph(cairo_t* cr, const GlyphRef& glyph, double x, double y, const Typeface& face, Act&& act) {
  cairo_text_extents_t ext;
  if (glyph.index) {
    if (*glyph.index >= face.glyph_count()) return 0;
    const cairo_glyph_t g{*glyph.index, x, y};
    cairo_glyph_extents(cr, &g, 1, &ext);
    act([&] { return &g; });
    return ext.x_advance;
  }
  std::string utf8;
  internal::append_utf8(utf8, glyph.ch);
  cairo_text_extents(cr, utf8.c_str(), &ext);
  act([&] { return utf8.c_str(); });
  return ext.x_advance;
}

}  // namespace

double Canvas::draw_char(char32_t c, double x, double y, const Typeface& face, double size,
                         const Paint& paint) {
  return draw_glyph(GlyphRef{c, std::nullopt}, x, y, face, size, GlyphShape{}, paint);
}

double Canvas::draw_glyph(const GlyphRef& glyph, double x, double y, const Typeface& face, double size,
                          const GlyphShape& shape, const Paint& paint) {
  if (!drawable(x, y, size, shape) || (!glyph.index && is_noncharacter(glyph.ch))) return 0;
  cairo_t* cr = impl_->cr;
  select_font(cr, face, size, shape);
  return with_glyph(cr, glyph, x, y, face, [&](auto what) {
    if (!set_paint_source(cr, paint)) return;
    cairo_new_path(cr);
    using W = decltype(what());
    if constexpr (std::is_same_v<W, const cairo_glyph_t*>) {
      cairo_show_glyphs(cr, what(), 1);
    } else {
      cairo_move_to(cr, x, y);
      cairo_show_text(cr, what());
    }
    cairo_new_path(cr);
  });
}

double Canvas::append_char_outline(Path& path, char32_t c, double x, double y, const Typeface& face, double size,
                                  const Affine& m) {
  return append_glyph_outline(path, GlyphRef{c, std::nullopt}, x, y, face, size, GlyphShape{}, m);
}

double Canvas::append_glyph_outline(Path& path, const GlyphRef& glyph, double x, double y, const Typeface& face,
                                   double size, const GlyphShape& shape, const Affine& m) {
  if (!drawable(x, y, size, shape) || (!glyph.index && is_noncharacter(glyph.ch))) return 0;
  cairo_t* cr = impl_->cr;
  double advance = 0;
  cairo_new_path(cr);
  cairo_save(cr);
  if (concat(m)) {
    select_font(cr, face, size, shape);
    advance = with_glyph(cr, glyph, x, y, face, [&](auto what) {
      using W = decltype(what());
      if constexpr (std::is_same_v<W, const cairo_glyph_t*>) {
        cairo_glyph_path(cr, what(), 1);
      } else {
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, what());
      }
    });
  }
  // The path is no part of the saved state: after the restore it reads back
  // in the coordinates of the other segments.
  cairo_restore(cr);
  cairo_path_t* outline = cairo_copy_path(cr);
  if (outline->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < outline->num_data; i += outline->data[i].header.length) {
      const cairo_path_data_t* d = &outline->data[i];
      switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO: path.move_to(d[1].point.x, d[1].point.y); break;
        case CAIRO_PATH_LINE_TO: path.line_to(d[1].point.x, d[1].point.y); break;
        case CAIRO_PATH_CURVE_TO:
          path.cubic_to(d[1].point.x, d[1].point.y, d[2].point.x, d[2].point.y, d[3].point.x, d[3].point.y);
          break;
        case CAIRO_PATH_CLOSE_PATH: path.close(); break;
      }
    }
  }
  cairo_path_destroy(outline);
  cairo_new_path(cr);
  return advance;
}

Affine Canvas::matrix() const {
  cairo_matrix_t m;
  cairo_get_matrix(impl_->cr, &m);
  return Affine{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

std::shared_ptr<const Image> Canvas::to_image() const {
  if (cairo_surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS || cairo_status(impl_->cr) != CAIRO_STATUS_SUCCESS) {
    return nullptr;
  }
  cairo_surface_flush(impl_->surface);
  auto impl = std::make_unique<Image::Impl>();
  impl->surface = cairo_surface_reference(impl_->surface);
  return std::make_shared<const Image>(std::move(impl));
}

Status Canvas::status() const {
  const cairo_status_t s = cairo_status(impl_->cr);
  if (s == CAIRO_STATUS_SUCCESS) return ok();
  return std::unexpected(OfdError::render_error(cairo_status_to_string(s)));
}

Result<std::vector<std::uint8_t>> Canvas::encode_png() const {
  cairo_surface_flush(impl_->surface);
  // Cairo's own PNG writer deflates at zlib's default level with adaptive
  // filters, which costs several times the drawing of a page; the pixels go
  // through the fast encoder instead, un-premultiplied as Cairo would.
  const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
  if (data == nullptr || width() <= 0 || height() <= 0) {
    return std::unexpected(OfdError::render_error("no surface to encode"));
  }
  return argb_surface_png(data, width(), height(), cairo_image_surface_get_stride(impl_->surface));
}

std::uint32_t Canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  cairo_surface_flush(impl_->surface);
  const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
  const int stride = cairo_image_surface_get_stride(impl_->surface);
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
  const unsigned a = p >> 24;
  if (a == 0) return 0;
  auto un = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
  return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

}  // namespace ofd::raster
