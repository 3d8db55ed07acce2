// The SvgBackend operations for text runs, single texts, images and
// rectangles.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "ofd/base/number_text.h"
#include "ofd/render/image_codec.h"
#include "ofd/render/jpeg_writer.h"
#include "ofd/render/synthetic_style.h"
#include "ofd/render/render_util.h"
#include "ofd/render/substitute_fit.h"
#include "ofd/render/svg/svg_backend.h"
#include "ofd/render/svg/svg_glyph_outlines.h"
#include "ofd/render/svg/svg_markup.h"
#include "ofd/render/svg/svg_text.h"

namespace ofd::svg {

namespace {

// Whether a box and its optional transform can be written: no infinite or
// undefined number may reach the page (the raster backend skips them too).
bool placeable(double x, double y, double width, double height, const std::optional<Matrix>& transform) {
  return all_finite({x, y, width, height}) && (!transform || is_finite(*transform));
}

// The quality of a converted photograph: no visible loss at page sizes.
constexpr int kStandInJpegQuality = 92;

// The PNG that stands in for an image browsers do not show (TIFF, JBIG2).
// Fails with "解码失败: ..." or "编码失败: ...".
std::expected<std::vector<std::uint8_t>, std::string> png_stand_in(ImageKind kind,
                                                                   std::span<const std::uint8_t> bytes) {
  const bool tiff = kind == ImageKind::kTiff;
  if (tiff) fmt::print("tiff转换格式为PNG\n");
  auto decoded = decode_image_as(kind, bytes);
  if (!decoded) return std::unexpected("解码失败: " + decoded.error().text());
  if (tiff) fmt::print("原始图像格式: png\n");
  auto png = encode_png(*decoded);
  if (!png) return std::unexpected("编码失败: " + png.error().text());
  return std::move(*png);
}

// A CMYK JPEG with its own ICC profile as a JPEG of the colours the profile
// gives: web views show such bytes as if the profile were not there.
// JPEG again, not PNG: a photograph as PNG would take several times the
// bytes and the time. Fails with "解码失败: ..." or "编码失败: ...".
std::expected<std::vector<std::uint8_t>, std::string> profiled_jpeg_stand_in(std::span<const std::uint8_t> bytes) {
  auto decoded = decode_image_as(ImageKind::kJpeg, bytes);
  if (!decoded) return std::unexpected("解码失败: " + decoded.error().text());
  auto jpeg = encode_jpeg(*decoded, kStandInJpegQuality);
  if (!jpeg) return std::unexpected("编码失败: " + jpeg.error().text());
  return std::move(*jpeg);
}

// The MIME type and, for formats web views do not show as they are, the
// bytes that go into the page for an image resource.
struct PageImage {
  std::string_view mime;
  std::vector<std::uint8_t> png;  // stands in for the resource's bytes when not empty (a PNG, or a JPEG)
};

// Returns how `bytes` go into the page: the formats web views show under
// the MIME type of the bytes themselves (a PNG named .jpg is image/png),
// TIFF and JBIG2 converted to PNG. Fails with the reason when the bytes are
// no image that can be shown.
std::expected<PageImage, std::string> page_image(std::span<const std::uint8_t> bytes, ImageFormatCode named) {
  const ImageKind kind = image_resource_kind(bytes, named);
  switch (kind) {
    case ImageKind::kPng: return PageImage{"image/png", {}};
    case ImageKind::kJpeg: {
      if (!is_cmyk_jpeg_with_profile(bytes)) return PageImage{"image/jpeg", {}};
      auto jpeg = profiled_jpeg_stand_in(bytes);
      if (!jpeg) return std::unexpected(std::move(jpeg.error()));
      return PageImage{"image/jpeg", std::move(*jpeg)};
    }
    case ImageKind::kGif: return PageImage{"image/gif", {}};
    case ImageKind::kBmp: return PageImage{"image/bmp", {}};
    case ImageKind::kWebP: return PageImage{"image/webp", {}};
    case ImageKind::kTiff:
    case ImageKind::kJbig2: {
      auto png = png_stand_in(kind, bytes);
      if (!png) return std::unexpected(std::move(png.error()));
      return PageImage{"image/png", std::move(*png)};
    }
    case ImageKind::kUnknown: break;
  }
  return std::unexpected(std::string("the bytes are no image format that can be shown"));
}

}  // namespace

std::expected<std::string, std::string> image_data_uri(std::span<const std::uint8_t> bytes,
                                                       ImageFormatCode format) {
  auto image = page_image(bytes, format);
  if (!image) return std::unexpected(std::move(image.error()));
  if (image->png.empty()) return data_uri(image->mime, bytes);
  return data_uri(image->mime, image->png);
}

SystemFont SvgBackend::system_font(const Font& font) {
  if (!draw_params_) return {};
  const bool bold = wants_bold(font);
  const bool italic = wants_italic(font);
  std::string key = draw_params_->font_name;
  key += bold ? '\n' : '\r';
  key += italic ? 'i' : 'n';
  const FaceTraits traits{draw_params_->font_fixed_width, draw_params_->font_serif};
  key += traits.fixed_width ? 'f' : 'p';
  key += traits.serif ? 's' : 'n';
  auto it = system_fonts_.find(key);
  if (it == system_fonts_.end()) {
    it = system_fonts_.emplace(std::move(key), find_system_font(draw_params_->font_name, bold, italic, traits)).first;
  }
  return it->second;
}

TextRunStyle SvgBackend::run_style(const Font& font, const Matrix& transform, const SystemFont& system) {
  TextRunStyle style;
  style.transform = matrix_transform_text(transform);
  style.weight = font.weight;
  style.italic = font.italic.value_or(false);
  if (draw_params_) {
    // Each embedded font resource gets a family of its own, so that two
    // subsets of one typeface never lend each other glyphs; the text names
    // it first. Then the faces the raster backend draws with, named as
    // installed, so that the window shows the same faces: the system face
    // and the fallback face for characters it lacks (the document's own
    // name only when the system has no font at all).
    std::string face;
    std::vector<std::string_view> families;
    auto add_family = [&](std::string_view name) {
      if (std::find(families.begin(), families.end(), name) == families.end()) families.push_back(name);
    };
    if (draw_params_->font_data) {
      face = embedded_family(*draw_params_);
      add_family(face);
    }
    add_family(system.face ? std::string_view(system.face->family()) : std::string_view(draw_params_->font_name));
    if (const auto& fallback = fallback_system_face()) add_family(fallback->family());
    style.family = css_family_list(families);
    if (draw_params_->font_data) {
      if (embedded_fonts_.insert(face).second) {
        if (std::string* out = doc_.page_text()) {
          const std::string mime = draw_params_->mime_type.value_or("font/ttf");
          // A font's first page encodes it straight into the page: most
          // fonts serve one page, and a kept copy of their text would only
          // cost memory. From its second page on the text is kept and copied.
          bool first_page = false;
          if (draw_params_->font_forms) {
            draw_params_->font_forms->get("embedded", [&] {
              first_page = true;
              return ImageForms::Form{};
            });
          }
          if (draw_params_->font_forms && !first_page) {
            const auto base64 = draw_params_->font_forms->get_as<std::string>("base64", [&] {
              std::string text = base64_encode(*draw_params_->font_data);
              const std::size_t weight = text.size();
              return std::pair<std::string, std::size_t>(std::move(text), weight);
            });
            append_base64_font_face_rule(*out, face, mime, *base64);
          } else {
            append_font_face_rule(*out, face, mime, *draw_params_->font_data);
          }
        }
      }
    }
    style.size = font.size;
  }
  return style;
}

namespace {

bool has_glyph_ids(std::span<const Glyph> glyphs) {
  return std::any_of(glyphs.begin(), glyphs.end(), [](const Glyph& g) { return g.glyph_id.has_value(); });
}

// Whether every glyph of the run is the one the font's character map gives
// its character: then the run is drawn as text, with the embedded font.
bool reachable_by_characters(const internal::FontOutlines& outlines, std::span<const Glyph> glyphs) {
  return std::all_of(glyphs.begin(), glyphs.end(), [&](const Glyph& g) {
    return !g.glyph_id || (g.ch != 0 && outlines.glyph_for(g.ch) == *g.glyph_id);
  });
}

}  // namespace

const internal::FontOutlines* SvgBackend::outline_font() {
  using internal::FontOutlines;
  const std::string face = embedded_family(*draw_params_);
  auto it = outline_fonts_.find(face);
  if (it == outline_fonts_.end()) {
    const std::vector<std::uint8_t>& bytes = *draw_params_->font_data;
    std::shared_ptr<const FontOutlines> outlines;
    if (draw_params_->font_forms) {
      // Kept with the document's font: every page shares its outlines.
      outlines = *draw_params_->font_forms->get_as<std::shared_ptr<const FontOutlines>>("outlines", [&] {
        auto loaded = FontOutlines::load(bytes);
        return std::pair<std::shared_ptr<const FontOutlines>, std::size_t>(std::move(loaded),
                                                                         loaded ? bytes.size() : 0);
      });
    } else {
      outlines = FontOutlines::load(bytes);
    }
    it = outline_fonts_.emplace(face, std::move(outlines)).first;
  }
  return it->second.get();
}

void SvgBackend::draw_outline_run(double origin_x, double origin_y, std::span<const Glyph> glyphs,
                                  const Font& font, const Matrix& transform,
                                  const internal::FontOutlines& outlines) {
  auto size = parse_f64(font.size);
  if (!size || !std::isfinite(*size) || *size <= 0) return;
  const double k = *size / outlines.units_per_em();
  const double h = horizontal_scale(font);
  const double slant = wants_italic(font) && !outlines.is_italic() ? kSyntheticSlant : 0.0;
  // Glyph units (y up) to run units: (u, v) -> (k h u + k slant v + x, y - k v)
  // for a glyph at (x, y).
  const Matrix to_run = Matrix::create(k * h, 0, k * slant, -k, 0, 0);
  const Matrix whole = to_run.multiply(transform).multiply(Matrix::create(1, 0, 0, 1, origin_x, origin_y));
  if (!is_finite(whole) || k * h == 0) return;

  std::string* out = doc_.page_text();
  if (out == nullptr) return;
  std::vector<OutlineUse> uses;
  uses.reserve(glyphs.size());
  double pen = 0;
  for (const Glyph& g : glyphs) {
    const double x = g.x ? *g.x : pen;
    const internal::FontOutlines::Outline* outline = g.glyph_id ? outlines.outline(*g.glyph_id) : nullptr;
    if (outline == nullptr && !g.glyph_id && g.ch != 0) outline = outlines.outline(outlines.glyph_for(g.ch));
    if (outline == nullptr) continue;
    pen = x + outline->advance * k * h;
    if (outline->path_data.empty()) continue;
    auto known = glyph_ids_.find(outline);
    if (known == glyph_ids_.end()) known = glyph_ids_.emplace(outline, glyph_outline_id(outline->path_data)).first;
    const std::string& id = known->second;
    if (defined_ids_.insert(id).second) append_glyph_definition(*out, id, outline->path_data);
    const double v = -g.y / k;
    uses.push_back({id, (x - k * slant * v) / (k * h), v});
  }
  if (uses.empty()) return;

  OutlineRunStyle style;
  style.transform = matrix_transform_text(whole);
  // A shading or pattern would be placed in glyph units here: the run takes
  // the plain fill colour.
  style.fill = draw_params_->text_fill && draw_params_->fill_color ? draw_params_->fill_color->to_css() : "none";
  if (draw_params_->text_stroke) {
    if (draw_params_->stroke_color) {
      style.stroke = draw_params_->stroke_color->to_css();
      style.stroke_width = draw_params_->stroke_width / k;
    }
  } else if (draw_params_->text_fill && draw_params_->fill_color && !outlines.is_bold()) {
    if (const double bold = synthetic_bold_width(font, *size); bold > 0) {
      style.stroke = style.fill;
      style.stroke_width = bold / k;
      style.round_join = true;
    }
  }
  style.opacity = unit_opacity(draw_params_->opacity);
  append_outline_run_markup(*out, style, uses);
}

Status SvgBackend::draw_glyphs(double origin_x, double origin_y, std::span<const Glyph> glyphs,
                               const Font& font, const Matrix& transform) {
  if (glyphs.empty() || !all_finite({origin_x, origin_y}) || !is_finite(transform)) return ok();
  if (draw_params_ && draw_params_->font_data && has_glyph_ids(glyphs)) {
    if (const internal::FontOutlines* outlines = outline_font()) {
      if (!reachable_by_characters(*outlines, glyphs)) {
        draw_outline_run(origin_x, origin_y, glyphs, font, transform, *outlines);
        return ok();
      }
    }
  }
  // Glyphs scaled horizontally about their origins: the run's transform
  // scales them, and their positions are divided back. Glyphs known only by
  // a number that no font here can draw are left out.
  std::vector<Glyph> scaled;
  std::span<const Glyph> drawn = glyphs;
  Matrix placed = transform;
  const double h = horizontal_scale(font);
  const bool numbered_only = std::any_of(glyphs.begin(), glyphs.end(), [](const Glyph& g) { return g.ch == 0; });
  if (h != 1.0 || numbered_only) {
    for (Glyph g : glyphs) {
      if (g.ch == 0) continue;
      if (g.x) *g.x /= h;
      scaled.push_back(g);
    }
    if (scaled.empty()) return ok();
    if (h != 1.0) placed = Matrix::create(h, 0, 0, 1, 0, 0).multiply(transform);
    drawn = scaled;
  }
  const SystemFont system = system_font(font);
  TextRunStyle style = run_style(font, placed, system);
  // A stand-in face's glyph wider than its room is drawn as wide as its
  // room (the positions are in the text's units here, the run's horizontal
  // scale is the transform's).
  std::vector<double> fitted_widths;
  if (draw_params_ && !draw_params_->font_data) {
    const auto size = parse_f64(font.size);
    const std::vector<double> fits = size ? substitute_fit_scales(drawn, system, *size, 1.0) : std::vector<double>{};
    if (!fits.empty()) {
      fitted_widths.assign(drawn.size(), 0.0);
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (fits[i] < 1.0) fitted_widths[i] = glyph_room(drawn, i).value_or(0.0);
      }
    }
  }
  if (draw_params_) {
    if (draw_params_->fill_color) style.fill = draw_params_->fill_color->to_css();
    if (draw_params_->fill_gradient && is_drawable(*draw_params_->fill_gradient)) {
      style.fill = write_gradient(*draw_params_->fill_gradient);
    }
    if (auto tile = tile_paint(draw_params_->fill_tile)) style.fill = std::move(*tile);
    if (!draw_params_->text_fill) style.fill = "none";
    if (draw_params_->text_stroke && draw_params_->stroke_color) {
      style.stroke = draw_params_->stroke_color->to_css();
      style.stroke_width = draw_params_->stroke_width;
    }
    style.opacity = unit_opacity(draw_params_->opacity);
    if (draw_params_->fill_mesh && !draw_params_->fill_tile && draw_params_->text_fill) {
      // The glyphs clip the mesh: they join a clip path as text elements
      // (placed as the run's are); the mesh lies in the text's coordinates.
      const Matrix clip_at = Matrix::create(placed.a, placed.b, placed.c, placed.d, placed.e + origin_x,
                                            placed.f + origin_y);
      const Matrix mesh_at = Matrix::create(transform.a, transform.b, transform.c, transform.d,
                                            transform.e + origin_x, transform.f + origin_y);
      paint_mesh(*draw_params_->fill_mesh, glyph_text_markup(run_style(font, clip_at, system), drawn, fitted_widths),
                 false, matrix_transform_text(mesh_at));
      return ok();
    }
  }
  if (std::string* out = doc_.page_text()) {
    append_glyph_run_markup(*out, origin_x, origin_y, style, drawn, fitted_widths);
  }
  return ok();
}

