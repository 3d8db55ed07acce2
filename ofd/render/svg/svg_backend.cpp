/*
 * Turns drawing calls into SVG text, page by page. Path commands gather as text in path_data_
 * after begin_path; a fill or stroke call then writes them as one path element styled from
 * draw_params_, while push_clip uses them as a clip shape instead. Both end in discard_path, so a
 * path serves once. Gradients and clips are defined in the markup ahead of their use, and
 * defined_ids_ keeps a page from defining the same one twice. Push and pop calls open and close
 * groups and must pair. output() returns the bytes at the end.
 */
#include "ofd/render/svg/svg_backend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "ofd/base/number_text.h"
#include "ofd/render/render_util.h"
#include "ofd/render/svg/svg_markup.h"
#include "ofd/types/boundary.h"

namespace ofd {

std::unique_ptr<RenderBackend> make_svg_backend(const RenderConfig& config) {
  return std::make_unique<svg::SvgBackend>(config);
}

namespace svg {
namespace {

// There is no default label, so a compiler can warn when a new cap is not handled; the return
// after the switch serves butt and values outside the enum.
std::string_view cap_text(LineCap cap) {
  switch (cap) {
    case LineCap::kRound: return "round";
    case LineCap::kSquare: return "square";
    case LineCap::kButt: break;
  }
  return "butt";
}

// The CSS name of a blend mode. Keep in sync with BlendMode.
constexpr std::array<std::string_view, 16> kBlendCssNames = {
    "normal",    "multiply",  "screen",     "overlay",    "darken",     "lighten",
    "color-dodge", "color-burn", "hard-light", "soft-light", "difference", "exclusion",
    "hue",       "saturation", "color",      "luminosity"};
// This checks the count only. A reordered BlendMode would still compile and make push_translate
// pick the wrong name, since the enum value is the index.
static_assert(kBlendCssNames.size() == static_cast<std::size_t>(BlendMode::kLuminosity) + 1);

std::string_view join_text(LineJoin join) {
  switch (join) {
    case LineJoin::kRound: return "round";
    case LineJoin::kBevel: return "bevel";
    case LineJoin::kMiter: break;
  }
  return "miter";
}

// The miter limit when it differs from SVG's own default of 4; SVG allows
// no limit below 1.
std::string miter_text(double limit) {
  // An empty result stands for SVG's default, so 4 and an infinite limit both give no text, 0.5
  // gives 1, and 10 stays 10.
  if (!std::isfinite(limit) || limit == 4.0) return {};
  return plain_number(limit < 1 ? 1.0 : limit);
}

// `<linearGradient>` or `<radialGradient>` in page coordinates, with its
// stops; the end colours continue beyond the ends (spreadMethod pad).
std::string gradient_markup(const std::string& id, const Gradient& g) {
  const bool axial = g.kind == Gradient::Kind::kAxial;
  std::string out = axial ? "<linearGradient" : "<radialGradient";
  append_attribute(out, "id", id);
  append_attribute(out, "gradientUnits", "userSpaceOnUse");
  if (axial) {
    append_attribute(out, "x1", plain_number(g.x0));
    append_attribute(out, "y1", plain_number(g.y0));
    append_attribute(out, "x2", plain_number(g.x1));
    append_attribute(out, "y2", plain_number(g.y1));
  } else {
    // SVG describes the end circle by cx, cy and r and the start circle by fx, fy and fr, so the
    // second point and radius go first here.
    append_attribute(out, "cx", plain_number(g.x1));
    append_attribute(out, "cy", plain_number(g.y1));
    append_attribute(out, "r", plain_number(g.r1));
    append_attribute(out, "fx", plain_number(g.x0));
    append_attribute(out, "fy", plain_number(g.y0));
    append_attribute(out, "fr", plain_number(g.r0));
  }
  out += '>';
  for (const GradientStop& stop : g.stops) {
    // Alpha is split from the colour: stop-color is written opaque and stop-opacity carries the
    // alpha, so it is not applied twice.
    Color opaque = stop.color;
    opaque.alpha = 1;
    out += "<stop";
    append_attribute(out, "offset", plain_number(std::clamp(stop.offset, 0.0, 1.0)));
    append_attribute(out, "stop-color", opaque.to_css());
    // The small margin treats an alpha that misses 1 by rounding, such as 0.9999995, as opaque and
    // leaves the attribute out.
    if (stop.color.alpha < 1.0 - 0.000001) append_attribute(out, "stop-opacity", plain_number(unit_opacity(stop.color.alpha)));
    out += "/>";
  }
  out += axial ? "</linearGradient>\n" : "</radialGradient>\n";
  return out;
}

std::string number_unless_zero(double v) { return std::isfinite(v) && v != 0 ? plain_number(v) : ""; }

// The result is a view into the argument, so the text must outlive it; both callers copy it into a
// string at once. Text of nothing but white space gives an empty view.
std::string_view trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\n\r\f\v");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\n\r\f\v");
  return s.substr(b, e - b + 1);
}

}  // namespace

