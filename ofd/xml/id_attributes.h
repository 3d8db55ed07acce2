// The identifiers a part holds, read by the XML parser: every attribute
// whose local name is ID, on any element, as the record reader matches it
// (a prefix before ":" set aside). What counting the identifiers in use
// needs without reading the part into records.
#ifndef OFD_XML_ID_ATTRIBUTES_H_
#define OFD_XML_ID_ATTRIBUTES_H_

#include <functional>
#include <span>
#include <string_view>

namespace ofd {

// Calls `visit` with the value of each ID attribute of `xml` in document
// order, character references decoded. The bytes are parsed where they lie
// and left changed. Returns false when the text is not well-formed XML;
// the attributes before the fault have been visited.
bool visit_id_attributes(std::span<char> xml, const std::function<void(std::string_view)>& visit);

}  // namespace ofd

#endif  // OFD_XML_ID_ATTRIBUTES_H_
