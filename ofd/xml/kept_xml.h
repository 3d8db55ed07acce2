// KeptXml: what an element of a read part held that its record has no field
// for, kept so that writing the record gives the element back as it was:
// the attributes and child elements as written, and the order of the
// children where the written order would differ. Every record of the parts
// holds one; records built in memory leave it empty.
#ifndef OFD_XML_KEPT_XML_H_
#define OFD_XML_KEPT_XML_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ofd {

struct KeptXml {
  // Name and value as written (references left as they stood).
  std::vector<std::pair<std::string, std::string>> attributes;
  // Child elements the record does not hold, each as its XML text.
  std::vector<std::string> elements;
  // The children in the order read, when it is not the order the record
  // writes them in: a field's index (one entry per element of that field)
  // or -1 - i for elements[i]. Empty when the written order is the same.
  std::vector<std::int32_t> order;
  // Fields that were absent and that writing would otherwise give with
  // their default value (indices as in `order`): left out while they still
  // hold it, so that nothing is added to what was read.
  std::vector<std::int32_t> absent;
  // For a collection element given several times (Fonts, DrawParams, ...),
  // whose items the record holds in one list: what each element after the
  // first held beyond its items, so that writing gives the elements back
  // where they stood.
  std::vector<KeptXml> later_blocks;
  // For an item of such a collection: the element it stood in, counted from
  // 1; 0 for an item made in memory (written with the last element).
  std::uint32_t block = 0;

  bool empty() const {
    return attributes.empty() && elements.empty() && order.empty() && absent.empty() && later_blocks.empty() &&
           block == 0;
  }
  bool operator==(const KeptXml&) const = default;
};

// The name, without its prefix, of the element that a kept element's XML
// text begins with; empty when there is none. Reads no further than the name.
std::string_view kept_element_name(std::string_view element);

// The text content of a kept element's XML text (references resolved);
// empty when the text does not parse.
std::string kept_element_text(std::string_view element);

}  // namespace ofd

#endif  // OFD_XML_KEPT_XML_H_
