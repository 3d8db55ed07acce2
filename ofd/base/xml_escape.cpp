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

// Whether the byte is a whole character that escaping keeps as it is,
// whatever `forbidden` says.
bool plain_byte(char ch, XmlForbidden forbidden) {
  const auto b = static_cast<unsigned char>(ch);
  if (!entity_of(ch).empty()) return false;
  if (forbidden == XmlForbidden::kKeep) return true;
  if (b >= 0x80) return false;
  return b >= 0x20 || b == '\t' || b == '\n' || b == '\r';
}

}  // namespace

void append_escaped_xml(std::string& out, std::string_view text, XmlForbidden forbidden) {
  out.reserve(out.size() + text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs of characters that stay as they are (most text) go in at once.
    std::size_t end = i;
    while (end < text.size() && plain_byte(text[end], forbidden)) ++end;
    out.append(text.data() + i, end - i);
    if (end == text.size()) break;
    if (const std::string_view entity = entity_of(text[end]); !entity.empty()) {
      out += entity;
      i = end + 1;
      continue;
    }
    // Only with forbidden characters replaced: a control character or a
    // byte of a multi-byte sequence (or a bad stretch).
    const Utf8Char d = decode_utf8_at(text, end);
    const std::size_t len = d.length > 0 ? d.length : 1;
    const char32_t c = d.cp;
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF ||
        c == kReplacementChar) {
      append_code_point(out, kReplacementChar);  // also stands for invalid bytes
    } else {
      out.append(text.data() + end, len);
    }
    i = end + len;
  }
}

std::string escape_xml(std::string_view text) {
  std::string out;
  append_escaped_xml(out, text);
  return out;
}

}  // namespace ofd
