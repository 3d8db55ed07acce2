#include "ofd/xml/id_attributes.h"

#include <pugixml.hpp>

namespace ofd {
namespace {

// Whether an attribute's name is ID, with or without a prefix. Most are
// not, and are short: a plain loop, not a library search per name.
bool is_id_name(const char* name) {
  const char* local = name;
  for (const char* p = name; *p != '\0'; ++p) {
    if (*p == ':') {
      local = p + 1;
      break;
    }
  }
  return local[0] == 'I' && local[1] == 'D' && local[2] == '\0';
}

}  // namespace

bool visit_id_attributes(std::span<char> xml, const std::function<void(std::string_view)>& visit) {
  pugi::xml_document doc;
  // Elements and attributes only; an element's text is held in the element
  // (no node of its own: a page is mostly text), and the bytes are parsed
  // where they lie.
  const pugi::xml_parse_result result = doc.load_buffer_inplace(
      xml.data(), xml.size(), pugi::parse_minimal | pugi::parse_escapes | pugi::parse_embed_pcdata,
      pugi::encoding_utf8);
  // Depth first through the tree without a stack of its own: a deep part
  // costs no memory beyond its nodes.
  pugi::xml_node node = doc.first_child();
  while (node) {
    if (node.type() == pugi::node_element) {
      for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (is_id_name(a.name())) visit(a.value());
      }
    }
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    while (node && node != doc && !node.next_sibling()) node = node.parent();
    if (!node || node == doc) break;
    node = node.next_sibling();
  }
  return static_cast<bool>(result);
}

}  // namespace ofd
