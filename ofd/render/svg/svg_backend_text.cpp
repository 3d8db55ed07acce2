// The SvgBackend operations for text runs, single texts, images and
// rectangles.
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "ofd/render/image_codec.h"
#include "ofd/render/svg/svg_backend.h"
#include "ofd/render/svg/svg_markup.h"
#include "ofd/render/svg/svg_text.h"

namespace ofd::svg {

namespace {

// The PNG that stands in for a TIFF, which browsers do not show. Fails with
// "解码失败: ..." or "编码失败: ...".
std::expected<std::vector<std::uint8_t>, std::string> tiff_as_png(std::span<const std::uint8_t> bytes) {
  fmt::print("tiff转换格式为PNG\n");
  auto decoded = decode_image_as(ImageKind::kTiff, bytes);
  if (!decoded) return std::unexpected("解码失败: " + decoded.error().text());
  fmt::print("原始图像格式: png\n");
  auto png = encode_png(*decoded);
  if (!png) return std::unexpected("编码失败: " + png.error().text());
  return std::move(*png);
}

}  // namespace

std::expected<std::string, std::string> image_data_uri(std::span<const std::uint8_t> bytes,
                                                       ImageFormatCode format) {
  if (format != ImageFormatCode::kTiff) return data_uri(image_mime_type(format), bytes);
  auto png = tiff_as_png(bytes);
  if (!png) return std::unexpected(std::move(png.error()));
  return data_uri("image/png", *png);
}

Status SvgBackend::draw_glyphs(double origin_x, double origin_y, std::span<const Glyph> glyphs,
                               const Font& font, const Matrix& transform) {
  if (glyphs.empty()) return ok();
  if (draw_params_ && draw_params_->font_data && !embedded_fonts_.contains(draw_params_->font_name)) {
    doc_.write_markup(font_face_rule(draw_params_->font_name, draw_params_->mime_type.value_or("font/ttf"),
                                     *draw_params_->font_data));
    embedded_fonts_.insert(draw_params_->font_name);
  }
  TextRunStyle style;
  style.transform = matrix_transform_text(transform);
  style.weight = font.weight;
  style.italic = font.italic.value_or(false);
  if (draw_params_) {
    style.family = draw_params_->font_name;
    style.size = font.size;
    if (draw_params_->fill_color) style.fill = draw_params_->fill_color->to_css();
    style.opacity = draw_params_->opacity;
  }
  doc_.write_markup(glyph_run_markup(origin_x, origin_y, style, glyphs));
  return ok();
}

Status SvgBackend::draw_text(double x, double y, std::string_view text, const Font& font,
                             const Matrix& transform) {
  discard_path();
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
  const std::string id = "img" + std::to_string(doc_.next_id());
  if (std::string* out = doc_.page_text()) {
    std::string_view mime = image_mime_type(image.format);
    std::span<const std::uint8_t> bytes = image.data;
    using Converted = std::expected<std::vector<std::uint8_t>, std::string>;
    std::shared_ptr<const Converted> png;
    if (image.format == ImageFormatCode::kTiff) {
      // Converted once per image and kept with it: every page and every
      // later render of the document embeds the same PNG.
      png = image.forms->get_as<Converted>("png", [&] {
        Converted converted = tiff_as_png(image.data);
        const std::size_t weight = converted ? converted->size() : 0;
        return std::pair<Converted, std::size_t>(std::move(converted), weight);
      });
      if (*png) {
        bytes = **png;
        mime = "image/png";
      } else {
        fmt::print("Failed to convert image to base64: {}\n", png->error());
      }
    }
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
    *out += "/>\n";
  }
  ++stats_.image_count;
  ++stats_.draw_call_count;
  return ok();
}

Status SvgBackend::fill_rect(double x, double y, double width, double height, const Color& color,
                             const std::optional<Matrix>& transform) {
  discard_path();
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
