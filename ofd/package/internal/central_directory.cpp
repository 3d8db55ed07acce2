/*
 * Finds a ZIP archive's entries from its tail: it searches backwards for the end record, lets a
 * ZIP64 locator just before that record replace the directory's count, size and place, then walks
 * the directory record by record. The name and extra field of each resulting entry are views into
 * the archive, so its bytes must outlive the entries. An entry's stored bytes are located
 * separately, through its local header in the same archive. Positions are checked against the
 * archive or the directory before they are read, and a failed check gives nullopt, not a partial
 * list.
 */
#include "ofd/package/internal/central_directory.h"

#include <algorithm>

namespace ofd::internal {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint32_t kZip64EndRecord = 0x06064b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint16_t kZip64Extra = 0x0001;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;

// Little-endian fields read at offsets checked by the caller.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // Subtracting instead of adding keeps a huge ZIP64 offset or length from wrapping around: with
  // 100 bytes, at 90 and n 20 compares 20 with 10 and fails. The read methods below check nothing
  // themselves.
  bool has(std::uint64_t at, std::uint64_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
  std::uint16_t u16(std::uint64_t at) const {
    return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }
  std::uint32_t u32(std::uint64_t at) const {
    return static_cast<std::uint32_t>(u16(at)) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
  }
  std::uint64_t u64(std::uint64_t at) const {
    return static_cast<std::uint64_t>(u32(at)) | (static_cast<std::uint64_t>(u32(at + 4)) << 32);
  }
  std::string_view text(std::uint64_t at, std::uint64_t n) const {
    return {reinterpret_cast<const char*>(bytes_.data() + at), static_cast<std::size_t>(n)};
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// The end of central directory record: the last signature that leaves room
// for the record and its comment.
std::optional<std::uint64_t> find_end_record(const Reader& r, std::uint64_t size) {
  if (size < kEndRecordSize) return std::nullopt;
  // The comment length is a 16-bit field, so the record starts at most 22 + 65535 bytes before the
  // end and the search need not go further back.
  const std::uint64_t lowest = size > kEndRecordSize + 0xFFFF ? size - kEndRecordSize - 0xFFFF : 0;
  // The decrement inside the condition makes size - 22 the first position tried and lowest the
  // last: a 100-byte archive is searched from 78 down to 0.
  for (std::uint64_t at = size - kEndRecordSize + 1; at-- > lowest;) {
    if (r.u32(at) == kEndRecord && r.has(at + kEndRecordSize, r.u16(at + 20))) return at;
  }
  return std::nullopt;
}

// Applies a directory entry's ZIP64 extra field to the fields that hold
// their all-ones marker; false when the field is missing or too short.
bool apply_zip64(const Reader& r, std::uint64_t extra, std::uint64_t extra_size, StoredEntry& e, bool size_marked,
                 bool compressed_marked, bool offset_marked) {
  for (std::uint64_t at = extra; at + 4 <= extra + extra_size;) {
    const std::uint16_t id = r.u16(at);
    const std::uint16_t n = r.u16(at + 2);
    if (at + 4 + n > extra + extra_size) return false;
    if (id == kZip64Extra) {
      std::uint64_t field = at + 4;
      const std::uint64_t end = field + n;
      // The field holds 8-byte values in this fixed order, but only for the marked ones. With just
      // the offset marked, the first 8 bytes are the offset, so an unmarked value must not advance
      // the position.
      for (auto [marked, value] : {std::pair{size_marked, &e.size}, std::pair{compressed_marked, &e.compressed_size},
                                   std::pair{offset_marked, &e.local_header_offset}}) {
        if (!marked) continue;
        if (field + 8 > end) return false;
        *value = r.u64(field);
        field += 8;
      }
      return true;
    }
    at += 4 + n;
  }
  // Without a ZIP64 field the entry is still good, provided that none of its values was a marker.
  return !size_marked && !compressed_marked && !offset_marked;
}

}  // namespace

std::optional<std::vector<StoredEntry>> read_central_directory(std::span<const std::uint8_t> archive) {
  const Reader r(archive);
  const std::optional<std::uint64_t> end = find_end_record(r, archive.size());
  if (!end) return std::nullopt;
  if (r.u16(*end + 4) != 0 || r.u16(*end + 6) != 0) return std::nullopt;  // several disks
  std::uint64_t count = r.u16(*end + 10);
  std::uint64_t directory_size = r.u32(*end + 12);
  std::uint64_t directory_at = r.u32(*end + 16);
  // The locator, when there is one, sits directly before the end record. Its presence alone makes
  // the 64-bit values replace all three read above, whether or not those hold markers.
  if (*end >= kLocatorSize && r.u32(*end - kLocatorSize) == kZip64Locator) {
    const std::uint64_t record = r.u64(*end - kLocatorSize + 8);
    if (!r.has(record, 56) || r.u32(record) != kZip64EndRecord) return std::nullopt;
    count = r.u64(record + 32);
    directory_size = r.u64(record + 40);
    directory_at = r.u64(record + 48);
  }
  if (!r.has(directory_at, directory_size)) return std::nullopt;

  std::vector<StoredEntry> entries;
  // The count is only a claim of the archive, so the reservation is bounded by what the directory
  // can hold: 920 bytes reserve at most 20 entries, whatever the count says.
  entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, directory_size / kDirectoryEntrySize)));
  std::uint64_t at = directory_at;
  const std::uint64_t directory_end = directory_at + directory_size;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (at + kDirectoryEntrySize > directory_end || r.u32(at) != kDirectoryEntry) return std::nullopt;
    const std::uint64_t name_size = r.u16(at + 28);
    const std::uint64_t extra_size = r.u16(at + 30);
    const std::uint64_t comment_size = r.u16(at + 32);
    // Name, extra field and comment follow the fixed 46 bytes in that order; their lengths are
    // 16-bit, so this sum cannot wrap once the position is inside the directory.
    const std::uint64_t next = at + kDirectoryEntrySize + name_size + extra_size + comment_size;
    if (next > directory_end) return std::nullopt;
    StoredEntry e;
    e.version_needed = r.u16(at + 6);
    e.flags = r.u16(at + 8);
    e.method = r.u16(at + 10);
    e.dos_time = r.u16(at + 12);
    e.dos_date = r.u16(at + 14);
    e.crc = r.u32(at + 16);
    e.compressed_size = r.u32(at + 20);
    e.size = r.u32(at + 24);
    e.local_header_offset = r.u32(at + 42);
    e.name = r.text(at + kDirectoryEntrySize, name_size);
    e.extra = r.text(at + kDirectoryEntrySize + name_size, extra_size);
    if (!apply_zip64(r, at + kDirectoryEntrySize + name_size, extra_size, e, e.size == 0xFFFFFFFFu,
                     e.compressed_size == 0xFFFFFFFFu, e.local_header_offset == 0xFFFFFFFFu)) {
      return std::nullopt;
    }
    entries.push_back(e);
    at = next;
  }
  return entries;
}

