#include "ofd/render/svg/svg_text.h"

#include <cmath>

#include "ofd/render/internal/utf8.h"
#include "ofd/render/svg/svg_document.h"
#include "ofd/render/svg/svg_markup.h"

namespace ofd::svg {

std::string glyph_text_markup(const TextRunStyle& style, std::span<const Glyph> glyphs) {
  std::string text = "<text";
  if (!style.transform.empty()) append_attribute(text, "transform", style.transform);
  if (style.weight && *style.weight != 400) append_attribute(text, "font-weight", std::to_string(*style.weight));
  if (style.italic) append_attribute(text, "font-style", "italic");
  if (style.family) {
    append_attribute(text, "font-family", *style.family);
    append_attribute(text, "font-size", style.size);
  }
  if (style.fill) append_attribute(text, "fill", *style.fill);
  if (style.opacity && std::abs(*style.opacity - 1.0) > 0.000001) {
    append_attribute(text, "opacity", plain_number(*style.opacity));
  }
  text += '>';
  for (const Glyph& g : glyphs) {
    text += "<tspan";
    if (g.x) text += " x=\"" + six_decimals(*g.x) + "\"";
    text += " y=\"" + six_decimals(g.y) + "\">";
    std::string ch;
    render_internal::append_utf8(ch, g.ch);
    text += escape_xml(ch);
    text += "</tspan>";
  }
  text += "</text>\n";
  return text;
}

std::string glyph_run_markup(double origin_x, double origin_y, const TextRunStyle& style,
                             std::span<const Glyph> glyphs) {
  const std::string text = glyph_text_markup(style, glyphs);
  std::string out = "<g";
  append_attribute(out, "transform",
                   "translate(" + six_decimals(origin_x) + ", " + six_decimals(origin_y) + ")");
  out += '>';
  out += text;
  out += "</g>\n";
  return out;
}

std::string embedded_family(const DrawParams& params) {
  return params.font_id.empty() ? params.font_name : "ofd-font-" + params.font_id;
}

std::string css_family_list(std::initializer_list<std::string_view> names) {
  std::string out;
  for (std::string_view name : names) {
    if (!out.empty()) out += ", ";
    out += '"';
    out += escape_css_string(name);
    out += '"';
  }
  return out;
}

std::string data_uri(std::string_view mime, std::span<const std::uint8_t> bytes) {
  std::string out = "data:";
  out += mime;
  out += ";base64,";
  append_base64(out, bytes);
  return out;
}

std::string font_face_rule(std::string_view family, std::string_view mime,
                           std::span<const std::uint8_t> bytes) {
  // The rule is element text: the CSS-escaped strings hold no character
  // that could end the string, the style element or the markup around it.
  std::string out = "<defs><style>@font-face{font-family:\"";
  out += escape_css_string(family);
  out += "\";src:url(\"";
  append_data_uri_css(out, mime, bytes);
  out += "\");}</style></defs>\n";
  return out;
}

std::string font_face_family_line(std::string_view family) {
  return "font-family: \"" + escape_css_string(family) + "\"";
}

std::string font_face_block(std::string_view family, std::string_view mime,
                            std::span<const std::uint8_t> bytes) {
  // No "]]>" can occur inside: escape_css_string turns every ">" into "\3e ".
  std::string out = "<defs><style type=\"text/css\"><![CDATA[\n@font-face {\n";
  out += font_face_family_line(family);
  out += ";\nsrc: url(\"";
  append_data_uri_css(out, mime, bytes);
  out += "\");\n}\n]]></style>\n</defs>\n";
  return out;
}

}  // namespace ofd::svg
