#include "ofd/render/svg/svg_backend.h"

#include "ofd/render/svg/svg_markup.h"
#include "ofd/types/boundary.h"

namespace ofd {

std::unique_ptr<RenderBackend> make_svg_backend(const RenderConfig& config) {
  return std::make_unique<svg::SvgBackend>(config);
}

namespace svg {
namespace {

std::string_view cap_text(LineCap cap) {
  switch (cap) {
    case LineCap::kRound: return "round";
    case LineCap::kSquare: return "square";
    case LineCap::kButt: break;
  }
  return "butt";
}

std::string_view join_text(LineJoin join) {
  switch (join) {
    case LineJoin::kRound: return "round";
    case LineJoin::kBevel: return "bevel";
    case LineJoin::kMiter: break;
  }
  return "miter";
}

std::string_view trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\n\r\f\v");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\n\r\f\v");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string matrix_transform_text(const Matrix& m) {
  if (m.is_identity()) return {};
  return "matrix(" + plain_number(m.a) + " " + plain_number(m.b) + " " + plain_number(m.c) + " " +
         plain_number(m.d) + " " + plain_number(m.e) + " " + plain_number(m.f) + ")";
}

Status SvgBackend::begin_render(const RenderConfig& config) {
  config_ = config;
  output_text_.clear();
  doc_.reset();
  stats_ = {};
  return ok();
}

Status SvgBackend::end_render() {
  discard_path();
  // A single page is its own result: output() reads it where it is rather
  // than from a copy of a text that may hold megabytes of images.
  if (doc_.pages().size() > 1) output_text_ = doc_.combined();
  return ok();
}

Status SvgBackend::begin_page(const Page& page, const RenderConfig& config) {
  discard_path();
  auto box = Boundary::parse(page.area.physical_box);
  if (!box) return std::unexpected(OfdError::render_error(box.error()));
  std::optional<std::string> background;
  if (config.render_background) background = config.background_color.to_css();
  doc_.begin_page(box->width, box->height, config.dpi, background);
  ++stats_.page_count;
  return ok();
}

Status SvgBackend::end_page() {
  discard_path();
  doc_.write_markup("</svg>\n");
  return ok();
}

Status SvgBackend::set_draw_params(const DrawParams& params) {
  draw_params_ = params;
  return ok();
}

Status SvgBackend::begin_path() {
  discard_path();
  path_open_ = true;
  return ok();
}

void SvgBackend::append_segment(const std::string& text) {
  if (path_open_) path_data_ += text;
}

Status SvgBackend::move_to(double x, double y) {
  append_segment("M " + plain_number(x) + " " + plain_number(y) + " ");
  return ok();
}

Status SvgBackend::line_to(double x, double y) {
  append_segment("L " + plain_number(x) + " " + plain_number(y) + " ");
  return ok();
}

Status SvgBackend::cubic_to(double x1, double y1, double x2, double y2, double x, double y) {
  append_segment("C " + plain_number(x1) + " " + plain_number(y1) + " " + plain_number(x2) + " " +
                 plain_number(y2) + " " + plain_number(x) + " " + plain_number(y) + " ");
  return ok();
}

Status SvgBackend::quad_to(double x1, double y1, double x, double y) {
  append_segment(" Q " + plain_number(x1) + "," + plain_number(y1) + " " + plain_number(x) + "," +
                 plain_number(y));
  return ok();
}

Status SvgBackend::arc_to(double rx, double ry, double rotation, int large_arc, int sweep, double x,
                          double y) {
  append_segment(" A " + plain_number(rx) + "," + plain_number(ry) + " " + plain_number(rotation) + "," +
                 std::to_string(large_arc) + "," + std::to_string(sweep) + "," + plain_number(x) + "," +
                 plain_number(y));
  return ok();
}

Status SvgBackend::close_path() {
  append_segment("Z ");
  return ok();
}

Status SvgBackend::fill_path(FillRule) {
  write_path();
  return ok();
}

Status SvgBackend::stroke_path() {
  if (draw_params_) draw_params_->fill_color = Color{ColorSpaceType::kRgb, {0, 0, 0, 0}, 0};
  write_path();
  return ok();
}

Status SvgBackend::fill_and_stroke_path(FillRule) {
  write_path();
  return ok();
}

void SvgBackend::discard_path() {
  path_data_.clear();
  path_open_ = false;
}

void SvgBackend::write_path() {
  if (!path_open_ || path_data_.empty() || !doc_.has_page()) {
    discard_path();
    return;
  }
  const std::string id = "path" + std::to_string(doc_.next_id());
  const std::string d(trim(path_data_));
  if (draw_params_) {
    const DrawParams& p = *draw_params_;
    doc_.write_element("path", {{"id", id},
                                {"d", d},
                                {"fill-rule", p.fill_rule == FillRule::kEvenOdd ? "evenodd" : "nonzero"},
                                {"fill", p.fill_color ? p.fill_color->to_css() : "none"},
                                {"stroke", p.stroke_color ? p.stroke_color->to_css() : "none"},
                                {"stroke-width", plain_number(p.stroke_width)},
                                {"stroke-linecap", std::string(cap_text(p.line_cap))},
                                {"stroke-linejoin", std::string(join_text(p.line_join))}});
  } else {
    doc_.write_element("path", {{"id", id},
                                {"d", d},
                                {"fill-rule", "nonzero"},
                                {"fill", "none"},
                                {"stroke", "none"},
                                {"stroke-width", "1"},
                                {"stroke-linecap", "butt"},
                                {"stroke-linejoin", "miter"}});
  }
  ++stats_.path_count;
  discard_path();
}

Status SvgBackend::push_translate(double x, double y) {
  discard_path();
  (void)doc_.next_id();  // consumed without being written
  std::string g = "<g";
  append_attribute(g, "transform", "translate(" + plain_number(x) + ", " + plain_number(y) + ")");
  doc_.write_markup(g + ">");
  return ok();
}

Status SvgBackend::pop_translate() {
  discard_path();
  doc_.write_markup("</g>\n");
  return ok();
}

Result<std::vector<std::uint8_t>> SvgBackend::output() {
  const std::string* text = nullptr;
  if (!output_text_.empty()) {
    text = &output_text_;
  } else if (doc_.has_page()) {
    text = &doc_.pages().back().svg;
  }
  if (text == nullptr) return std::unexpected(OfdError::render_error("没有渲染内容"));
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace svg
}  // namespace ofd
