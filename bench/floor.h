// The floor under opening a package: what any reader of the file must do,
// inflate every entry and parse every XML part (pugixml, no mapping to
// records). Opening and rendering are measured against it.
#ifndef OFD_BENCH_FLOOR_H_
#define OFD_BENCH_FLOOR_H_

#include <cstdint>
#include <span>

#include <pugixml.hpp>

#include "ofd/base/result.h"
#include "ofd/package/zip_reader.h"

namespace bench {

struct FloorCounts {
  std::size_t entries = 0;
  std::size_t xml_parts = 0;
};

// Inflates every entry of the package `bytes` and parses each XML part.
inline ofd::Result<FloorCounts> inflate_and_parse(std::span<const std::uint8_t> bytes) {
  OFD_ASSIGN_OR_RETURN(auto entries, ofd::read_zip_entries(bytes));
  FloorCounts counts{entries.size(), 0};
  for (const auto& e : entries) {
    if (!e.name.ends_with(".xml")) continue;
    pugi::xml_document doc;
    doc.load_buffer(e.data.data(), e.data.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    ++counts.xml_parts;
  }
  return counts;
}

}  // namespace bench

#endif  // OFD_BENCH_FLOOR_H_
