/*
 * Gets the name or the text out of a kept element's XML: the name by a plain scan, the text by a
 * pugixml parse.
 */
#include "ofd/xml/kept_xml.h"

#include <pugixml.hpp>

namespace ofd {

std::string_view kept_element_name(std::string_view element) {
  const std::size_t open = element.find('<');
  if (open == std::string_view::npos) return {};
  std::size_t end = open + 1;
  while (end < element.size() && std::string_view(" \t\r\n/>").find(element[end]) == std::string_view::npos) ++end;
  // For "<ofd:Font ID='1'/>" end is 9, name is "ofd:Font" and the result "Font", a view into the
  // caller's text.
  std::string_view name = element.substr(open + 1, end - open - 1);
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string kept_element_text(std::string_view element) {
  pugi::xml_document doc;
  if (!doc.load_buffer(element.data(), element.size(), pugi::parse_default, pugi::encoding_utf8)) return {};
  return doc.first_child().text().get();
}

}  // namespace ofd