// Empty for the identity, which needs no transform, and for a matrix with an infinite or undefined
// entry, which SVG cannot express.
std::string matrix_transform_text(const Matrix& m) {
  if (m.is_identity() || !all_finite({m.a, m.b, m.c, m.d, m.e, m.f})) return {};
  return "matrix(" + plain_number(m.a) + " " + plain_number(m.b) + " " + plain_number(m.c) + " " +
         plain_number(m.d) + " " + plain_number(m.e) + " " + plain_number(m.f) + ")";
}

// Clears the results of an earlier render so the backend can be used again. The ids and tile
// paints belong to a page and are reset in begin_page.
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

// A box that cannot be parsed or is not finite is refused before the document is touched. The
// sizes are tested multiplied by the dpi too, because a finite width can overflow there: 1e308
// times 300 is infinite.
Status SvgBackend::begin_page(const Page& page, const RenderConfig& config) {
  discard_path();
  auto box = Boundary::parse(page.area.physical_box);
  if (!box) return std::unexpected(OfdError::render_error(box.error()));
  // No infinite or undefined size may reach the page's markup.
  if (!all_finite({box->width, box->height, box->width * config.dpi, box->height * config.dpi})) {
    return std::unexpected(OfdError::render_error("page box is not finite: " + page.area.physical_box));
  }
  std::optional<std::string> background;
  if (config.render_background) background = config.background_color.to_css();
  drop_open_tiles();
  doc_.begin_page(box->width, box->height, config.dpi, background);
  // Each page is its own SVG text, so a gradient or clip defined on the page before cannot be
  // referred to here and must be written again.
  defined_ids_.clear();
  tile_paints_.clear();
  tile_bytes_ = 0;
  ++stats_.page_count;
  return ok();
}

Status SvgBackend::end_page() {
  discard_path();
  drop_open_tiles();
  doc_.write_markup("</svg>\n");
  return ok();
}

// The parameters stay in force for later paths until replaced, as discard_path does not clear
// them.
Status SvgBackend::set_draw_params(const DrawParams& params) {
  draw_params_ = params;
  return ok();
}

// Drops a path that was begun but never painted. Segments are ignored until path_open_ is set
// here.
Status SvgBackend::begin_path() {
  discard_path();
  path_open_ = true;
  return ok();
}

void SvgBackend::append_segment(std::initializer_list<double> values, const std::string& text) {
  if (!path_open_) return;
  // A path with an infinite or undefined point is not written at all, as
  // the raster backend does not paint it.
  if (!all_finite(values)) path_finite_ = false;
  path_data_ += text;
}

// Builds text such as "L 90 25 " in place, without a temporary string for each command. One value
// that is not finite marks the whole path, and later good points do not clear the mark.
void SvgBackend::append_command(char letter, std::initializer_list<double> values) {
  if (!path_open_) return;
  if (!all_finite(values)) path_finite_ = false;
  path_data_ += letter;
  path_data_ += ' ';
  for (double v : values) {
    append_f64(path_data_, v);
    path_data_ += ' ';
  }
}

Status SvgBackend::move_to(double x, double y) {
  append_command('M', {x, y});
  return ok();
}

Status SvgBackend::line_to(double x, double y) {
  append_command('L', {x, y});
  return ok();
}

Status SvgBackend::cubic_to(double x1, double y1, double x2, double y2, double x, double y) {
  append_command('C', {x1, y1, x2, y2, x, y});
  return ok();
}

