// SkiaBackend: the raster render backend. It keeps the behaviour, names and
// messages of a Skia raster backend (one paint and one path reconfigured by
// the operations, image and font caches, PNG output of the last page) and
// draws through the Cairo canvas of raster/internal.
#include "ofd/render/raster/skia_backend.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "ofd/base/number_text.h"
#include "ofd/render/image_codec.h"
#include "ofd/render/internal/utf8.h"
#include "ofd/render/raster/internal/raster_canvas.h"
#include "ofd/render/raster/internal/raster_fonts.h"
#include "ofd/render/substitute_fit.h"
#include "ofd/render/synthetic_style.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/render_util.h"
#include "ofd/types/boundary.h"

namespace ofd {
namespace {

// Skia works in 32-bit floats; values past the float range become
// infinite here instead of by an undefined conversion.
double narrow(double v) {
  if (std::isnan(v)) return v;
  if (v > FLT_MAX) return HUGE_VAL;
  if (v < -FLT_MAX) return -HUGE_VAL;
  return static_cast<double>(static_cast<float>(v));
}

raster::Affine matrix_to_skia(const Matrix& m) {
  return {narrow(m.a), narrow(m.b), narrow(m.c), narrow(m.d), narrow(m.e), narrow(m.f)};
}

// Truncates toward zero into int32, saturating; NaN gives 0.
std::int32_t to_pixels(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

std::uint8_t unit_to_byte(double unit) {
  if (std::isnan(unit) || unit <= 0) return 0;
  if (unit >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(unit * 255.0));
}

raster::StrokeCap to_cap(LineCap c) {
  return c == LineCap::kRound ? raster::StrokeCap::kRound
         : c == LineCap::kSquare ? raster::StrokeCap::kSquare
                                 : raster::StrokeCap::kButt;
}

raster::StrokeJoin to_join(LineJoin j) {
  return j == LineJoin::kRound ? raster::StrokeJoin::kRound
         : j == LineJoin::kBevel ? raster::StrokeJoin::kBevel
                                 : raster::StrokeJoin::kMiter;
}

struct CachedFont {
  std::shared_ptr<const raster::Typeface> face;
  double size = 4.0;
  bool embedded = false;  // the run's own font: its glyph numbers are meaningful
  SystemFont system;      // for a system face: the lookup's choice, stand-in or not
};

class SkiaBackend final : public RenderBackend {
 public:
  explicit SkiaBackend(const RenderConfig& config) { paint_.antialias = config.antialias; }

  Status begin_render(const RenderConfig& config) override {
    fmt::print("skia begin_render: {}\n", debug_string(config));
    std::fflush(stdout);
    stats_ = {};
    png_bytes_.clear();
    paint_.antialias = config.antialias;
    return ok();
  }

  Status end_render() override {
    if (!surface_) return ok();
    auto png = surface_->encode_png();
    if (png && !png->empty()) {
      png_bytes_ = std::move(*png);
      fmt::print("skia end_render len:{}\n", png_bytes_.size());
      std::fflush(stdout);
    }
    surface_.reset();
    return ok();
  }

  Status begin_page(const Page& page, const RenderConfig& config) override {
    auto box = Boundary::parse(page.area.physical_box);
    if (!box) return std::unexpected(OfdError::render_error(box.error()));
    const double s = config.scale;
    const std::int32_t w = to_pixels(box->width * s);
    const std::int32_t h = to_pixels(box->height * s);
    fmt::print("skia begin_page: {}, {}, {}\n", w, h, format_f64(s));
    std::fflush(stdout);
    // A page past the largest texture would allocate without bound.
    const auto [max_w, max_h] = config.max_texture_size;
    std::unique_ptr<raster::Canvas> canvas;
    if (w >= 1 && h >= 1 && static_cast<std::uint32_t>(w) <= max_w && static_cast<std::uint32_t>(h) <= max_h) {
      canvas = raster::Canvas::create(w, h);
    }
    if (!canvas) return std::unexpected(OfdError::unsupported("创建Skia表面失败"));
    open_tiles_.clear();
    tiles_.clear();
    tile_pixels_ = 0;
    surface_ = std::move(canvas);
    translates_.clear();
    clip_depth_ = 0;
    surface_->scale(narrow(s));
    if (config.render_background) {
      paint_.argb = color_to_argb(config.background_color);
      paint_.style = raster::PaintStyle::kFill;
      surface_->draw_rect(narrow(box->x), narrow(box->y), narrow(box->width), narrow(box->height), paint_);
    }
    ++stats_.page_count;
    return ok();
  }

  Status end_page() override {
    fmt::print("skia end_page\n");
    std::fflush(stdout);
    // Tiles left open give the page back.
    if (!open_tiles_.empty()) {
      surface_ = std::move(open_tiles_.front().outer);
      translates_ = std::move(open_tiles_.front().translates);
      clip_depth_ = open_tiles_.front().clip_depth;
      open_tiles_.clear();
    }
    if (surface_) return surface_->status();
    return ok();
  }

  Status set_draw_params(const DrawParams& p) override {
    if (p.stroke_color) paint_.argb = color_to_argb(*p.stroke_color);
    // Skia keeps the previous width or limit for a negative or NaN one.
    if (p.stroke_width >= 0) paint_.stroke_width = narrow(p.stroke_width);
    paint_.cap = to_cap(p.line_cap);
    paint_.join = to_join(p.line_join);
    if (p.miter_limit >= 0) paint_.miter_limit = narrow(p.miter_limit);
    // A pattern that cannot be drawn leaves the line solid, as in the SVG.
    paint_.dash.reset();
    if (p.dash_pattern) {
      if (auto usable = dash_intervals(*p.dash_pattern)) {
        std::vector<double> intervals;
        for (double v : *usable) intervals.push_back(narrow(v));
        paint_.dash = raster::make_dash(intervals, narrow(p.dash_offset));
      }
    }
    paint_.set_alpha(unit_to_byte(p.opacity));
    clear_shading();
    draw_params_ = p;
    return ok();
  }

  Status begin_path() override {
    path_.reset();
    return ok();
  }
  Status move_to(double x, double y) override {
    path_.move_to(narrow(x), narrow(y));
    return ok();
  }
  Status line_to(double x, double y) override {
    path_.line_to(narrow(x), narrow(y));
    return ok();
  }
  Status cubic_to(double x1, double y1, double x2, double y2, double x, double y) override {
    path_.cubic_to(narrow(x1), narrow(y1), narrow(x2), narrow(y2), narrow(x), narrow(y));
    return ok();
  }
  Status quad_to(double x1, double y1, double x, double y) override {
    path_.quad_to(narrow(x1), narrow(y1), narrow(x), narrow(y));
    return ok();
  }
  Status arc_to(double, double, double, int, int, double x, double y) override {
    path_.line_to(narrow(x), narrow(y));  // arcs are drawn as their chord
    return ok();
  }
  Status close_path() override {
    path_.close();
    return ok();
  }

  Status fill_path(FillRule rule) override {
    path_.even_odd = rule == FillRule::kEvenOdd;
    paint_.style = raster::PaintStyle::kFill;
    select_fill_colour();
    draw_current_path();
    clear_shading();  // a gradient or tile serves one fill only
    return ok();
  }

  Status stroke_path() override {
    paint_.style = raster::PaintStyle::kStroke;
    select_stroke_gradient();
    draw_current_path();
    clear_shading();
    return ok();
  }

  Status fill_and_stroke_path(FillRule rule) override {
    path_.even_odd = rule == FillRule::kEvenOdd;
    if (surface_) {
      const std::uint32_t stroke_argb = paint_.argb;
      paint_.style = raster::PaintStyle::kFill;
      select_fill_colour();
      surface_->draw_path(path_, paint_);
      paint_.argb = stroke_argb;
      paint_.style = raster::PaintStyle::kStroke;
      select_stroke_gradient();
      surface_->draw_path(path_, paint_);
      clear_shading();
      ++stats_.path_count;
      ++stats_.draw_call_count;
    }
    path_.reset();
    return ok();
  }

  Status draw_text(double x, double y, std::string_view text, const Font& font,
                   const Matrix& transform) override;
  Status draw_image(double x, double y, double width, double height, const CachedImage& image,
                    const std::optional<Matrix>& transform) override;

  Status fill_rect(double x, double y, double width, double height, const Color& color,
                   const std::optional<Matrix>& transform) override {
    if (!surface_) return ok();
    surface_->save();
    const bool drawable = !transform || transform->is_identity() || surface_->concat(matrix_to_skia(*transform));
    paint_.argb = color_to_argb(color);
    paint_.style = raster::PaintStyle::kFill;
    if (drawable) surface_->draw_rect(narrow(x), narrow(y), narrow(width), narrow(height), paint_);
    surface_->restore();
    if (drawable) ++stats_.draw_call_count;
    return ok();
  }

  Status stroke_rect(double x, double y, double width, double height, const Color& color,
                     double line_width) override {
    if (!surface_) return ok();
    paint_.argb = color_to_argb(color);
    paint_.style = raster::PaintStyle::kStroke;
    if (line_width >= 0) paint_.stroke_width = narrow(line_width);
    surface_->draw_rect(narrow(x), narrow(y), narrow(width), narrow(height), paint_);
    ++stats_.draw_call_count;
    return ok();
  }

  Status push_translate(double x, double y, BlendMode blend) override {
    if (!surface_) return ok();
    // A group that blends is drawn on a layer of its own, composited when
    // it ends; one painted over the page needs no layer.
    if (blend == BlendMode::kNormal) {
      surface_->save();
    } else {
      surface_->begin_layer();
    }
    translates_.push_back(blend);
    surface_->translate(narrow(x), narrow(y));
    return ok();
  }

  Status pop_translate() override {
    // An unmatched restore would break the surface for the rest of the page.
    if (surface_ && !translates_.empty()) {
      if (translates_.back() == BlendMode::kNormal) {
        surface_->restore();
      } else {
        surface_->end_layer(translates_.back());
      }
      translates_.pop_back();
    }
    path_.reset();
    return ok();
  }

  Status push_clip(FillRule rule) override {
    path_.even_odd = rule == FillRule::kEvenOdd;
    if (surface_) {
      surface_->save();
      surface_->clip(path_);
      ++clip_depth_;
    }
    path_.reset();
    return ok();
  }

  Status pop_clip() override {
    if (surface_ && clip_depth_ > 0) {
      surface_->restore();
      --clip_depth_;
    }
    path_.reset();
    return ok();
  }

  Status add_glyph_outlines(double origin_x, double origin_y, std::span<const Glyph> glyphs, const Font& font,
                            const Matrix& transform) override;

  Result<std::vector<std::uint8_t>> output() override { return png_bytes_; }
  bool is_raster() const override { return true; }
  RenderStats stats() const override { return stats_; }

  Status draw_glyphs(double origin_x, double origin_y, std::span<const Glyph> glyphs, const Font& font,
                     const Matrix& transform) override;

  Status begin_tile(double width, double height, const Matrix& placement) override;
  Result<std::size_t> end_tile() override;

 private:
  // A tile being drawn: the canvas it replaced and that canvas's open groups and clips,
  // and where the tile goes.
  struct OpenTile {
    std::unique_ptr<raster::Canvas> outer;
    std::vector<BlendMode> translates;
    int clip_depth = 0;
    double width = 0;
    double height = 0;
    Matrix placement;
  };
  // A finished tile: its pixels and where they go in the coordinates of
  // what paints with it.
  struct Tile {
    std::shared_ptr<const raster::Image> image;
    raster::Affine to_user;
  };

  void clear_shading() {
    paint_.gradient.reset();
    paint_.mesh.reset();
    paint_.tile.reset();
  }

  // Makes `paint` paint with tile `handle`; returns false (changing
  // nothing) for no handle or one not given out on this page.
  bool select_tile(std::optional<std::size_t> handle, raster::Paint& paint) const {
    if (!handle || *handle >= tiles_.size()) return false;
    paint.gradient.reset();
    paint.mesh.reset();
    paint.tile = tiles_[*handle].image;
    paint.tile_to_user = tiles_[*handle].to_user;
    return true;
  }

  // Paints the path built so far with the current paint (when there is a
  // surface to paint on) and starts a new one.
  void draw_current_path() {
    if (surface_) {
      surface_->draw_path(path_, paint_);
      ++stats_.path_count;
      ++stats_.draw_call_count;
    }
    path_.reset();
  }

  // The fill colour of the stored parameters, or a transparent paint
  // without one (which stays until the next set_draw_params).
  void select_fill_colour() {
    if (draw_params_ && select_tile(draw_params_->fill_tile, paint_)) return;
    if (draw_params_ && draw_params_->fill_mesh) {
      paint_.mesh = draw_params_->fill_mesh;
    } else if (draw_params_ && draw_params_->fill_gradient && is_drawable(*draw_params_->fill_gradient)) {
      paint_.gradient = draw_params_->fill_gradient;
    } else if (draw_params_ && draw_params_->fill_color) {
      paint_.argb = color_to_argb(*draw_params_->fill_color);
    } else {
      paint_.set_alpha(0);
    }
  }

  // The stroke shading of the stored parameters, or none (the stroke colour).
  void select_stroke_gradient() {
    clear_shading();
    if (draw_params_ && select_tile(draw_params_->stroke_tile, paint_)) return;
    if (draw_params_ && draw_params_->stroke_mesh) {
      paint_.mesh = draw_params_->stroke_mesh;
      return;
    }
    if (draw_params_ && draw_params_->stroke_gradient && is_drawable(*draw_params_->stroke_gradient)) {
      paint_.gradient = draw_params_->stroke_gradient;
    }
  }

  // The paint for text: the fill colour that the text step put into the
  // parameters (with the opacity), else the paint's colour.
  raster::Paint text_paint() const {
    raster::Paint p = paint_;
    p.style = raster::PaintStyle::kFill;
    if (draw_params_ && draw_params_->fill_color) {
      p.argb = color_to_argb(*draw_params_->fill_color);
      const double opacity = unit_opacity(draw_params_->opacity);
      p.set_alpha(static_cast<std::uint8_t>(std::lround(p.alpha() * opacity)));
    }
    p.gradient.reset();
    p.mesh.reset();
    p.tile.reset();
    if (draw_params_ && select_tile(draw_params_->fill_tile, p)) return p;
    if (draw_params_ && draw_params_->fill_mesh) {
      p.mesh = draw_params_->fill_mesh;
      return p;
    }
    if (draw_params_ && draw_params_->fill_gradient && is_drawable(*draw_params_->fill_gradient)) {
      p.gradient = draw_params_->fill_gradient;
    }
    return p;
  }

  CachedFont font_for(const Font& font);

  // Draws `c` at (x, y) with `font`, or with the fallback face when the
  // font has no glyph for it; returns the advance.
  double draw_char(char32_t c, double x, double y, const CachedFont& font, const raster::Paint& paint);

  // Draws one glyph of a run of `font` at (x, y) with the paints of the
  // stored parameters: its number in the embedded face, else its character
  // as draw_char does, in the run's horizontal scale (times `fit`, which
  // squeezes a stand-in glyph into its room), filled, stroked, and with the
  // bold and slant its face lacks made up; returns the advance.
  double draw_run_glyph(const Glyph& glyph, double x, double y, const Font& font, const CachedFont& cached,
                        const raster::Paint& fill, double fit);

  std::optional<DrawParams> draw_params_;
  RenderStats stats_;
  raster::Paint paint_;
  raster::Path path_;
  std::map<std::string, CachedFont> font_cache_;
  raster::Path path_scratch_;  // the outline of the glyph being stroked
  std::map<std::string, std::shared_ptr<const raster::Typeface>> embedded_faces_;
  std::unique_ptr<raster::Canvas> surface_;
  std::vector<BlendMode> translates_;  // the open push_translate groups
  int clip_depth_ = 0;
  std::vector<OpenTile> open_tiles_;
  std::vector<Tile> tiles_;  // by handle, for the page
  double tile_pixels_ = 0;   // of the tiles begun on the page
  std::vector<std::uint8_t> png_bytes_;
};

CachedFont SkiaBackend::font_for(const Font& font) {
  const std::string family = draw_params_ ? draw_params_->font_name : font.font_name.value_or("Arial");
  auto parsed = parse_f32(font.size);
  const float size = parsed ? *parsed : 4.0f;
  // Fonts embedded in the document win over system fonts of the same name.
  // They are told apart by their resource, not their name: two subsets of
  // one typeface hold different glyphs.
  if (draw_params_ && draw_params_->font_data) {
    const std::string face_key = draw_params_->font_id.empty() ? family : "#" + draw_params_->font_id;
    auto it = embedded_faces_.find(face_key);
    if (it == embedded_faces_.end()) {
      it = embedded_faces_.emplace(face_key, raster::typeface_from_data(*draw_params_->font_data)).first;
    }
    if (it->second) return CachedFont{it->second, size, true, {}};
  }
  // A system family's own bold and italic faces, when it has them.
  const bool bold = wants_bold(font);
  const bool italic = wants_italic(font);
  std::string key = family + ":" + format_f32(size);
  if (bold) key += ":bold";
  if (italic) key += ":italic";
  FaceTraits traits;
  if (draw_params_) traits = {draw_params_->font_fixed_width, draw_params_->font_serif};
  if (traits.fixed_width) key += ":fixed";
  if (traits.serif) key += ":serif";
  if (auto it = font_cache_.find(key); it != font_cache_.end()) return it->second;
  SystemFont system = find_system_font(family, bold, italic, traits);
  auto face = raster::system_typeface(system.face);
  if (!face) face = raster::fallback_typeface();
  CachedFont cached{face, size, false, std::move(system)};
  font_cache_.emplace(key, cached);
  return cached;
}

// The face that draws `c`: the font's, or the face of the system's that
// has a glyph for it when the font has none (system faces live as long as
// the process).
const raster::Typeface* face_for(char32_t c, const CachedFont& font) {
  const raster::Typeface* face = font.face.get();
  if (face && !face->has_glyph(c)) {
    if (auto fb = raster::fallback_typeface(c)) face = fb.get();
  }
  return face;
}

double SkiaBackend::draw_char(char32_t c, double x, double y, const CachedFont& font, const raster::Paint& paint) {
  const raster::Typeface* face = face_for(c, font);
  if (!face) return 0;
  return surface_->draw_char(c, x, y, *face, font.size, paint);
}


Status SkiaBackend::draw_text(double x, double y, std::string_view text, const Font& font,
                              const Matrix& transform) {
  const CachedFont f = font_for(font);
  if (!surface_) return ok();
  surface_->save();
  if (transform.is_identity() || surface_->concat(matrix_to_skia(transform))) {
    const raster::Paint paint = text_paint();
    double pen = narrow(x);
    for (char32_t c : internal::decode_utf8(text)) pen += draw_char(c, pen, narrow(y), f, paint);
    ++stats_.text_count;
    ++stats_.draw_call_count;
  }
  surface_->restore();
  return ok();
}

double SkiaBackend::draw_run_glyph(const Glyph& glyph, double x, double y, const Font& font,
                                   const CachedFont& cached, const raster::Paint& fill, double fit) {
  raster::GlyphRef ref{glyph.ch, std::nullopt};
  const raster::Typeface* face = nullptr;
  if (glyph.glyph_id && cached.embedded) {
    face = cached.face.get();
    ref.index = glyph.glyph_id;
  } else if (glyph.ch != 0) {
    face = face_for(glyph.ch, cached);
  }
  if (face == nullptr) return 0;
  const bool fills = !draw_params_ || draw_params_->text_fill;
  const bool strokes = draw_params_ && draw_params_->text_stroke && draw_params_->stroke_color;
  raster::GlyphShape shape;
  shape.h_scale = horizontal_scale(font) * fit;
  if (wants_italic(font) && !face->is_italic()) shape.slant = kSyntheticSlant;
  const double bold = face->is_bold() ? 0.0 : synthetic_bold_width(font, cached.size);
  // The common glyph goes exactly as draw_char draws it.
  if (fills && !strokes && bold == 0 && shape.h_scale == 1.0 && shape.slant == 0.0 && !ref.index) {
    return surface_->draw_char(glyph.ch, x, y, *face, cached.size, fill);
  }
  double advance = 0;
  if (fills) advance = surface_->draw_glyph(ref, x, y, *face, cached.size, shape, fill);
  if (!strokes && (bold == 0 || !fills)) {
    if (!fills) advance = surface_->append_glyph_outline(path_scratch_, ref, x, y, *face, cached.size, shape, {});
    path_scratch_.reset();
    return advance;
  }
  path_scratch_.reset();
  advance = surface_->append_glyph_outline(path_scratch_, ref, x, y, *face, cached.size, shape, {});
  raster::Paint outline = strokes ? paint_ : fill;
  outline.style = raster::PaintStyle::kStroke;
  if (strokes) {
    // The stroke colour with the text's opacity, as the fill colour has it.
    outline.argb = color_to_argb(*draw_params_->stroke_color);
    outline.set_alpha(static_cast<std::uint8_t>(std::lround(outline.alpha() * unit_opacity(draw_params_->opacity))));
    outline.gradient.reset();
    outline.tile.reset();
  } else {
    // A synthetic bold widens the glyph by a stroke in its fill.
    outline.stroke_width = bold;
    outline.join = raster::StrokeJoin::kRound;
    outline.dash.reset();
  }
  surface_->draw_path(path_scratch_, outline);
  path_scratch_.reset();
  return advance;
}

Status SkiaBackend::draw_glyphs(double origin_x, double origin_y, std::span<const Glyph> glyphs,
                                const Font& font, const Matrix& transform) {
  if (glyphs.empty()) return ok();
  const CachedFont f = font_for(font);
  if (!all_finite({origin_x, origin_y})) return ok();
  if (!surface_) return ok();
  surface_->save();
  surface_->translate(narrow(origin_x), narrow(origin_y));
  if (surface_->concat(matrix_to_skia(transform))) {
    const raster::Paint paint = text_paint();
    const std::vector<double> fits =
        f.embedded ? std::vector<double>{} : substitute_fit_scales(glyphs, f.system, f.size, horizontal_scale(font));
    // A glyph without a position of its own follows the previous one.
    double pen = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const Glyph& g = glyphs[i];
      const double x = g.x ? narrow(*g.x) : pen;
      pen = x + draw_run_glyph(g, x, narrow(g.y), font, f, paint, fits.empty() ? 1.0 : fits[i]);
    }
    ++stats_.text_count;
  }
  surface_->restore();
  return ok();
}

Status SkiaBackend::add_glyph_outlines(double origin_x, double origin_y, std::span<const Glyph> glyphs,
                                       const Font& font, const Matrix& transform) {
  if (glyphs.empty() || !surface_ || !all_finite({origin_x, origin_y})) return ok();
  const CachedFont f = font_for(font);
  raster::Affine m = matrix_to_skia(transform);
  m.e += narrow(origin_x);
  m.f += narrow(origin_y);
  // Placed as draw_glyphs places them, each with the face draw_char would take.
  double pen = 0;
  for (const Glyph& g : glyphs) {
    const double x = g.x ? narrow(*g.x) : pen;
    const raster::Typeface* face = face_for(g.ch, f);
    const double advance = face ? surface_->append_char_outline(path_, g.ch, x, narrow(g.y), *face, f.size, m) : 0;
    pen = x + advance;
  }
  return ok();
}

Status SkiaBackend::draw_image(double x, double y, double width, double height, const CachedImage& image,
                               const std::optional<Matrix>& transform) {
  // Decoded once per image and kept with it: later pages and renders of the
  // document draw the same pixels, and bytes that do not decode are tried
  // only once.
  using Decoded = std::shared_ptr<const raster::Image>;
  const Decoded decoded = *image.forms->get_as<Decoded>("raster", [&] {
    Decoded made;
    std::size_t weight = 0;
    if (auto rgba = decode_image_as(image_resource_kind(image.data, image.format), image.data)) {
      made = raster::Image::from_rgba(*rgba);
      if (made) weight = rgba->pixels.size();
    }
    return std::pair<Decoded, std::size_t>(std::move(made), weight);
  });
  if (!decoded) {
    // Undecodable bytes, or a header over the size limits.
    fmt::print("无法获取图片数据\n");
    std::fflush(stdout);
    return ok();
  }
  if (!surface_) return ok();
  surface_->save();
  if (!transform || transform->is_identity() || surface_->concat(matrix_to_skia(*transform))) {
    // The image's own alpha comes with the parameters set for it, not from
    // whatever colour the paint was left with.
    raster::Paint paint = paint_;
    paint.set_alpha(unit_to_byte(draw_params_ ? unit_opacity(draw_params_->opacity) : 1.0));
    surface_->draw_image(*decoded, narrow(x), narrow(y), narrow(width), narrow(height), paint);
    ++stats_.image_count;
    ++stats_.draw_call_count;
  }
  surface_->restore();
  return ok();
}

// The most pixels a pattern's tile is drawn with, and the longest side: a
// tile that would need more at the page's resolution is drawn coarser.
constexpr double kMaxTilePixels = 2048.0 * 2048.0;
constexpr double kMaxTileSide = 4096.0;
// The pixels of all the tiles of one page: a page that paints with many
// large patterns in many places must not hold them without bound.
constexpr double kMaxPageTilePixels = 4 * kMaxTilePixels;

Status SkiaBackend::begin_tile(double width, double height, const Matrix& placement) {
  if (!surface_) return std::unexpected(OfdError::render_error("pattern tile without a page"));
  if (!is_placeable_tile(width, height, placement)) {
    return std::unexpected(OfdError::render_error("pattern tile cannot be placed"));
  }
  // The tile is drawn at the resolution it shows at: as many pixels as its
  // sides are long on the page's pixels.
  const raster::Affine page = surface_->matrix();
  const Matrix on_page = placement.multiply(Matrix::create(page.a, page.b, page.c, page.d, page.e, page.f));
  const double x_length = std::hypot(on_page.a, on_page.b);
  const double y_length = std::hypot(on_page.c, on_page.d);
  double w = width * x_length;
  double h = height * y_length;
  if (!all_finite({w, h})) return std::unexpected(OfdError::render_error("pattern tile cannot be placed"));
  if (w * h > kMaxTilePixels) {
    const double shrink = std::sqrt(kMaxTilePixels / (w * h));
    w *= shrink;
    h *= shrink;
  }
  const int pixels_w = static_cast<int>(std::clamp(std::ceil(w), 1.0, kMaxTileSide));
  const int pixels_h = static_cast<int>(std::clamp(std::ceil(h), 1.0, kMaxTileSide));
  if (tile_pixels_ + static_cast<double>(pixels_w) * pixels_h > kMaxPageTilePixels) {
    return std::unexpected(OfdError::render_error("the page's pattern tiles are past their pixels"));
  }
  auto canvas = raster::Canvas::create(pixels_w, pixels_h);
  if (!canvas || !canvas->concat(raster::Affine{pixels_w / width, 0, 0, pixels_h / height, 0, 0})) {
    return std::unexpected(OfdError::render_error("pattern tile cannot be drawn"));
  }
  tile_pixels_ += static_cast<double>(pixels_w) * pixels_h;
  open_tiles_.push_back({std::move(surface_), std::move(translates_), clip_depth_, width, height, placement});
  surface_ = std::move(canvas);
  translates_.clear();
  clip_depth_ = 0;
  path_.reset();
  return ok();
}

Result<std::size_t> SkiaBackend::end_tile() {
  if (open_tiles_.empty()) return std::unexpected(OfdError::render_error("no pattern tile is open"));
  OpenTile open = std::move(open_tiles_.back());
  open_tiles_.pop_back();
  const std::unique_ptr<raster::Canvas> tile = std::move(surface_);
  surface_ = std::move(open.outer);
  translates_ = std::move(open.translates);
  clip_depth_ = open.clip_depth;
  path_.reset();
  auto image = tile->to_image();
  if (!image) return std::unexpected(OfdError::render_error("pattern tile could not be drawn"));
  // From the tile's pixels to its units, then where the tile goes.
  const double sx = open.width / tile->width();
  const double sy = open.height / tile->height();
  tiles_.push_back({std::move(image), matrix_to_skia(Matrix::create(sx, 0, 0, sy, 0, 0).multiply(open.placement))});
  return tiles_.size() - 1;
}

}  // namespace

std::unique_ptr<RenderBackend> make_skia_backend(const RenderConfig& config) {
  return std::make_unique<SkiaBackend>(config);
}

}  // namespace ofd