std::optional<std::span<const std::uint8_t>> stored_bytes(std::span<const std::uint8_t> archive,
                                                          const StoredEntry& entry) {
  if (entry.flags & 1u) return std::nullopt;  // encrypted
  return stored_data(archive, entry);
}

std::optional<std::span<const std::uint8_t>> stored_data(std::span<const std::uint8_t> archive,
                                                         const StoredEntry& entry) {
  const Reader r(archive);
  const std::uint64_t at = entry.local_header_offset;
  if (!r.has(at, kLocalHeaderSize) || r.u32(at) != kLocalHeader) return std::nullopt;
  // The lengths come from the local header, because its extra field may differ in size from the
  // directory's and the data starts after the local one.
  const std::uint64_t name_size = r.u16(at + 26);
  const std::uint64_t extra_size = r.u16(at + 28);
  if (!r.has(at + kLocalHeaderSize, name_size) || r.text(at + kLocalHeaderSize, name_size) != entry.name) {
    return std::nullopt;
  }
  const std::uint64_t data = at + kLocalHeaderSize + name_size + extra_size;
  // The size is taken from the directory: a local header may hold zero there when a data
  // descriptor follows the bytes.
  if (!r.has(data, entry.compressed_size)) return std::nullopt;
  return archive.subspan(static_cast<std::size_t>(data), static_cast<std::size_t>(entry.compressed_size));
}

}  // namespace ofd::internal
