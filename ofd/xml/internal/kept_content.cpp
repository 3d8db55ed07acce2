/*
 * Writes parsed XML elements back out as text and offers small lookups by local name, along with
 * notes on stderr for content that was skipped. Names are written with their prefixes but looked
 * up without them. Values are copied raw, which is right only for a document parsed without
 * decoding references; otherwise a decoded "&" or "<" would go out bare.
 */
#include "ofd/xml/internal/kept_content.h"

#include <cstdio>

#include <fmt/format.h>
#include <pugixml.hpp>

namespace ofd::xml {

// The parser decodes nothing, so values still hold their references and
// are written as they stand; only a double quote (from a value written
// between single quotes) needs a reference of its own.
void append_kept_attribute(std::string& out, std::string_view name, std::string_view raw) {
  out += ' ';
  out += name;
  out += "=\"";
  for (char c : raw) {
    if (c == '"') out += "&quot;";
    else out += c;
  }
  out += '"';
}

namespace {

// Iterative so that a deep element cannot exhaust the stack.
void append_element(std::string& out, const pugi::xml_node& root) {
  // An element whose start tag is written and whose end tag is still due; next_child is the child
  // to write next, null once all are done.
  struct Frame {
    pugi::xml_node node;
    pugi::xml_node next_child;
  };
  std::vector<Frame> stack;
  auto open = [&](const pugi::xml_node& n) {
    out += '<';
    out += n.name();
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      append_kept_attribute(out, a.name(), a.value());
    }
    // An element without children is closed at once and gets no frame, so the loop below writes no
    // end tag for it.
    if (!n.first_child()) {
      out += "/>";
      return false;
    }
    out += '>';
    stack.push_back({n, n.first_child()});
    return true;
  };
  open(root);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (!top.next_child) {
      out += "</";
      out += top.node.name();
      out += '>';
      stack.pop_back();
      continue;
    }
    const pugi::xml_node c = top.next_child;
    // Advance before open(c) runs: it may push a frame and reallocate the stack, which would leave
    // `top` dangling.
    top.next_child = c.next_sibling();
    switch (c.type()) {
      case pugi::node_element: open(c); break;
      case pugi::node_pcdata: out += c.value(); break;
      case pugi::node_cdata:
        // The markers are not part of the node's value, and without them a "<" in the data would
        // turn into markup.
        out += "<![CDATA[";
        out += c.value();
        out += "]]>";
        break;
      default: break;
    }
  }
}

}  // namespace

// Cuts at the first colon, so "a:b" gives "b". The result is a view into `name` and lives no
// longer than it.
std::string_view after_colon(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string element_xml(XmlNode node) {
  std::string out;
  append_element(out, pugi::xml_node(node.raw));
  return out;
}

std::string_view local_name(XmlNode node) { return after_colon(pugi::xml_node(node.raw).name()); }

// The first attribute in document order wins when two differ only by prefix. An empty value is
// still returned, so nullopt means the attribute is absent. The view points into the parsed
// document and must not outlive it.
std::optional<std::string_view> attribute_of(XmlNode node, std::string_view local) {
  for (pugi::xml_attribute a = pugi::xml_node(node.raw).first_attribute(); a; a = a.next_attribute()) {
    if (after_colon(a.name()) == local) return std::string_view(a.value());
  }
  return std::nullopt;
}

void note_skipped(XmlNode node, std::string_view why) {
  const std::string line = fmt::format("skipped content element `{}` (ID \"{}\"): {}", local_name(node),
                                       attribute_of(node, "ID").value_or(""), why);
  std::fprintf(stderr, "%s\n", line.c_str());
}

void note_unread_value(std::string_view field, std::string_view text, std::string_view why) {
  std::fprintf(stderr, "%s\n", fmt::format("skipped value \"{}\" of `{}`: {}", text, field, why).c_str());
}

}  // namespace ofd::xml
