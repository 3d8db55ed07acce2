/*
 * Draws text as shapes: the path data of a glyph is hashed into an id, its path is written into a
 * defs element under that id, and a run becomes one group of use elements pointing at such ids. A
 * run is written from ids alone, so the caller has to put each definition on the page itself.
 */
#include "ofd/render/svg/svg_glyph_outlines.h"

#include <cmath>

#include "ofd/render/svg/svg_document.h"
#include "ofd/render/svg/svg_markup.h"

namespace ofd::svg {
namespace {

// A position in glyph units: hundredths are far below what a page shows.
std::string glyph_units(double v) {
  const double rounded = std::round(v * 100) / 100;
  // A tiny negative such as -0.004 rounds to -0, which plain_number would print as "-0"; the
  // comparison is true for both signs and puts a plain 0 there.
  return plain_number(rounded == 0 ? 0.0 : rounded);
}

}  // namespace

std::string glyph_outline_id(std::string_view path_data) { return content_id("glyph", path_data); }

void append_glyph_definition(std::string& out, std::string_view id, std::string_view path_data) {
  out += "<defs><path";
  append_attribute(out, "id", id);
  append_attribute(out, "d", path_data);
  out += "/></defs>\n";
}

void append_outline_run_markup(std::string& out, const OutlineRunStyle& style, std::span<const OutlineUse> uses) {
  out += "<g";
  append_attribute(out, "transform", style.transform);
  append_attribute(out, "fill", style.fill);
  if (style.stroke) {
    append_attribute(out, "stroke", *style.stroke);
    append_attribute(out, "stroke-width", plain_number(style.stroke_width));
    if (style.round_join) append_attribute(out, "stroke-linejoin", "round");
  }
  if (style.opacity && std::abs(*style.opacity - 1.0) > 0.000001) {
    append_attribute(out, "opacity", plain_number(*style.opacity));
  }
  out += '>';
  for (const OutlineUse& use : uses) {
    out += "<use";
    append_attribute(out, "xlink:href", "#" + use.id);
    append_attribute(out, "x", glyph_units(use.x));
    append_attribute(out, "y", glyph_units(use.y));
    out += "/>";
  }
  out += "</g>\n";
}

}  // namespace ofd::svg