Status SvgBackend::quad_to(double x1, double y1, double x, double y) {
  // No space follows the last number, so a line after it reads like "3,4L 5 6"; SVG path syntax
  // allows this, as the letter ends the number.
  append_segment({x1, y1, x, y}, " Q " + plain_number(x1) + "," + plain_number(y1) + " " + plain_number(x) + "," +
                 plain_number(y));
  return ok();
}

Status SvgBackend::arc_to(double rx, double ry, double rotation, int large_arc, int sweep, double x,
                          double y) {
  // The two flags are integers and so are left out of the finite check.
  append_segment({rx, ry, rotation, x, y}, " A " + plain_number(rx) + "," + plain_number(ry) + " " + plain_number(rotation) + "," +
                 std::to_string(large_arc) + "," + std::to_string(sweep) + "," + plain_number(x) + "," +
                 plain_number(y));
  return ok();
}

Status SvgBackend::close_path() {
  append_segment({}, "Z ");
  return ok();
}

// The rule written is the one in draw_params_, not the argument, so set_draw_params has to carry
// it.
Status SvgBackend::fill_path(FillRule) {
  write_path();
  return ok();
}

// Blanks all three fill sources, because write_path would let a gradient or tile left in place
// override the transparent colour. The change stays in draw_params_, so a later fill needs
// set_draw_params again.
Status SvgBackend::stroke_path() {
  if (draw_params_) {
    draw_params_->fill_color = Color{ColorSpaceType::kRgb, {0, 0, 0, 0}, 0};
    draw_params_->fill_gradient.reset();
    draw_params_->fill_tile.reset();
  }
  write_path();
  return ok();
}

Status SvgBackend::fill_and_stroke_path(FillRule) {
  write_path();
  return ok();
}

// Also called where pages and groups begin or end, so that geometry from one side of the boundary
// is not painted or clipped on the other.
void SvgBackend::discard_path() {
  path_data_.clear();
  clip_texts_.clear();
  path_open_ = false;
  path_finite_ = true;
}

