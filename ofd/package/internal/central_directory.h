// Where each entry of a ZIP archive held in memory keeps its stored bytes,
// read from the archive's central directory and the entries' local
// headers. A save copies an unchanged entry straight from these bytes; the
// archive's reader (libzip) stays the authority on what the entries are,
// and an entry this cannot place exactly is copied through the reader.
#ifndef OFD_PACKAGE_INTERNAL_CENTRAL_DIRECTORY_H_
#define OFD_PACKAGE_INTERNAL_CENTRAL_DIRECTORY_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ofd::internal {

// One entry as the central directory describes it: as read from an
// archive, or as the writer records it for the directory it writes.
struct StoredEntry {
  std::string_view name;  // raw bytes of the name, inside the archive (or the writer's caller's)
  std::uint64_t local_header_offset = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  // What a copy that keeps the entry as stored carries over besides its
  // bytes (see internal/kept_record.h); the writer leaves them zero and
  // empty for the entries it stamps itself.
  std::uint16_t version_needed = 0;
  std::uint16_t dos_time = 0;
  std::uint16_t dos_date = 0;
  std::string_view extra;  // the directory record's extra fields, raw
};

// Returns the central directory's entries in their order, ZIP64 sizes and
// offsets applied; none when the end record or a directory entry cannot be
// found whole inside `archive` or the archive spans several disks.
std::optional<std::vector<StoredEntry>> read_central_directory(std::span<const std::uint8_t> archive);

// Returns the stored (compressed) bytes of `entry` inside `archive`; none
// when its local header is not where the directory says, names another
// entry, or the bytes run past the archive's end, and for an encrypted
// entry.
std::optional<std::span<const std::uint8_t>> stored_bytes(std::span<const std::uint8_t> archive,
                                                          const StoredEntry& entry);
// The same for an encrypted entry too: its bytes as stored, encryption
// header included, for a copy that keeps the entry's flags with them.
std::optional<std::span<const std::uint8_t>> stored_data(std::span<const std::uint8_t> archive,
                                                         const StoredEntry& entry);

}  // namespace ofd::internal

#endif  // OFD_PACKAGE_INTERNAL_CENTRAL_DIRECTORY_H_
