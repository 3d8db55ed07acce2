// The three drawable object kinds of the Renderer: paths, text and images,
// with the lookups of their font and image resources.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "ofd/base/number_text.h"
#include "ofd/content_ops/text_ops.h"
#include "ofd/document/debug_text.h"
#include "ofd/document/resource_tables.h"
#include "ofd/render/font_format.h"
#include "ofd/render/glyph.h"
#include "ofd/render/path_drawing.h"
#include "ofd/render/postscript_font_name.h"
#include "ofd/render/render_util.h"
#include "ofd/render/run_glyphs.h"
#include "ofd/render/shading_fill.h"
#include "ofd/render/synthetic_style.h"
#include "ofd/render/renderer.h"
#include "ofd/types/boundary.h"

namespace ofd {
namespace {

// Fonts: public resources first, then the document's own (many producers
// put their fonts in DocumentRes), then any further resource parts.
const RFont* lookup_font(const OfdDocument& document, std::string_view id) {
  return find_in_resources(document, ResOrder::kPublicFirst, [&](const Res& res) { return find_font(res, id); });
}

// The image kind a media names: its @Format, or without one its file's
// extension (a headerless JBIG2 stream is known by nothing else).
std::optional<std::string_view> named_image_format(const MultiMedia& media) {
  if (media.format) return *media.format;
  const std::string_view file = media.media_file;
  const auto dot = file.find_last_of('.');
  const auto sep = file.find_last_of("/\\");
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return std::nullopt;
  return file.substr(dot + 1);
}

// Images: document resources first, then the public ones, then any
// further resource parts.
const MultiMedia* lookup_media(const OfdDocument& document, std::string_view id) {
  return find_in_resources(document, ResOrder::kDocumentFirst,
                           [&](const Res& res) { return find_multimedia(res, id); });
}

bool is_finite(const Boundary& box) {
  return std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.width) && std::isfinite(box.height);
}

// The transform that draws the unit square mapped by `ctm` inside `box`
// when the backend stretches the image over the box: box origin + ctm(u, v)
// for the image point (u, v). For a ctm (w, 0, 0, h, e, f) over a box w × h
// this is the translation (e, f).
Matrix image_matrix(const Matrix& ctm, const Boundary& box) {
  const double a = ctm.a / box.width;
  const double b = ctm.b / box.width;
  const double c = ctm.c / box.height;
  const double d = ctm.d / box.height;
  // Written so that a scale-only ctm keeps e and f exactly.
  const double e = ctm.e + (box.x - a * box.x - c * box.y);
  const double f = ctm.f + (box.y - b * box.x - d * box.y);
  return Matrix::create(a, b, c, d, e, f);
}

// The document's cache entry for a resource's bytes: made from `source`
// once and found again while `source` is the same buffer of the same size
// (a resource replaced under the same @ID gets a new entry).
template <class T>
struct Prepared {
  const std::vector<std::uint8_t>* source = nullptr;
  std::size_t size = 0;
  T value;
};

// Returns the value under `key` made from `source`: the one the document
// holds, else the one `make` returns, stored with what `weigh` says it weighs.
template <class T, class Make, class Weigh>
std::shared_ptr<const T> prepared(const OfdDocument& document, const std::string& key,
                                  const std::vector<std::uint8_t>& source, Make make, Weigh weigh) {
  auto found = std::static_pointer_cast<const Prepared<T>>(document.derived.find(key));
  if (found && found->source == &source && found->size == source.size()) {
    return std::shared_ptr<const T>(found, &found->value);
  }
  auto made = std::make_shared<Prepared<T>>(Prepared<T>{&source, source.size(), make()});
  const T* held = &made->value;
  document.derived.put(key, made, [held, weigh] { return weigh(*held); });
  return std::shared_ptr<const T>(made, held);
}

// An embedded font's bytes and the forms backends make of them, shared by
// every text object that uses the font: copied once per document instead of
// twice per text object, and encoded once instead of once per page.
struct SharedFont {
  std::vector<std::uint8_t> bytes;
  std::shared_ptr<const ImageForms> forms = std::make_shared<ImageForms>();
};

std::shared_ptr<const SharedFont> shared_font(const OfdDocument& document, const std::string& font_id,
                                              const std::vector<std::uint8_t>& data) {
  return prepared<SharedFont>(document, "font:" + font_id, data, [&] { return SharedFont{data}; },
                              [](const SharedFont& font) { return font.bytes.size() + font.forms->bytes(); });
}

// The font a text's runs are drawn with: its own, with the horizontal
// scale of its glyphs from @HScale when that is a positive number other
// than 1.
// The font a text is drawn in: its own with its @HScale; a system font
// named in PostScript form ("Arial-BoldMT") adds the style its name states,
// so that both backends ask for that style as they would for @Weight and
// @Italic (an embedded font is that style already).
Font drawn_font(const TextObject& text, const DrawParams& params) {
  Font font = text.font;
  if (text.hscale) {
    if (auto h = parse_f64(*text.hscale); h && std::isfinite(*h) && *h > 0 && *h != 1.0) font.h_scale = *h;
  }
  if (!params.font_data) {
    if (auto named = postscript_font_name(params.font_name)) {
      if (named->bold && !wants_bold(font)) font.weight = 700;
      if (named->italic) font.italic = true;
    }
  }
  return font;
}

}  // namespace