void SvgBackend::write_path() {
  // Leaves before an id is taken or a path is counted, so a dropped path shows in neither.
  if (!path_open_ || path_data_.empty() || !path_finite_ || !doc_.has_page()) {
    discard_path();
    return;
  }
  const std::string id = "path" + std::to_string(doc_.next_id());
  const std::string d(trim(path_data_));
  if (draw_params_) {
    const DrawParams& p = *draw_params_;
    // Later sources win: a tile replaces a gradient, which replaces the plain colour.
    // write_gradient puts its definition into the page at once, ahead of the path element that
    // refers to it.
    std::string fill = p.fill_color ? p.fill_color->to_css() : "none";
    if (p.fill_gradient && is_drawable(*p.fill_gradient)) fill = write_gradient(*p.fill_gradient);
    if (auto tile = tile_paint(p.fill_tile)) fill = std::move(*tile);
    // An undefined or infinite width strokes nothing, as in the raster backend.
    const bool stroke_drawn = std::isfinite(p.stroke_width);
    std::string stroke = p.stroke_color && stroke_drawn ? p.stroke_color->to_css() : "none";
    if (stroke_drawn && p.stroke_gradient && is_drawable(*p.stroke_gradient)) stroke = write_gradient(*p.stroke_gradient);
    if (auto tile = tile_paint(p.stroke_tile); stroke_drawn && tile) stroke = std::move(*tile);
    std::string dash;
    // Dashes need a finite offset as well as usable intervals; otherwise the line is solid and no
    // offset is written. Intervals of 2 and 1 become "2 1".
    if (p.dash_pattern && std::isfinite(p.dash_offset)) {
      if (auto intervals = dash_intervals(*p.dash_pattern)) {
        for (double v : *intervals) dash += (dash.empty() ? "" : " ") + plain_number(v);
      }
    }
    doc_.write_element("path", {{"id", id},
                                {"d", d},
                                {"fill-rule", p.fill_rule == FillRule::kEvenOdd ? "evenodd" : "nonzero"},
                                {"fill", fill},
                                {"stroke", stroke},
                                {"stroke-width", stroke_drawn ? plain_number(p.stroke_width) : "0"},
                                {"stroke-linecap", std::string(cap_text(p.line_cap))},
                                {"stroke-linejoin", std::string(join_text(p.line_join))},
                                {"stroke-miterlimit", miter_text(p.miter_limit)},
                                {"stroke-dasharray", dash},
                                {"stroke-dashoffset", dash.empty() ? "" : number_unless_zero(p.dash_offset)}});
  } else {
    // Without draw parameters the path is still written and counted, but with neither fill nor
    // stroke it shows nothing.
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

std::string SvgBackend::write_gradient(const Gradient& gradient) {
  // The id is made from the markup with a blank id, so equal gradients share one id and only the
  // first use on a page writes the definition.
  const std::string id = content_id("grad", gradient_markup("", gradient));
  if (defined_ids_.insert(id).second) doc_.write_markup(gradient_markup(id, gradient));
  return "url(#" + id + ")";
}

Status SvgBackend::push_clip(FillRule rule) {
  // A path with a point that is not finite clips everything away, as the
  // raster backend does: the clip path is then left empty.
  const std::string d = path_open_ && path_finite_ ? std::string(trim(path_data_)) : std::string();
  // Taken before discard_path, which clears the clip texts along with the path.
  const std::string texts = path_open_ && path_finite_ ? clip_texts_ : std::string();
  discard_path();
  // The clip is the union of the path and the texts' glyphs.
  std::string shapes;
  // With texts but no path, the texts alone form the clip. With neither, "M 0 0 Z" encloses no
  // area, so everything in the group is hidden.
  if (!d.empty() || texts.empty()) {
    shapes += "<path";
    append_attribute(shapes, "d", d.empty() ? "M 0 0 Z" : d);
    append_attribute(shapes, "clip-rule", rule == FillRule::kEvenOdd ? "evenodd" : "nonzero");
    shapes += "/>";
  }
  shapes += texts;
  // The shapes include the clip rule, so the same outline under another rule gets its own
  // definition.
  const std::string id = content_id("clip", shapes);
  std::string markup;
  // The definition is written once a page, but the group below opens on every call, as each
  // pop_clip closes one.
  if (defined_ids_.insert(id).second) {
    markup = "<clipPath";
    append_attribute(markup, "id", id);
    markup += '>' + shapes + "</clipPath>\n";
  }
  markup += "<g";
  append_attribute(markup, "clip-path", "url(#" + id + ")");
  markup += ">\n";
  doc_.write_markup(markup);
  return ok();
}

Status SvgBackend::pop_clip() {
  discard_path();
  doc_.write_markup("</g>\n");
  return ok();
}

Status SvgBackend::push_translate(double x, double y, BlendMode blend) {
  discard_path();
  (void)doc_.next_id();  // consumed without being written
  std::string g = "<g";
  // An offset that is not finite moves nothing (the raster backend refuses
  // such a matrix); the group still opens so that pop_translate pairs.
  if (all_finite({x, y})) {
    append_attribute(g, "transform", "translate(" + plain_number(x) + ", " + plain_number(y) + ")");
  }
  // The group as a whole blends with the page, as the raster backend
  // composites it.
  if (blend != BlendMode::kNormal) {
    // The enum value indexes the name table, so it must be one of its 16 entries.
    append_attribute(g, "style", "mix-blend-mode:" + std::string(kBlendCssNames[static_cast<std::size_t>(blend)]));
  }
  doc_.write_markup(g + ">");
  return ok();
}

Status SvgBackend::pop_translate() {
  discard_path();
  doc_.write_markup("</g>\n");
  return ok();
}

Result<std::vector<std::uint8_t>> SvgBackend::output() {
  // output_text_ is filled only by end_render for two or more pages. While it is empty the last
  // page's text is returned, and with no page at all the call fails.
  const std::string* text = nullptr;
  if (!output_text_.empty()) {
    text = &output_text_;
  } else if (doc_.has_page()) {
    text = &doc_.pages().back().svg;
  }
  if (text == nullptr) return std::unexpected(OfdError::render_error("没有渲染内容"));
  // Copied as bytes, not char by char: pages carrying images run to
  // megabytes.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text->data());
  return std::vector<std::uint8_t>(bytes, bytes + text->size());
}

}  // namespace svg
}  // namespace ofd
