/*
 * Builds the markup of text runs and of the font rules they draw with. The string-returning
 * functions for runs and the compact rule wrap append functions, which write straight into the
 * page text. A run passes from glyph_run_markup's translated group to the text element and its
 * tspans, where attribute values and characters are XML-escaped. Font rules are CSS-escaped
 * instead and come in two layouts, a compact one and a CDATA block, which differ in their family
 * line.
 */
#include "ofd/render/svg/svg_text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "ofd/render/internal/utf8.h"
#include "ofd/render/render_util.h"
#include "ofd/render/svg/svg_document.h"
#include "ofd/render/svg/svg_markup.h"

namespace ofd::svg {

std::string glyph_text_markup(const TextRunStyle& style, std::span<const Glyph> glyphs,
                              std::span<const double> fitted_widths) {
  std::string out;
  append_glyph_text_markup(out, style, glyphs, fitted_widths);
  return out;
}

void append_glyph_text_markup(std::string& out, const TextRunStyle& style, std::span<const Glyph> glyphs,
                              std::span<const double> fitted_widths) {
  out += "<text";
  if (!style.transform.empty()) append_attribute(out, "transform", style.transform);
  if (style.weight && *style.weight != 400) append_attribute(out, "font-weight", std::to_string(*style.weight));
  if (style.italic) append_attribute(out, "font-style", "italic");
  if (style.family) {
    append_attribute(out, "font-family", *style.family);
    append_attribute(out, "font-size", style.size);
  }
  if (style.fill) append_attribute(out, "fill", *style.fill);
  if (style.stroke) {
    append_attribute(out, "stroke", *style.stroke);
    append_attribute(out, "stroke-width", plain_number(style.stroke_width));
  }
  if (style.opacity && std::abs(*style.opacity - 1.0) > 0.000001) {
    append_attribute(out, "opacity", plain_number(*style.opacity));
  }
  out += '>';
  std::string ch;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    out += "<tspan";
    if (g.x) {
      out += " x=\"";
      append_six_decimals(out, *g.x);
      out += '"';
    }
    out += " y=\"";
    append_six_decimals(out, g.y);
    out += '"';
    // The index test lets the span be empty or shorter than the run. NaN already fails the
    // comparison with 0, but infinity passes it and needs the finite check, or "inf" would be
    // written as a length.
    if (i < fitted_widths.size() && fitted_widths[i] > 0 && std::isfinite(fitted_widths[i])) {
      out += " textLength=\"";
      append_six_decimals(out, fitted_widths[i]);
      out += "\" lengthAdjust=\"spacingAndGlyphs\"";
    }
    out += '>';
    ch.clear();
    // The code point becomes UTF-8 first and is then escaped, because a glyph can itself be "<" or
    // "&". The buffer is cleared and reused for each glyph, so a long run does not build a new
    // string every time.
    internal::append_utf8(ch, g.ch);
    append_escaped_xml(out, ch);
    out += "</tspan>";
  }
  out += "</text>\n";
}

std::string glyph_run_markup(double origin_x, double origin_y, const TextRunStyle& style,
                             std::span<const Glyph> glyphs, std::span<const double> fitted_widths) {
  std::string out;
  append_glyph_run_markup(out, origin_x, origin_y, style, glyphs, fitted_widths);
  return out;
}

void append_glyph_run_markup(std::string& out, double origin_x, double origin_y, const TextRunStyle& style,
                             std::span<const Glyph> glyphs, std::span<const double> fitted_widths) {
  // The origin goes on an outer group and style.transform on the text element inside it, so glyph
  // positions pass through the run's own transform first and are moved to the origin afterwards.
  std::string translate = "translate(";
  append_six_decimals(translate, origin_x);
  translate += ", ";
  append_six_decimals(translate, origin_y);
  translate += ')';
  out += "<g";
  append_attribute(out, "transform", translate);
  out += '>';
  append_glyph_text_markup(out, style, glyphs, fitted_widths);
  out += "</g>\n";
}

std::string embedded_family(const DrawParams& params) {
  return params.font_id.empty() ? params.font_name : "ofd-font-" + params.font_id;
}

namespace {

// Whether `word` is a CSS identifier: letters, digits, "-", "_" and
// non-ASCII characters, not starting with a digit, "--" or "-" and a digit.
bool is_css_identifier(std::string_view word) {
  if (word.empty()) return false;
  auto name_char = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c >= 0x80;
  };
  // Testing bytes is enough: every byte of a multi-byte UTF-8 character is 0x80 or above, so
  // nothing needs decoding.
  if (!std::all_of(word.begin(), word.end(), name_char)) return false;
  // One leading hyphen is set aside before the first character is judged: "-a" passes, while "-",
  // "--a" and "-1a" fail.
  const std::string_view rest = word[0] == '-' ? word.substr(1) : word;
  return !rest.empty() && rest[0] != '-' && !(rest[0] >= '0' && rest[0] <= '9');
}