Status Renderer::render_path(const PathObject& path) {
  push_state();
  Status status = draw_path_object(path, state_.draw_params, state_.ctm, *backend_, state_.alpha);
  pop_state();
  return status;
}

Status Renderer::render_path(const PathObject& path, const OfdDocument& document) {
  push_state();
  Status status = draw_path_object(path, state_.draw_params, state_.ctm, *backend_, state_.alpha,
                                   [&](const TilingPattern& pattern, const Matrix& placement, double alpha) {
                                     return pattern_tile(pattern, placement, alpha, document);
                                   });
  pop_state();
  return status;
}

Result<DrawParams> Renderer::text_params(const TextObject& text, const OfdDocument& document) {
  DrawParams params = state_.draw_params;
  const RFont* font = lookup_font(document, text.font.font_id);
  if (font == nullptr) return std::unexpected(OfdError::resource_not_found(text.font.font_id));

  // Without a colour of its own a text takes the fill colour in force (its
  // layer's or its own drawing parameter), else black. The text's @Alpha is
  // part of the state's alpha (see render_object).
  Color fill = text.fill_color && text.fill_color->names_color() ? text.fill_color->to_color()
               : params.fill_color ? *params.fill_color
                                   : Color{ColorSpaceType::kRgb, {0, 0, 0, 0}, 1};
  fill.alpha *= state_.alpha;
  params.fill_color = fill;
  if (text.stroke_color && text.stroke_color->names_color()) params.stroke_color = text.stroke_color->to_color();
  if (params.stroke_color) params.stroke_color->alpha *= state_.alpha;
  params.font_name = font->font_name;
  params.font_id = font->id;
  params.font_fixed_width = font->fixed_width.value_or(false);
  params.font_serif = font->serif.value_or(false);
  params.font_data = nullptr;
  params.font_forms = nullptr;
  params.mime_type.reset();
  // Only a font whose bytes are a format the backends load is embedded,
  // under the MIME type of those bytes; any other (a bare CFF program) leaves
  // its text to the system font of its name.
  if (font->data) {
    if (auto mime = embeddable_font_mime(*font->data)) {
      const std::shared_ptr<const SharedFont> shared = shared_font(document, text.font.font_id, *font->data);
      params.font_data = std::shared_ptr<const std::vector<std::uint8_t>>(shared, &shared->bytes);
      params.font_forms = shared->forms;
      params.mime_type = std::string(*mime);
    } else if (reported_fonts_.insert(font->id).second) {
      fmt::print(stderr, "font {} drawn with a system font: its file is no font format that can be embedded\n",
                 font->id);
    }
  }
  params.font_size = text.font.size;
  return params;
}