Status SvgBackend::add_glyph_outlines(double origin_x, double origin_y, std::span<const Glyph> glyphs,
                                      const Font& font, const Matrix& transform) {
  if (!path_open_ || glyphs.empty() || !all_finite({origin_x, origin_y}) || !is_finite(transform)) return ok();
  // The text joins the clip path as an element of its own beside the path
  // data, its origin moved into its transform (a clip path holds no group).
  const Matrix placed = Matrix::create(transform.a, transform.b, transform.c, transform.d, transform.e + origin_x,
                                       transform.f + origin_y);
  clip_texts_ += glyph_text_markup(run_style(font, placed, system_font(font)), glyphs);
  return ok();
}

Status SvgBackend::draw_text(double x, double y, std::string_view text, const Font& font,
                             const Matrix& transform) {
  discard_path();
  if (!placeable(x, y, 0, 0, transform)) return ok();
  const std::string id = "text" + std::to_string(doc_.next_id());
  const std::string family = font.font_name.value_or("Arial");
  if (doc_.has_page() && !doc_.page_contains(font_face_family_line(family)) && draw_params_ &&
      draw_params_->font_data) {
    doc_.write_markup(font_face_block(family, draw_params_->mime_type.value_or(""), *draw_params_->font_data));
  }
  std::string weight;
  if (font.weight && *font.weight != 400) weight = std::to_string(*font.weight);
  std::string fill;
  if (draw_params_ && draw_params_->fill_color) fill = draw_params_->fill_color->to_css();
  // The text is always escaped, markup-looking or not: a document's text
  // must never become elements of the page.
  doc_.write_element("text",
                     {{"id", id},
                      {"x", plain_number(x)},
                      {"y", plain_number(y)},
                      {"font-family", family},
                      {"font-size", font.size},
                      {"font-weight", weight},
                      {"font-style", font.italic.value_or(false) ? "italic" : ""},
                      {"transform", matrix_transform_text(transform)},
                      {"fill", fill}},
                     text);
  ++stats_.text_count;
  ++stats_.draw_call_count;
  return ok();
}

