// Test helper: compares two XML texts element by element, ignoring
// prefixes, formatting (white space between elements, the declaration,
// comments), attribute order and namespace declarations. Values are
// compared as written, except that two numbers (or lists of numbers) with
// the same values in another notation ("2.0" and "2") count as equal.
#ifndef OFD_XML_TESTING_XML_COMPARE_H_
#define OFD_XML_TESTING_XML_COMPARE_H_

#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace ofd::testing {

namespace internal {

inline std::string_view local(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

inline std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  // Blank text has to leave here, since substr throws when its start is npos.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// True when both texts are lists of the same length with exactly equal doubles: "1 0 2.0" matches
// "1 0 2", but "1 0" does not match "1". There is no tolerance for rounding.
inline bool same_numbers(std::string_view a, std::string_view b) {
  auto numbers = [](std::string_view s, std::vector<double>& out) {
    while (true) {
      s = trim(s);
      // Only a blank text gets here with nothing left, because s is trimmed and the last token
      // returns below. out is then empty, so blank text is not a list and never equals a number.
      if (s.empty()) return !out.empty();
      const auto end = s.find_first_of(" \t\r\n");
      const std::string_view token = s.substr(0, end);
      double v = 0;
      const auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
      // The whole token must be a number; "12pt" stops at "p" and makes the text an ordinary
      // string.
      if (ec != std::errc() || p != token.data() + token.size()) return false;
      out.push_back(v);
      if (end == std::string_view::npos) return true;
      s.remove_prefix(end);
    }
  };
  std::vector<double> x, y;
  return numbers(a, x) && numbers(b, y) && x == y;
}

inline bool same_value(std::string_view a, std::string_view b) { return a == b || same_numbers(a, b); }

inline std::string path_of(const std::string& parent, const pugi::xml_node& n) {
  return parent + "/" + std::string(local(n.name()));
}

// Joins only the text directly inside n. Text of nested elements is compared when compare()
// reaches them, and where the text stood between the children plays no part.
inline std::string text_of(const pugi::xml_node& n) {
  std::string text;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
  }
  return std::string(trim(text));
}

// Walks both trees together, depth first, and returns the first difference found: name, then
// attributes, then text, then children. path is that of the parent, so a differing name is
// reported under the parent.
inline std::string compare(const pugi::xml_node& a, const pugi::xml_node& b, const std::string& path) {
  if (local(a.name()) != local(b.name())) {
    return path + ": element " + std::string(local(a.name())) + " != " + std::string(local(b.name()));
  }
  const std::string here = path + "/" + std::string(local(a.name()));
  std::map<std::string, std::string, std::less<>> attrs_a, attrs_b;
  // Pairs of pointers let one loop body fill both maps. Keys are local names in sorted order,
  // which is why prefixes and attribute order do not count.
  for (auto [node, attrs] : {std::pair{&a, &attrs_a}, std::pair{&b, &attrs_b}}) {
    for (pugi::xml_attribute at = node->first_attribute(); at; at = at.next_attribute()) {
      const std::string_view name = at.name();
      if (name == "xmlns" || name.starts_with("xmlns:")) continue;
      (*attrs)[std::string(local(name))] = at.value();
    }
  }
  for (const auto& [name, value] : attrs_a) {
    auto it = attrs_b.find(name);
    if (it == attrs_b.end()) return here + ": attribute " + name + " lost";
    if (!same_value(value, it->second)) return here + "@" + name + ": \"" + value + "\" != \"" + it->second + "\"";
  }
  // Shared names were compared above, so only names missing from the first side are left to find.
  for (const auto& [name, value] : attrs_b) {
    if (!attrs_a.contains(name)) return here + ": attribute " + name + "=\"" + value + "\" added";
  }
  const std::string ta = text_of(a), tb = text_of(b);
  if (!same_value(ta, tb)) return here + ": text \"" + ta + "\" != \"" + tb + "\"";
  pugi::xml_node ca = a.first_child(), cb = b.first_child();
  auto next_element = [](pugi::xml_node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
  };
  // Children are paired by position, so their order counts. The loop runs until both sides end: A,
  // B against A reports B lost in the second round, while A, B against B reports A != B in the
  // first.
  for (ca = next_element(ca), cb = next_element(cb); ca || cb;
       ca = next_element(ca.next_sibling()), cb = next_element(cb.next_sibling())) {
    if (!ca) return here + ": element " + std::string(local(cb.name())) + " added";
    if (!cb) return here + ": element " + std::string(local(ca.name())) + " lost";
    if (std::string d = compare(ca, cb, here); !d.empty()) return d;
  }
  return {};
}

}  // namespace internal

// Returns "" when `original` and `written` hold the same elements, or the
// first difference ("/Page/Content/Layer: element PathObject lost").
inline std::string xml_difference(std::string_view original, std::string_view written) {
  pugi::xml_document a, b;
  // The default flags leave out the declaration, comments and white space between elements, and
  // resolve references, so "&#65;" and "A" compare equal.
  const unsigned flags = pugi::parse_default;
  if (!a.load_buffer(original.data(), original.size(), flags, pugi::encoding_utf8)) return "original does not parse";
  if (!b.load_buffer(written.data(), written.size(), flags, pugi::encoding_utf8)) return "written text does not parse";
  return internal::compare(a.document_element(), b.document_element(), "");
}

}  // namespace ofd::testing

#endif  // OFD_XML_TESTING_XML_COMPARE_H_
