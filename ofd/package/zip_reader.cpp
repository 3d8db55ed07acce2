/*
 * Turns a ZIP archive held in memory into a flat list by opening it as a ZipArchive and reading
 * its entries in order; the first failure ends the call and discards what was read.
 */
#include "ofd/package/zip_reader.h"

#include <utility>

#include "ofd/package/zip_archive.h"

namespace ofd {

Result<ZipEntries> read_zip_entries(std::span<const std::uint8_t> bytes, const ZipLimits& limits) {
  OFD_ASSIGN_OR_RETURN(ZipArchive archive, ZipArchive::open(bytes, limits));
  ZipEntries entries;
  entries.reserve(archive.entries().size());
  for (std::size_t i = 0; i < archive.entries().size(); ++i) {
    OFD_ASSIGN_OR_RETURN(std::vector<std::uint8_t> data, archive.read(i));
    entries.push_back(ZipEntry{archive.entries()[i].name, std::move(data)});
  }
  return entries;
}

// The pointer leads into `entries` and holds only until that list changes or goes away.
const ZipEntry* find_zip_entry(const ZipEntries& entries, std::string_view name) {
  for (const ZipEntry& e : entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace ofd