Status SvgBackend::draw_image(double x, double y, double width, double height, const CachedImage& image,
                              const std::optional<Matrix>& transform) {
  discard_path();
  if (!placeable(x, y, width, height, transform)) return ok();
  // Made once per image and kept with it: every page and every later render
  // of the document embeds the same bytes. Bytes that are no image are never
  // embedded under a type they do not have: the image is left out, as the
  // raster backend leaves it out.
  using Embedded = std::expected<PageImage, std::string>;
  const std::shared_ptr<const Embedded> embedded = image.forms->get_as<Embedded>("page", [&] {
    Embedded made = page_image(image.data, image.format);
    const std::size_t weight = made ? made->png.size() : 0;
    return std::pair<Embedded, std::size_t>(std::move(made), weight);
  });
  if (!*embedded) {
    fmt::print(stderr, "image {} skipped: {}\n", image.resource_id, embedded->error());
    return ok();
  }
  const std::string id = "img" + std::to_string(doc_.next_id());
  if (std::string* out = doc_.page_text()) {
    const PageImage& page_bytes = **embedded;
    const std::string_view mime = page_bytes.mime;
    const std::span<const std::uint8_t> bytes = page_bytes.png.empty() ? std::span<const std::uint8_t>(image.data)
                                                                        : std::span<const std::uint8_t>(page_bytes.png);
    // The data URI is encoded straight into the page: images run to
    // megabytes, and a string of their own would be copied twice more. The
    // room reserved also covers the rest of the element and the page's
    // usual tail, so the page is not moved again just to close it.
    out->reserve(out->size() + (bytes.size() + 2) / 3 * 4 + mime.size() + 4096);
    *out += "<image";
    append_attribute(*out, "id", id);
    append_attribute(*out, "x", plain_number(x));
    append_attribute(*out, "y", plain_number(y));
    append_attribute(*out, "width", plain_number(width));
    append_attribute(*out, "height", plain_number(height));
    append_attribute(*out, "preserveAspectRatio", "none");
    *out += " xlink:href=\"";
    append_data_uri_xml(*out, mime, bytes);
    *out += '"';
    if (transform) {
      const std::string t = matrix_transform_text(*transform);
      if (!t.empty()) append_attribute(*out, "transform", t);
    }
    // The image's own alpha comes with the parameters set for it.
    if (draw_params_) {
      const double opacity = unit_opacity(draw_params_->opacity);
      if (opacity < 1.0 - 0.000001) append_attribute(*out, "opacity", plain_number(opacity));
    }
    *out += "/>\n";
  }
  ++stats_.image_count;
  ++stats_.draw_call_count;
  return ok();
}

