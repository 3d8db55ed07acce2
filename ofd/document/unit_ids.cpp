#include "ofd/document/unit_ids.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <span>
#include <variant>

namespace ofd {
namespace {

std::uint32_t numeric_id(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size() ? value : 0;
}

bool is_xml_part(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view tail = name.substr(name.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 'x' && (tail[2] | 0x20) == 'm' && (tail[3] | 0x20) == 'l';
}

std::uint32_t largest_id_in(std::span<const ContentObject> objects) {
  std::uint32_t largest = 0;
  for (const ContentObject& object : objects) {
    largest = std::max(largest, numeric_id(object.id()));
    if (const auto* composite = object.get_if<CompositeObject>()) {
      largest = std::max(largest, largest_id_in(composite->objects));
    }
  }
  return largest;
}

// The largest identifier of the records in memory that a part of the
// package may not hold yet: pages and their content, page references and
// annotations.
std::uint32_t largest_id_in_memory(const OfdDocument& doc) {
  std::uint32_t largest = 0;
  for (const PageRef& ref : doc.document.pages.page) largest = std::max(largest, numeric_id(ref.id));
  for (std::size_t i = 0; i < doc.page_count(); ++i) {
    if (!doc.page_is_read(i)) continue;
    const Page& page = doc.pages()[i];
    if (!page.content) continue;
    for (const Layer& layer : page.content->layers) {
      largest = std::max({largest, numeric_id(layer.id), largest_id_in(layer.objects)});
    }
  }
  if (doc.document.annot_refs) {
    for (const PageAnnot& list : doc.document.annot_refs->second) {
      for (const Annotation& annotation : list.annots) largest = std::max(largest, numeric_id(annotation.id));
    }
  }
  return largest;
}

std::uint32_t largest_id_in_package(const OfdPackage& package) {
  std::uint32_t largest = 0;
  for (const auto& [name, index] : package.entry_refs()) {
    (void)index;
    if (!is_xml_part(name)) continue;
    auto bytes = package.read_entry(name);
    if (!bytes) continue;
    largest = std::max(largest, largest_id_in_xml(std::string_view(
                                    reinterpret_cast<const char*>(bytes->data()), bytes->size())));
  }
  return largest;
}

}  // namespace

std::uint32_t largest_id_in_xml(std::string_view xml) {
  std::uint32_t largest = 0;
  for (std::size_t at = xml.find("ID="); at != std::string_view::npos; at = xml.find("ID=", at + 3)) {
    if (at == 0 || (xml[at - 1] != ' ' && xml[at - 1] != '\t' && xml[at - 1] != '\n' && xml[at - 1] != '\r')) {
      continue;
    }
    const std::size_t open = at + 3;
    if (open >= xml.size() || (xml[open] != '"' && xml[open] != '\'')) continue;
    const std::size_t close = xml.find(xml[open], open + 1);
    if (close == std::string_view::npos) break;
    largest = std::max(largest, numeric_id(xml.substr(open + 1, close - open - 1)));
  }
  return largest;
}

std::uint32_t new_unit_id(OfdDocument& doc) {
  std::uint32_t& max_unit_id = doc.document.common_data.max_unit_id;
  if (!doc.unit_ids_known) {
    // MaxUnitID is often stale or absent in real files: trust what is there.
    max_unit_id = std::max({max_unit_id, largest_id_in_memory(doc),
                            doc.package ? largest_id_in_package(*doc.package) : 0u});
    doc.unit_ids_known = true;
  }
  // The format's identifiers are 32-bit; a document that used the last one
  // has nothing above it, and its largest is handed out again.
  if (max_unit_id < std::numeric_limits<std::uint32_t>::max()) ++max_unit_id;
  return max_unit_id;
}

std::string new_unit_id_text(OfdDocument& doc) { return std::to_string(new_unit_id(doc)); }

}  // namespace ofd
