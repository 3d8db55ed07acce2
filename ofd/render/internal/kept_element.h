// Reading of the elements the reader keeps as XML text (shadings and
// patterns inside colours): loading one into a pugixml document, names
// without their prefix, and number attributes as documents write them.
#ifndef OFD_RENDER_INTERNAL_KEPT_ELEMENT_H_
#define OFD_RENDER_INTERNAL_KEPT_ELEMENT_H_

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace ofd::render_internal {

// The element name without its prefix.
std::string_view local_name(const pugi::xml_node& node);

// Loads the XML text of one element into `doc`; returns whether it parsed
// and begins with an element.
bool load_element(std::string_view text, pugi::xml_document& doc);

// The XML text of `node` on one line, as written (prefixes kept).
std::string node_text(const pugi::xml_node& node);

// The attribute `name` as a finite number; none when absent, not a number
// or not finite.
std::optional<double> number_attr(const pugi::xml_node& node, const char* name);

}  // namespace ofd::render_internal

#endif  // OFD_RENDER_INTERNAL_KEPT_ELEMENT_H_
