#include "ofd/render/draw_params.h"

#include <array>

#include <fmt/core.h>

#include "ofd/base/error.h"
#include "ofd/types/boundary.h"

namespace ofd {
namespace {

template <class T, class F>
std::string optional_debug(const std::optional<T>& v, F&& f) {
  return v ? "Some(" + f(*v) + ")" : "None";
}

}  // namespace

std::string debug_string(const DrawParams& p) {
  auto color = [](const Color& c) { return c.debug_string(); };
  auto dash = [](const std::vector<double>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + debug_number(v[i]);
    return out + "]";
  };
  auto bytes = [](const std::vector<std::uint8_t>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + std::to_string(v[i]);
    return out + "]";
  };
  auto text = [](const std::string& s) { return quote_path(s); };
  return fmt::format(
      "DrawParams {{ fill_color: {}, stroke_color: {}, stroke_width: {}, line_cap: {}, line_join: {}, "
      "miter_limit: {}, dash_pattern: {}, dash_offset: {}, font_name: {}, font_size: {}, opacity: {}, "
      "blend_mode: {}, fill_rule: {}, mime_type: {}, font_data: {} }}",
      optional_debug(p.fill_color, color), optional_debug(p.stroke_color, color), debug_number(p.stroke_width),
      line_cap_name(p.line_cap), line_join_name(p.line_join), debug_number(p.miter_limit),
      optional_debug(p.dash_pattern, dash), debug_number(p.dash_offset), quote_path(p.font_name),
      quote_path(p.font_size), debug_number(p.opacity), blend_mode_name(p.blend_mode), fill_rule_name(p.fill_rule),
      optional_debug(p.mime_type, text), optional_debug(p.font_data, bytes));
}

}  // namespace ofd