Status SvgBackend::fill_rect(double x, double y, double width, double height, const Color& color,
                             const std::optional<Matrix>& transform) {
  discard_path();
  if (!placeable(x, y, width, height, transform)) return ok();
  const std::string id = "rect" + std::to_string(doc_.next_id());
  doc_.write_element("rect", {{"id", id},
                              {"x", plain_number(x)},
                              {"y", plain_number(y)},
                              {"width", plain_number(width)},
                              {"height", plain_number(height)},
                              {"fill", color.to_css()},
                              {"transform", transform ? matrix_transform_text(*transform) : ""}});
  ++stats_.draw_call_count;
  return ok();
}

Status SvgBackend::stroke_rect(double x, double y, double width, double height, const Color& color,
                               double line_width) {
  discard_path();
  if (!placeable(x, y, width, height, std::nullopt) || !std::isfinite(line_width)) return ok();
  const std::string id = "rect" + std::to_string(doc_.next_id());
  doc_.write_element("rect", {{"id", id},
                              {"x", plain_number(x)},
                              {"y", plain_number(y)},
                              {"width", plain_number(width)},
                              {"height", plain_number(height)},
                              {"fill", "none"},
                              {"stroke", color.to_css()},
                              {"stroke-width", plain_number(line_width)}});
  ++stats_.draw_call_count;
  return ok();
}

}  // namespace ofd::svg