Status Renderer::render_text(const TextObject& text, const OfdDocument& document) {
  OFD_ASSIGN_OR_RETURN(DrawParams params, text_params(text, document));
  OFD_ASSIGN_OR_RETURN(const Boundary box, text.box());
  if (!is_finite(box)) return std::unexpected(OfdError::render_error("text box is not finite: " + text.boundary));
  // The backend places a run at its origin (the box corner) and then
  // applies the transform, while the text's own CTM works inside its box
  // and the renderer's CTM outside it: move the outer CTM inside, between
  // the box translation and its inverse.
  Matrix transform = text.ctm ? *text.ctm : Matrix{};
  if (!state_.ctm.is_identity()) {
    transform = transform.multiply(Matrix::create(1, 0, 0, 1, box.x, box.y))
                    .multiply(state_.ctm)
                    .multiply(Matrix::create(1, 0, 0, 1, -box.x, -box.y));
  }
  if (!is_finite(transform)) {
    return std::unexpected(OfdError::render_error("text transform is not finite: " + transform.to_string()));
  }
  // A fill colour that holds a shading fills the glyphs with its gradient,
  // one that holds a pattern with its tile, both in the coordinates of the
  // runs (the text's own); one that cannot be drawn leaves the text undrawn
  // rather than drawn in its stand-in @Value.
  params.fill_gradient.reset();
  params.fill_mesh.reset();
  params.fill_tile.reset();
  if (auto shaded = shaded_paint(text.fill_color, Matrix{}, state_.alpha)) {
    if (shaded->pattern) {
      // A run's point p lands at the box corner plus transform(p).
      const Matrix run_to_page = transform.multiply(Matrix::create(1, 0, 0, 1, box.x, box.y));
      const Matrix page_to_run = inverse(run_to_page).value_or(Matrix{});
      params.fill_tile = pattern_tile(*shaded->pattern, pattern_placement(*shaded->pattern, Matrix{}, page_to_run),
                                      shaded->alpha, document);
    }
    if (!shaded->gradient && !shaded->mesh && !params.fill_tile) return ok();
    params.fill_gradient = std::move(shaded->gradient);
    params.fill_mesh = std::move(shaded->mesh);
  }
  // Filled unless Fill="false", stroked only with Stroke="true", with the
  // text's own @LineWidth in the coordinates of its runs.
  params.text_fill = text.fill.value_or(true);
  params.text_stroke = text.stroke.value_or(false);
  // A negative width is drawn at its magnitude, as a path's is.
  if (text.stroke_width && std::isfinite(*text.stroke_width)) params.stroke_width = *text.stroke_width;
  params.stroke_width = std::fabs(params.stroke_width);
  if (!params.text_fill && !params.text_stroke) return ok();
  OFD_RETURN_IF_ERROR(backend_->set_draw_params(params));
  // Glyph numbers of the mapping name glyphs of the embedded font only.
  const bool by_glyph_id = params.font_data != nullptr;
  const std::vector<std::vector<RunGlyphMapping>> mappings = run_glyph_mappings(text);
  const Font font = drawn_font(text, params);
  for (std::size_t i = 0; i < text.text_codes.size(); ++i) {
    const std::vector<Glyph> glyphs = run_glyphs(text.text_codes[i], mappings[i], by_glyph_id);
    OFD_RETURN_IF_ERROR(backend_->draw_glyphs(box.x, box.y, glyphs, font, transform));
  }
  return ok();
}

Status Renderer::render_image(const ImageObject& image, const OfdDocument& document) {
  OFD_ASSIGN_OR_RETURN(const Boundary box, image.box());
  if (!is_finite(box)) return std::unexpected(OfdError::render_error("image box is not finite: " + image.boundary));
  Matrix transform = state_.ctm;
  if (image.ctm) {
    // The image fills the unit square that its CTM maps into the box; a box
    // without area cannot carry it.
    if (box.width == 0 || box.height == 0) {
      return std::unexpected(OfdError::render_error("image box has no area: " + image.boundary));
    }
    transform = image_matrix(*image.ctm, box).multiply(transform);
  }
  if (!is_finite(transform)) {
    return std::unexpected(OfdError::render_error("image transform is not finite: " + transform.to_string()));
  }

  std::shared_ptr<const CachedImage> cached;
  if (auto* hit = image_cache_.find(image.resource_id)) {
    cached = *hit;
  } else {
    const MultiMedia* media = lookup_media(document, image.resource_id);
    if (media == nullptr) return std::unexpected(OfdError::resource_not_found(image.resource_id));
    fmt::print("media format:-------{}\n", debug_optional(media->format, debug_quoted));
    if (!media->data) return std::unexpected(OfdError::render_error("Image data is not available"));
    // Prepared once per document: the copy of the bytes and every form made
    // from them (converted PNG, decoded pixels) serve all later pages.
    const std::string key = "image:" + image.resource_id + ":" + media->format.value_or("");
    cached = prepared<CachedImage>(
        document, key, *media->data,
        [&] {
          CachedImage made;
          made.data = *media->data;
          made.resource_id = image.resource_id;
          made.format = image_format_code(named_image_format(*media));
          return made;
        },
        [](const CachedImage& held) { return held.data.size() + held.forms->bytes(); });
    cached = image_cache_.put(image.resource_id, std::move(cached));
  }
  // The image's transparency (its @Alpha and its composites') travels with
  // the parameters set for it.
  DrawParams params = state_.draw_params;
  params.opacity = state_.alpha;
  OFD_RETURN_IF_ERROR(backend_->set_draw_params(params));
  return backend_->draw_image(box.x, box.y, box.width, box.height, *cached, transform);
}

}  // namespace ofd
