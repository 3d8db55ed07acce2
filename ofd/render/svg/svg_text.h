// Markup of text runs and embedded fonts in the page SVG: the text element of
// a glyph run with one tspan per glyph, and the @font-face rules that carry
// a document's font bytes as data URIs. Every document-supplied piece is
// escaped for its context (XML attribute or text, CSS string).
#ifndef OFD_RENDER_SVG_SVG_TEXT_H_
#define OFD_RENDER_SVG_SVG_TEXT_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ofd/render/draw_params.h"
#include "ofd/render/glyph.h"

namespace ofd::svg {

// The presentation attributes of one run, already in text form; each is
// written only when present or not empty.
struct TextRunStyle {
  std::string transform;
  std::optional<std::uint32_t> weight;  // left out for 400
  bool italic = false;
  std::optional<std::string> family;  // written with `size` when present
  std::string size;
  std::optional<std::string> fill;
  std::optional<std::string> stroke;  // the glyph outlines, written with stroke_width
  double stroke_width = 0;
  std::optional<double> opacity;  // left out within 0.000001 of 1
};

// Returns `<g transform="translate(ox, oy)"><text ...><tspan ...>c</tspan>...
// </text>\n</g>\n` with six-decimal positions. A glyph without x gets no x
// attribute, so viewers place it after the previous glyph. `fitted_widths`
// (empty, or one per glyph) squeezes a glyph horizontally to the width
// given, where it is above 0: its tspan gets that textLength, glyphs and
// spacing adjusted, and stays text that can be searched and selected.
std::string glyph_run_markup(double origin_x, double origin_y, const TextRunStyle& style,
                             std::span<const Glyph> glyphs, std::span<const double> fitted_widths = {});

// Appends glyph_run_markup(...) to `out` in place.
void append_glyph_run_markup(std::string& out, double origin_x, double origin_y, const TextRunStyle& style,
                             std::span<const Glyph> glyphs, std::span<const double> fitted_widths = {});

// Returns the `<text ...>...</text>\n` element of glyph_run_markup alone,
// in the coordinates of its own transform (what a clip path may hold).
std::string glyph_text_markup(const TextRunStyle& style, std::span<const Glyph> glyphs,
                              std::span<const double> fitted_widths = {});

// Appends glyph_text_markup(...) to `out` in place.
void append_glyph_text_markup(std::string& out, const TextRunStyle& style, std::span<const Glyph> glyphs,
                              std::span<const double> fitted_widths = {});

// The family under which a run's embedded font is declared: "ofd-font-" and
// the font resource's ID, or the font name when the ID is not known.
std::string embedded_family(const DrawParams& params);

// Returns `a, "b c!"`: the names as a CSS font-family list, each bare where
// CSS reads it as that name (words that are identifiers, no generic family
// or keyword), else a quoted, CSS-escaped string. Bare names keep page
// markup short: quotes in an attribute must be escaped.
std::string css_family_list(std::span<const std::string_view> names);

// Returns the data URI of `bytes`: "data:" mime ";base64," and the Base64.
std::string data_uri(std::string_view mime, std::span<const std::uint8_t> bytes);

// Returns `<defs><style>@font-face{font-family:"F";src:url("URI");}</style></defs>\n`.
std::string font_face_rule(std::string_view family, std::string_view mime,
                           std::span<const std::uint8_t> bytes);

// Appends font_face_rule(family, mime, bytes) to `out` in place: font files
// run to megabytes, and a string of their own would be copied once more.
void append_font_face_rule(std::string& out, std::string_view family, std::string_view mime,
                           std::span<const std::uint8_t> bytes);

// append_font_face_rule of font bytes whose Base64 text `base64` was made
// before.
void append_base64_font_face_rule(std::string& out, std::string_view family, std::string_view mime,
                                  std::string_view base64);

// The family line by which a page is searched for an existing single-text
// font rule.
std::string font_face_family_line(std::string_view family);

// Returns the single-text form of the rule: a defs element whose style holds
// the rule in a CDATA section, one declaration per line.
std::string font_face_block(std::string_view family, std::string_view mime,
                            std::span<const std::uint8_t> bytes);

}  // namespace ofd::svg

#endif  // OFD_RENDER_SVG_SVG_TEXT_H_
