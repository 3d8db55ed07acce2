// Text pieces of the SVG writer: number forms, XML escaping of attribute
// values and text, CSS escaping of strings inside style rules, and data URIs.
// Everything a document supplies goes through one of these before it
// reaches the page markup, so no document can add elements or script.
#ifndef OFD_RENDER_SVG_SVG_MARKUP_H_
#define OFD_RENDER_SVG_SVG_MARKUP_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ofd/base/base64.h"      // base64_encode, append_base64
#include "ofd/base/xml_escape.h"  // escape_xml, append_escaped_xml: the one XML escaping

namespace ofd::svg {

// The shortest decimal text that reads back as `v`, never with an exponent:
// 210 -> "210", 0.5 -> "0.5", 1e21 -> "1000000000000000000000", -0 -> "-0".
// NaN gives "NaN", infinities "inf" and "-inf".
std::string plain_number(double v);

// Returns `kind` "-" and 16 hexadecimal digits of a hash of `content`: the id
// of a definition (clip path, gradient) that pages refer to. Pages shown side
// by side in one web page share one id space, so an id names what it holds:
// two pages with one id hold the same definition.
std::string content_id(std::string_view kind, std::string_view content);

// Fixed notation with six digits after the point (10 -> "10.000000").
std::string six_decimals(double v);

// Appends six_decimals(v) to `out` in place.
void append_six_decimals(std::string& out, double v);

// `text` as the inside of a double-quoted CSS string. Quotes, backslashes,
// markup characters and control characters become hex escapes ("\22 "), so
// the string can neither end early nor close the style element around it.
std::string escape_css_string(std::string_view text);

// Appends escape_css_string(text) to `out` in place.
void append_escaped_css(std::string& out, std::string_view text);

// Append the data URI of `bytes` ("data:" mime ";base64," Base64) exactly as
// escaping the whole URI for an XML attribute value or for the inside of a
// CSS string would give it. Only the MIME type can need escaping: Base64 and
// the fixed parts hold no character either escape changes, so the encoded
// bytes go straight into `out` without a separate string or a scan.
void append_data_uri_xml(std::string& out, std::string_view mime, std::span<const std::uint8_t> bytes);
void append_data_uri_css(std::string& out, std::string_view mime, std::span<const std::uint8_t> bytes);

// append_data_uri_css of bytes whose Base64 text `base64` was made before
// (a font kept with its document embeds the same text on every page).
void append_base64_data_uri_css(std::string& out, std::string_view mime, std::string_view base64);

}  // namespace ofd::svg

#endif  // OFD_RENDER_SVG_SVG_MARKUP_H_
