// Reading a whole ZIP archive from memory into a list of (entry name, bytes).
// This is the lowest step of opening a package: everything above it works on
// names and bytes and never sees the archive format. Reading is bounded so
// that a hostile archive (a deflate bomb, a lying size field, millions of
// entries) fails quickly with an error instead of exhausting memory.
#ifndef OFD_PACKAGE_ZIP_READER_H_
#define OFD_PACKAGE_ZIP_READER_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/base/result.h"
#include "ofd/package/zip_limits.h"

namespace ofd {

// One archive entry. `name` is UTF-8: names stored in another encoding (GBK
// from Chinese Windows tools) are converted from GB18030, and "\" is read as
// "/"; a name in neither encoding keeps its raw bytes. Directory entries
// (names ending in "/") have empty `data`.
struct ZipEntry {
  std::string name;
  std::vector<std::uint8_t> data;

  bool operator==(const ZipEntry&) const = default;
};

// Entries in archive (central directory) order; duplicate names are kept.
using ZipEntries = std::vector<ZipEntry>;

// Returns every entry of the ZIP archive held in `bytes`, decompressed
// (stored, deflate, bzip2 and zstd entries), each checked against its CRC-32
// and declared size.
// Fails with OfdError Zip when the bytes are not a ZIP archive or an entry
// cannot be listed, and with OfdError Io, naming the entry, when an entry
// cannot be read or decompressed, fails its check, or goes past one of
// `limits` (the entry count too).
[[nodiscard]] Result<ZipEntries> read_zip_entries(std::span<const std::uint8_t> bytes,
                                                  const ZipLimits& limits = {});

// Returns the first entry named exactly `name`, or nullptr.
const ZipEntry* find_zip_entry(const ZipEntries& entries, std::string_view name);

}  // namespace ofd

#endif  // OFD_PACKAGE_ZIP_READER_H_
