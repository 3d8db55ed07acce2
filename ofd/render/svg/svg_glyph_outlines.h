// Markup of text runs drawn as glyph shapes: the glyphs of an embedded font
// that a glyph mapping names by number and no character reaches (a font
// without a usable character map, a ligature), which a browser cannot draw
// from the font through @font-face. Each glyph's outline is defined once a
// page as a `<path>` in font units and placed with `<use>`, so a repeated
// glyph costs one short element.
#ifndef OFD_RENDER_SVG_SVG_GLYPH_OUTLINES_H_
#define OFD_RENDER_SVG_SVG_GLYPH_OUTLINES_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ofd::svg {

// One glyph of an outline run: the id of its definition and its origin in
// the run group's glyph units.
struct OutlineUse {
  std::string id;
  double x = 0;
  double y = 0;
};

// The presentation attributes of an outline run's group, in text form.
struct OutlineRunStyle {
  std::string transform;  // from glyph units to the page
  std::string fill;       // "none" for glyphs not filled
  std::optional<std::string> stroke;
  double stroke_width = 0;  // in glyph units
  bool round_join = false;
  std::optional<double> opacity;  // left out within 0.000001 of 1
};

// The id of the definition of a glyph outline with path data `path_data`.
std::string glyph_outline_id(std::string_view path_data);

// Appends `<defs><path id="ID" d="..."/></defs>\n`.
void append_glyph_definition(std::string& out, std::string_view id, std::string_view path_data);

// Appends `<g transform=... fill=...><use xlink:href="#ID" x=".." y=".."/>...</g>\n`,
// the positions rounded to hundredths of a glyph unit.
void append_outline_run_markup(std::string& out, const OutlineRunStyle& style, std::span<const OutlineUse> uses);

}  // namespace ofd::svg

#endif  // OFD_RENDER_SVG_SVG_GLYPH_OUTLINES_H_
