#include "ofd/xml/id_attributes.h"

#include <vector>

#include <pugixml.hpp>

#include "ofd/xml/internal/record_desc.h"

namespace ofd {

bool visit_id_attributes(std::string_view xml, const std::function<void(std::string_view)>& visit) {
  pugi::xml_document doc;
  // Elements and attributes only: no text nodes, which a page is mostly.
  const pugi::xml_parse_result result =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_minimal | pugi::parse_escapes, pugi::encoding_utf8);
  // Iterative: a deep part must not exhaust the stack.
  std::vector<pugi::xml_node> stack;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) stack.push_back(n);
  while (!stack.empty()) {
    const pugi::xml_node node = stack.back();
    stack.pop_back();
    if (node.type() != pugi::node_element) continue;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      if (xml::after_colon(a.name()) == "ID") visit(a.value());
    }
    for (pugi::xml_node c = node.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
  }
  return static_cast<bool>(result);
}

}  // namespace ofd