// Whether `name` reads as itself when written without quotes: words that
// are identifiers, and no generic family or keyword in place of the name.
bool is_bare_family(std::string_view name) {
  static constexpr std::string_view kKeywords[] = {
      "serif",     "sans-serif", "cursive",  "fantasy", "monospace", "system-ui",   "emoji",
      "math",      "fangsong",   "ui-serif", "ui-sans-serif", "ui-monospace", "ui-rounded", "inherit",
      "initial",   "unset",      "default",  "revert",  "revert-layer"};
  // CSS joins unquoted words with single spaces, so a name with outer or doubled spaces would come
  // back changed and has to be quoted.
  if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.find("  ") != name.npos) return false;
  // CSS keywords ignore case, so the comparison is made in lower case. It covers the whole name:
  // "Serif" gets quotes, "MS Serif" does not.
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  if (std::find(std::begin(kKeywords), std::end(kKeywords), lower) != std::end(kKeywords)) return false;
  // For "Sim Sun", of size 7, the words are taken at 0 and 4; start then becomes 8 and the loop
  // ends.
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t end = std::min(name.find(' ', start), name.size());
    if (!is_css_identifier(name.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string css_family_list(std::span<const std::string_view> names) {
  std::string out;
  for (std::string_view name : names) {
    if (!out.empty()) out += ", ";
    // "Sim Sun" and "3 of 9" give Sim Sun, "3 of 9", as a word may not begin with a digit. An
    // empty name is written as a pair of quotes, so the separator test above still works for the
    // next name.
    if (is_bare_family(name)) {
      out += name;
    } else {
      out += '"';
      out += escape_css_string(name);
      out += '"';
    }
  }
  return out;
}

std::string data_uri(std::string_view mime, std::span<const std::uint8_t> bytes) { return to_data_uri(bytes, mime); }

std::string font_face_rule(std::string_view family, std::string_view mime,
                           std::span<const std::uint8_t> bytes) {
  std::string out;
  append_font_face_rule(out, family, mime, bytes);
  return out;
}

namespace {

// The rule with its data URI written by `append_uri`. The rule is element
// text: the CSS-escaped strings hold no character that could end the
// string, the style element or the markup around it. The room reserved
// also covers the text runs that usually follow.
template <class AppendUri>
void append_rule(std::string& out, std::string_view family, std::string_view mime, std::size_t base64_size,
                 AppendUri&& append_uri) {
  // The factor 4 allows for escapes: a one-byte quote grows to the four characters of "\22 ". This
  // is only a reservation, and a longer result still fits by growing the string.
  out.reserve(out.size() + base64_size + family.size() * 4 + mime.size() * 4 + 4096);
  out += "<defs><style>@font-face{font-family:\"";
  append_escaped_css(out, family);
  out += "\";src:url(\"";
  append_uri();
  out += "\");}</style></defs>\n";
}

}  // namespace

void append_font_face_rule(std::string& out, std::string_view family, std::string_view mime,
                           std::span<const std::uint8_t> bytes) {
  // Base64 writes 4 characters for each started group of 3 bytes, so 4 bytes need 8. The lambda
  // refers to the same out and runs inside append_rule, between the opening and closing of url.
  append_rule(out, family, mime, (bytes.size() + 2) / 3 * 4, [&] { append_data_uri_css(out, mime, bytes); });
}

void append_base64_font_face_rule(std::string& out, std::string_view family, std::string_view mime,
                                  std::string_view base64) {
  append_rule(out, family, mime, base64.size(), [&] { append_base64_data_uri_css(out, mime, base64); });
}

std::string font_face_family_line(std::string_view family) {
  // The space after the colon matters: the compact rule is written without one, so a search for
  // this line does not match it.
  return "font-family: \"" + escape_css_string(family) + "\"";
}

std::string font_face_block(std::string_view family, std::string_view mime,
                            std::span<const std::uint8_t> bytes) {
  // No "]]>" can occur inside: escape_css_string turns every ">" into "\3e ".
  std::string out = "<defs><style type=\"text/css\"><![CDATA[\n@font-face {\n";
  // Taking the line from the function used for searching keeps the two identical; a change to only
  // one would make the search miss existing rules.
  out += font_face_family_line(family);
  out += ";\nsrc: url(\"";
  // Entities are not decoded inside CDATA, so the CSS form of the data URI is needed here; an XML
  // escape would reach the style sheet as literal text.
  append_data_uri_css(out, mime, bytes);
  out += "\");\n}\n]]></style>\n</defs>\n";
  return out;
}

}  // namespace ofd::svg
