// Content kept as it was: the XML text of an element a record does not hold,
// taken from the parsed part exactly as written (references and character
// data untouched), for KeptXml.
#ifndef OFD_XML_INTERNAL_KEPT_CONTENT_H_
#define OFD_XML_INTERNAL_KEPT_CONTENT_H_

#include <string>

#include "ofd/xml/internal/record_desc.h"

namespace ofd::xml {

// Returns the element with its attributes and everything inside it as XML
// text; comments and processing instructions are left out.
std::string element_xml(XmlNode node);

// Appends ` name="raw"`: an attribute as read, its references untouched.
void append_kept_attribute(std::string& out, std::string_view name, std::string_view raw);

}  // namespace ofd::xml

#endif  // OFD_XML_INTERNAL_KEPT_CONTENT_H_
