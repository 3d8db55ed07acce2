// Escaping text for XML (and for HTML, whose text and attribute values take
// the same five entities): the one rule of the part writer, the SVG writer
// and the print documents, so that every writer of markup agrees on what a
// markup character becomes.
#ifndef OFD_BASE_XML_ESCAPE_H_
#define OFD_BASE_XML_ESCAPE_H_

#include <string>
#include <string_view>

namespace ofd {

// What escaping does with the characters XML 1.0 forbids (C0 controls other
// than tab, line feed and carriage return; U+FFFE; U+FFFF) and with bytes
// that are not UTF-8.
enum class XmlForbidden {
  // Replaced by U+FFFD, so that the result always parses: for text that
  // comes from anywhere.
  kReplace,
  // Left as they stand: for text read from a part, written back exactly.
  kKeep,
};

// Appends `text` to `out` with & < > " ' replaced by their entities and the
// forbidden characters treated as `forbidden` says.
void append_escaped_xml(std::string& out, std::string_view text,
                        XmlForbidden forbidden = XmlForbidden::kReplace);

// `text` escaped as append_escaped_xml does with forbidden characters
// replaced.
std::string escape_xml(std::string_view text);

}  // namespace ofd

#endif  // OFD_BASE_XML_ESCAPE_H_
