#include "ofd/base/xml_escape.h"

#include <array>

#include "ofd/base/utf8_decode.h"
#include "ofd/base/utf8_encode.h"

namespace ofd {
namespace {

// The entity of a markup character; empty for any other byte.
std::string_view entity_of(char ch) {
  switch (ch) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    default: return {};
  }
}

// The ASCII bytes that escaping keeps as they are, looked up once a byte:
// most of a part's text is these.
constexpr std::array<bool, 128> kPlainAscii = [] {
  std::array<bool, 128> plain{};
  for (int b = 0; b < 128; ++b) {
    plain[b] = (b >= 0x20 || b == '\t' || b == '\n' || b == '\r') && b != '&' && b != '<' && b != '>' &&
               b != '"' && b != '\'';
  }
  return plain;
}();

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool is_forbidden(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}

}  // namespace

void append_escaped_xml(std::string& out, std::string_view text, XmlForbidden forbidden) {
  out.reserve(out.size() + text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs of characters that stay as they are (most text, Chinese text
    // included) go in at once.
    std::size_t end = i;
    while (end < text.size()) {
      const auto b = static_cast<unsigned char>(text[end]);
      if (b < 0x80) {
        if (!kPlainAscii[b]) break;
        ++end;
        continue;
      }
      // The common sequences, Chinese text among them, are checked in
      // place: none of them can be a forbidden character (U+FFFE and
      // U+FFFF begin with EF, surrogates with ED, overlong forms with E0).
      const std::size_t left = text.size() - end;
      if (b >= 0xC2 && b <= 0xDF && left >= 2 && is_continuation(text[end + 1])) {
        end += 2;
        continue;
      }
      if (b >= 0xE1 && b <= 0xEE && b != 0xED && left >= 3 && is_continuation(text[end + 1]) &&
          is_continuation(text[end + 2])) {
        end += 3;
        continue;
      }
      const Utf8Char d = decode_utf8_at(text, end);
      if (!d.valid || is_forbidden(d.cp)) break;
      end += d.length;
    }
    out.append(text.data() + i, end - i);
    if (end == text.size()) break;
    if (const std::string_view entity = entity_of(text[end]); !entity.empty()) {
      out += entity;
      i = end + 1;
      continue;
    }
    // A forbidden character or a bad stretch of bytes.
    const Utf8Char d = decode_utf8_at(text, end);
    const bool control = d.valid && d.cp < 0x20;
    if (!(control && forbidden == XmlForbidden::kDropControls)) {
      append_code_point(out, kReplacementChar);  // also stands for invalid bytes
    }
    i = end + (d.length > 0 ? d.length : 1);
  }
}

std::string escape_xml(std::string_view text) {
  std::string out;
  append_escaped_xml(out, text);
  return out;
}

}  // namespace ofd
