#include "ofd/base/xml_escape.h"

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

// Whether the ASCII byte is a whole character that escaping keeps as it is.
bool plain_ascii(unsigned char b) {
  return entity_of(static_cast<char>(b)).empty() && (b >= 0x20 || b == '\t' || b == '\n' || b == '\r');
}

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
        if (!plain_ascii(b)) break;
        ++end;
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
