/*
 * Small pugixml helpers that load an element's text, print a node back and read names and numbers.
 */
#include "ofd/render/internal/kept_element.h"

#include <cmath>
#include <sstream>

#include "ofd/base/number_text.h"

namespace ofd::render_internal {

// The view points into the node's own name, so it must not outlive the document; "a:b" gives "b".
std::string_view local_name(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool load_element(std::string_view text, pugi::xml_document& doc) {
  // parse_default drops declarations and comments, so one ahead of the element does not fail the
  // first-child check.
  return doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8) &&
         doc.first_child().type() == pugi::node_element;
}

std::string node_text(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  return std::move(out).str();
}

std::optional<double> number_attr(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute a = node.attribute(name);
  if (!a) return std::nullopt;
  auto v = parse_f64(a.value());
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return *v;
}

}  // namespace ofd::render_internal
