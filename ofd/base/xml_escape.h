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
  // The part writer's form: the control characters left out, as the text
  // drawing leaves them out (a glyph per character stays where it was),
  // U+FFFE, U+FFFF and bad bytes replaced by U+FFFD, each still a glyph.
  // A text read from a well-formed part holds none of them and is written
  // back exactly; one added by an edit, or read through a character
  // reference that XML forbids, comes out well-formed all the same.
  kDropControls,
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
