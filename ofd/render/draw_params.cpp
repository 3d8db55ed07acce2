/*
 * Builds the one-line debug text of the drawing parameters with a single format call, using small
 * lambdas to print the values inside optionals and lists.
 */
#include "ofd/render/draw_params.h"

#include <fmt/core.h>

#include "ofd/base/error.h"
#include "ofd/document/debug_text.h"
#include "ofd/types/boundary.h"

namespace ofd {

std::string debug_string(const DrawParams& p) {
  auto color = [](const Color& c) { return c.debug_string(); };
  auto dash = [](const std::vector<double>& v) { return debug_list(v, debug_number); };
  auto bytes = [](const std::vector<std::uint8_t>& v) {
    // Bytes are printed as decimal numbers, not characters: 1 and 255 give "[1, 255]".
    return debug_list(v, [](std::uint8_t b) { return std::to_string(b); });
  };
  auto text = [](const std::string& s) { return quote_path(s); };
  // The placeholders are filled by position, so a new field needs its name and its argument at the
  // same place in both lists. Doubled braces print as single ones. font_data is a pointer rather
  // than an optional, so its Some or None is written by hand, and it is tested before it is read.
  return fmt::format(
      "DrawParams {{ fill_color: {}, stroke_color: {}, stroke_width: {}, line_cap: {}, line_join: {}, "
      "miter_limit: {}, dash_pattern: {}, dash_offset: {}, font_name: {}, font_size: {}, opacity: {}, "
      "blend_mode: {}, fill_rule: {}, mime_type: {}, font_data: {} }}",
      debug_optional(p.fill_color, color), debug_optional(p.stroke_color, color), debug_number(p.stroke_width),
      line_cap_name(p.line_cap), line_join_name(p.line_join), debug_number(p.miter_limit),
      debug_optional(p.dash_pattern, dash), debug_number(p.dash_offset), quote_path(p.font_name),
      quote_path(p.font_size), debug_number(p.opacity), blend_mode_name(p.blend_mode), fill_rule_name(p.fill_rule),
      debug_optional(p.mime_type, text), p.font_data ? "Some(" + bytes(*p.font_data) + ")" : std::string("None"));
}

}  // namespace ofd
